// The shoppers of the shopping level: who comes in which order, who leaves with the goods, the
// cart and the end of the level.
#include "engine/base/Log.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/LevelHost.h"
#include "game/levels/supermarket/LevelOne.h"

namespace {

// The values index Roles and the Adders table in AddRole, so all three must keep the same order.
enum Shopper { Teacher = 0, Boy = 1, FirstGirl = 2, SecondGirl = 3 };

// Where each shopper lives in GameData, how the level shows it and where it stands to shop.
struct ShopperRole {
  MainLayout layout;
  const char* name;
  int tag;
  float scale;
  // Given before scaling: AddRole multiplies both the scale and this point by the window's small
  // scale.
  eng::Vec2 standAt;
  eng::WeakRef<eng::Node> GameData::*slot;
  // True until RemoveRole sends the shopper off, so whoever is in the shop has a filled slot and a
  // true flag.
  bool GameData::*isShopping;
  std::vector<eng::RefPtr<eng::Sprite>> GameData::*goods;
};
const ShopperRole Roles[] = {
    {MainLayout::Teacher, "techer", 1, 0.8f, {200, 423}, &GameData::_teacher,
     &GameData::_isTeacherShopping, &GameData::_teacherGoods},
    {MainLayout::Boy, "boy", 3, 0.75f, {120, 440.5f}, &GameData::_boy, &GameData::_isBoyShopping,
     &GameData::_boyGoods},
    {MainLayout::FirstGirl, "girl", 2, 0.75f, {176.5f, 448.5f}, &GameData::_girl1,
     &GameData::_isGirl1Shopping, &GameData::_girl1Goods},
    {MainLayout::SecondGirl, "girl2", 4, 0.75f, {176.5f, 422.5f}, &GameData::_girl2,
     &GameData::_isGirl2Shopping, &GameData::_girl2Goods},
};

// By the draw r = 1..4: the order in which shoppers are preferred.
constexpr Shopper ComingOrders[4][LevelOne::ShopperCount] = {
    {Teacher, Boy, FirstGirl, SecondGirl},
    {Boy, FirstGirl, SecondGirl, Teacher},
    {FirstGirl, Teacher, SecondGirl, Boy},
    {SecondGirl, Teacher, Boy, FirstGirl},
};
// The first of these still shopping is the one who leaves.
constexpr Shopper LeavingOrder[] = {Boy, Teacher, FirstGirl, SecondGirl};

constexpr float CharacterOffX = -900;
constexpr float CartParkedX = -900;
constexpr float ComeDelay = 0.5f;
constexpr float WalkSeconds = 0.5f;
constexpr float LeaveDelay = 0.6f;
constexpr eng::Vec2 LeaveTo{1000, 460};
constexpr eng::Vec2 CartLeavesTo{1000, 0};
// Longer than the walk out, 0.6 + 0.5 = 1.1 s, so shopper and cart have finished leaving before
// the next ones start.
constexpr float NextShopperDelay = 1.2f;
constexpr float ListCloseSeconds = 0.2f;
constexpr float StarBurstDelay = 0.8f;
constexpr float NextLevelDelay = 2.5f;
constexpr int LoadingSeconds = 1;
constexpr eng::Vec2 StreetAfterShopping{100, 100};

}  // namespace

// Finds the character by name in its shared layout and makes it _character. If the host, layout or
// child is missing it logs and leaves _character as it was, which is why AddRole clears that
// first. Just x is put off screen; y keeps its old value until the walk in.
eng::Node* LevelOne::takeCharacter(int role, const char* name) {
  LevelHost* host = LevelHost::get();
  eng::Node* layout = host ? host->sharedLayout(Roles[role].layout) : nullptr;
  eng::Node* character = layout ? layout->getChildByName(name) : nullptr;
  if (!character) {
    eng::log("LevelOne: the shared layout of \"%s\" is missing", name);
    return nullptr;
  }
  character->setName(name);
  _character = character;
  layout->setVisible(true);
  character->setVisible(true);
  character->setPositionX(CharacterOffX * GameOther::getWindowSmallScale());
  return character;
}

void LevelOne::addTecher() {
  eng::Node* teacher = takeCharacter(Teacher, "techer");
  eng::Node* clothes = teacher ? teacher->getChildByName("teacher_renwu") : nullptr;
  // _character is already set here, so a teacher without clothes still comes; just the dressing is
  // skipped.
  if (!clothes) return;
  if (eng::Node* extras = clothes->getChildByName("shenshangzawu")) extras->setVisible(false);
  if (eng::Node* dress = clothes->getChildByName("dress_teacher")) {
    dress->addChild(eng::Sprite::create("hao_dress_teacher.png"));
  }
}

void LevelOne::addBoy() {
  eng::Node* boy = takeCharacter(Boy, "boy");
  eng::Node* clothes = boy ? boy->getChildByName("boy_renwu") : nullptr;
  eng::Node* extras = clothes ? clothes->getChildByName("shenshangzawu") : nullptr;
  if (extras) extras->setVisible(false);
}

void LevelOne::addGilr1() { takeCharacter(FirstGirl, "girl"); }

void LevelOne::addGilr2() {
  eng::Node* girl = takeCharacter(SecondGirl, "girl2");
  eng::Node* clothes = girl ? girl->getChildByName("girl2_renwu") : nullptr;
  eng::Node* body = clothes ? clothes->getChildByName("girl2_kongbai_dressup") : nullptr;
  eng::Node* shoes = body ? body->getChildByName("shoes_dressup") : nullptr;
  if (shoes) shoes->setVisible(false);
}

// Draws a new preference row on every call and takes its first shopper whose slot is empty. Say
// the boy has been and r is 2: the row starts Boy, FirstGirl, so the first girl comes. Filling the
// slot is what stops a shopper from coming twice; with all four filled, no one comes.
void LevelOne::AddRole() {
  _isActive = true;
  const int r = eng::random().randomInt(1, 4);
  GameData* data = GameData::getInstance();
  // Plain functions: the sanitizer build misreads tables of member pointers.
  using Adder = void (*)(LevelOne&);
  static constexpr Adder Adders[] = {[](LevelOne& l) { l.addTecher(); },
                                     [](LevelOne& l) { l.addBoy(); },
                                     [](LevelOne& l) { l.addGilr1(); },
                                     [](LevelOne& l) { l.addGilr2(); }};
  for (Shopper shopper : ComingOrders[r - 1]) {
    const ShopperRole& role = Roles[shopper];
    if ((data->*role.slot).get()) continue;
    // Without this a failed lookup would leave the previous shopper here, to be filed under the
    // new role.
    _character.reset();
    Adders[shopper](*this);
    eng::Node* character = _character.get();
    if (!character) return;
    data->*role.slot = character;
    character->setTag(role.tag);
    data->_shopperQueue.emplace_back(character);
    const float small = GameOther::getWindowSmallScale();
    // With a small scale of 0.5 the teacher is drawn at 0.5 * 0.8 = 0.4 and walks to (100, 211.5).
    character->setScale(small * role.scale);
    character->runAction(eng::Sequence::create(eng::DelayTime::create(ComeDelay),
                                               eng::MoveTo::create(WalkSeconds, role.standAt * small)));
    addGouwuche();
    return;
  }
}

void LevelOne::addGouwuche() {
  eng::Node* cart = getCart();
  if (!cart) return;
  // A leaving move still running would pull the cart away from its new start.
  cart->stopAllActions();
  cart->setPositionX(CartParkedX * GameOther::getWindowSmallScale());
  // The bought sprites leave the basket here, but those credited to a shopper live on through the
  // references in GameData.
  if (eng::Node* goods = cart->getChildByName("touming")) goods->removeAllChildren();
  cart->runAction(eng::Sequence::create(eng::DelayTime::create(ComeDelay),
                                        eng::MoveTo::create(WalkSeconds, eng::Vec2(0, 0))));
}

// Sends off the one shopper with a filled slot and a true flag: earlier ones have a false flag,
// later ones an empty slot. Touches find no goods from here until AddRole sets _isActive again. It
// must run before addscene, which decides by the count raised here.
void LevelOne::RemoveRole() {
  _isActive = false;
  GameData* data = GameData::getInstance();
  for (Shopper shopper : LeavingOrder) {
    const ShopperRole& role = Roles[shopper];
    eng::Node* character = (data->*role.slot).get();
    if (!character || !(data->*role.isShopping)) continue;
    character->runAction(eng::Sequence::create(
        eng::DelayTime::create(LeaveDelay),
        eng::MoveTo::create(WalkSeconds, LeaveTo * GameOther::getWindowBigScale())));
    data->_shoppersDone += 1;
    auto& goods = data->*role.goods;
    // Appending copies the references, so clearing _cartGoods below does not free the sprites.
    goods.insert(goods.end(), _cartGoods.begin(), _cartGoods.end());
    if (shopper == Teacher) data->setvectMax(static_cast<int>(_cartGoods.size()));
    data->*role.isShopping = false;
    break;
  }
  _cartGoods.clear();
  if (eng::Node* cart = getCart()) {
    cart->runAction(eng::Sequence::create(eng::DelayTime::create(LeaveDelay),
                                          eng::MoveTo::create(WalkSeconds, CartLeavesTo)));
  }
}

void LevelOne::addscene() {
  GameData* data = GameData::getInstance();
  // After the third shopper the count is 3, so a fourth comes; at 4 the level ends.
  if (data->_shoppersDone < ShopperCount) {
    runAction(eng::Sequence::create(eng::DelayTime::create(NextShopperDelay),
                                    eng::CallFunc::create([this] {
                                      AddRole();
                                      // AddWuPin adds without clearing, so the old entries must be
                                      // gone: decodeGameEffect calls RemoveAllUIWuPin before
                                      // addscene.
                                      AddWuPin();
                                      _itemsBought = 0;
                                    })));
    return;
  }
  RemoveChaoshiUI();
  _isActive = false;
  // The star burst's seconds read the labelling counter ahead; its loading picture goes on.
  host::readAhead(this, House::Labelling);
  data->_shoppersDone = 0;
  data->setStreetVec2(StreetAfterShopping);
  // The burst comes 0.8 s from now and the change of level 0.8 + 2.5 = 3.3 s from now.
  runAction(eng::Sequence::create(
      eng::DelayTime::create(StarBurstDelay), eng::CallFunc::create([this] {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        yanhuaParticleEffect(this, eng::Vec2(win.width / 2, win.height / 2));
      }),
      eng::DelayTime::create(NextLevelDelay), eng::CallFunc::create([this] {
        if (LevelHost* host = LevelHost::get()) host->setHouseIndex(House::Labelling);
        removeAllChildren();
        leaveLevel(House::Labelling, LoadingSeconds);
      })));
}

// Shrinks the sheet to nothing but leaves its node in place; the removeAllChildren at the end of
// addscene takes it away.
void LevelOne::RemoveChaoshiUI() {
  eng::Node* list = _listLayout.get();
  eng::Node* sheet = list ? list->getChildByName("changdan_chaoshi") : nullptr;
  if (sheet) sheet->runAction(eng::ScaleTo::create(ListCloseSeconds, 0));
}
