// The customers of the picnic: who comes next, the speech bubble, serving the tray with its
// verdict, the dark cloud, the hint hand and the end of the level.
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/levels/rescue/LevelFive.h"

using namespace picnic;

namespace {

// How each customer is made: its layout, the character node inside it, tag, scale, its mark in
// "renwuweizhi" and the GameData slot that says it has been served.
struct CustomerRole {
  // Pairs of names and numbers that addCustomer reads through Roles, so all four customers arrive
  // by the same code.
  const char* layout;
  const char* name;
  int tag;
  float scale;
  const char* mark;
  // Pointer to a GameData member: the shared code reads, fills and empties the right slot with
  // data->*slot, without a branch for each customer.
  eng::WeakRef<eng::Node> GameData::*slot;
  // Added to the customer's mark in hintTarget to give the point where the hint hand ends.
  eng::Vec2 hintOffset;
};
// Indexed by Customer, so the rows must keep the order of that enum, as must Makers in addRole.
// The names also matter: customerLeaves and hintTarget find a customer's row by comparing them.
const CustomerRole Roles[CustomerCount] = {
    {"guanka4.csb", "techer", 1, 0.8f, "teacher_renwu", &GameData::_teacher, {-50, -50}},
    {"guanka3.csb", "boy", 3, 0.7f, "boy_renwu", &GameData::_boy, {-10, -65}},
    {"girl1_renwu.csb", "girl", 2, 0.7f, "girl1_renwu", &GameData::_girl1, {-55, -70}},
    {"dressup.csb", "girl2", 4, 0.7f, "girl2_renwu", &GameData::_girl2, {-55, -70}},
};

constexpr float ArriveDelay = 0.5f;
constexpr float ArriveSeconds = 0.5f;
// Matches the arrival: the customer waits 0.5 s and walks 0.5 s, so the bubble starts to grow at
// 1.0 s, just as the customer stops.
constexpr float BubbleDelay = 1.0f;
constexpr float BubbleGrowSeconds = 0.5f;
constexpr float LeaveDelay = 0.2f;
constexpr float WalkOffSeconds = 0.5f;
// Shared by the customer and the dark cloud, which also have the same delay and duration, so the
// cloud stays above the customer on the way out.
constexpr eng::Vec2 LeaveBy{1000, 0};
constexpr float BubblePopSeconds = 0.2f;
constexpr float BubblePopWait = 0.1f;
constexpr float BubblePop = 0.1f;
constexpr eng::Vec2 CloudHome{187.5f, 973};
constexpr eng::Vec2 HandHome{164.14f, 375.12f};
constexpr float HandGrowSeconds = 0.2f;
constexpr float HandMoveSeconds = 1.0f;
constexpr float HandWait = 0.2f;
constexpr int HandTag = 5201;
constexpr float BoyServeShift = 30;
constexpr int BoyCustomer = Boy;

}  // namespace

// The customer at the table counts too, because addCustomer fills the slot on arrival. With the
// teacher served well and the boy waiting, the result is 2.
int LevelFive::getFilledCustomerSlots() const {
  int served = 0;
  for (const CustomerRole& role : Roles) served += (GameData::getInstance()->*role.slot).get() != nullptr;
  return served;
}

// Returns null when the mark or the character is missing. That check comes before anything is
// moved, so the slot and _currentRole keep their earlier values.
eng::Node* LevelFive::addCustomer(Customer who) {
  const CustomerRole& role = Roles[who];
  eng::Node* spot = _roleSpot.get();
  eng::Node* mark = spot ? spot->getChildByName(role.mark) : nullptr;
  eng::Node* layout = GameReaderManager::getNodeReaderFile(role.layout, "center", 0);
  eng::Node* customer = layout->getChildByName(role.name);
  if (!spot || !mark || !customer) {
    eng::log("LevelFive: customer \"%s\" cannot come (layout %s or its mark is missing)", role.name,
             role.layout);
    return nullptr;
  }
  // The character leaves its layout for the customer area; the layout itself is not kept.
  eng::RefPtr<eng::Node> keep(customer);
  // The strong reference above keeps the character alive between leaving its layout and joining
  // the customer area, when no parent holds it.
  customer->removeFromParent();
  customer->setName(role.name);
  customer->setTag(role.tag);
  customer->setScale(role.scale);
  const eng::Vec2 stop = mark->getPosition();
  // The walk starts at the mirrored x of the mark and keeps its height: a mark at x 200 gives a
  // start at x -200.
  customer->setPosition(-stop.x, stop.y);
  spot->addChild(customer);
  customer->runAction(eng::Sequence::create(eng::DelayTime::create(ArriveDelay),
                                            eng::MoveTo::create(ArriveSeconds, stop)));
  // Filling the slot makes addRole pass over this customer from now on; customerLeaves empties it
  // again after a bad serve.
  GameData::getInstance()->*role.slot = customer;
  _currentRole = customer;
  return customer;
}

eng::Node* LevelFive::addTecher() {
  eng::Node* teacher = addCustomer(Teacher);
  if (!teacher) return nullptr;
  if (eng::Node* clothes = teacher->getChildByName("teacher_renwu")) {
    if (eng::Node* things = clothes->getChildByName("shenshangzawu")) things->setVisible(false);
    if (eng::Node* dress = clothes->getChildByName("dress_teacher")) {
      dress->addChild(eng::Sprite::create("hao_dress_teacher.png"));
    }
  }
  return teacher;
}

eng::Node* LevelFive::addBoy() {
  eng::Node* boy = addCustomer(Boy);
  eng::Node* clothes = boy ? boy->getChildByName("boy_renwu") : nullptr;
  if (eng::Node* things = clothes ? clothes->getChildByName("shenshangzawu") : nullptr) {
    things->setVisible(false);
  }
  return boy;
}

eng::Node* LevelFive::addGilr1() { return addCustomer(FirstGirl); }

eng::Node* LevelFive::addGilr2() {
  eng::Node* girl = addCustomer(SecondGirl);
  eng::Node* clothes = girl ? girl->getChildByName("girl2_renwu") : nullptr;
  eng::Node* blank = clothes ? clothes->getChildByName("girl2_kongbai_dressup") : nullptr;
  // The second girl is drawn on her dress-up body (clothes and face ride on it); only the shoes
  // of that body stay off.
  if (blank) {
    if (eng::Node* shoes = blank->getChildByName("shoes_dressup")) shoes->setVisible(false);
  }
  return girl;
}

// Brings the next customer together with a new order, or ends the level when the four slots are
// filled. customerLeaves must have emptied the slot of a badly served customer before this runs,
// or that customer would count as done.
void LevelFive::addRole() {
  GameData* data = GameData::getInstance();
  if (getFilledCustomerSlots() == CustomerCount) {
    endLevel();
    return;
  }
  using Maker = eng::Node* (*)(LevelFive&);
  // Lambdas without captures convert to plain function pointers, which lets the table be
  // constexpr. It is indexed by Customer, like Roles.
  static constexpr Maker Makers[CustomerCount] = {
      [](LevelFive& l) { return l.addTecher(); }, [](LevelFive& l) { return l.addBoy(); },
      [](LevelFive& l) { return l.addGilr1(); }, [](LevelFive& l) { return l.addGilr2(); }};
  // Picks one of the rows of ComingOrders; 3 gives row 2. The first customer in that row with an
  // empty slot comes, so one who has just left unhappy may return at once.
  const int r = eng::random().randomInt(1, 4);
  for (Customer who : ComingOrders[r - 1]) {
    if ((data->*Roles[who].slot).get()) continue;
    Makers[who](*this);
    break;
  }
  addQiPao();
}

void LevelFive::endLevel() {
  // A second call would start the scene change again.
  if (_ending) return;
  _ending = true;
  // Makes stationsLive false and keeps TiShiUpdate quiet while the level waits to leave.
  _orderLive = false;
  AddScene();
  // The map is loaded by AddScene after its 3 s; the slots are emptied for the next visit then.
  scheduleOnce(
      [](float) {
        GameData* data = GameData::getInstance();
        data->_teacher.reset();
        data->_boy.reset();
        data->_girl1.reset();
        data->_girl2.reset();
      },
      LevelBase::LeaveSeconds, "emptyCustomerSlots");
}

// Without a bubble no order is drawn. Otherwise RandFood must run before the bubble grows, since
// it builds the picture that grows with it.
void LevelFive::addQiPao() {
  eng::Node* bubble = tableChild("qipao");
  if (!bubble) return;
  bubble->setScale(0);
  bubble->setVisible(true);
  eng::Node* holder = bubble->getChildByName("tuopan");
  if (holder) holder->removeAllChildren();
  RandFood();
  _orderShown = true;
  if (holder) holder->setScale(0);
  // Builds a new sequence on each call, so the bubble, its picture and the holder each run their
  // own.
  auto grow = [] {
    return eng::Sequence::create(eng::DelayTime::create(BubbleDelay),
                                 eng::ScaleTo::create(BubbleGrowSeconds, 1.0f));
  };
  bubble->runAction(grow());
  if (eng::Node* picture = bubble->getChildByName("qipao_guanka5")) picture->runAction(grow());
  if (holder) {
    // The stations begin to blink after 1.0 s of waiting and 0.5 s of growing, when the order can
    // be read.
    holder->runAction(eng::Sequence::create(grow(), eng::CallFunc::create([this] { startHighlights(); })));
  }
}

// The tray reaches the customer when the point below and right of the finger, by half the
// serving area, lands on it.
void LevelFive::toolsTuoPan(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  eng::Node* spot = _roleSpot.get();
  eng::Node* area = spot ? spot->getChildByName("firesize") : nullptr;
  eng::Node* customer = _currentRole.get();
  // The serving test needs the dragged icon, the serving area and a customer; without one of them
  // the move is ignored.
  if (!icon || !area || !customer || !touch) return;
  const eng::Size size = area->getContentSize();
  const float scale = icon->getScale();
  const bool boy = customer->getName() == Roles[BoyCustomer].name;
  const eng::Vec2 point = touch->getLocation();
  // With an area of 200 by 100, scale 1 and the finger at (300, 400), the point is (400, 350). For
  // the boy it lies 30 further left, at (370, 350).
  _trayPoint = {point.x + (size.width * 0.5f - (boy ? BoyServeShift : 0.0f)) * scale,
                point.y - size.height * 0.5f * scale};
  eng::Node* trayPicture = icon->getChildByName("tuopan_guanka5");
  const int side = trayPicture ? static_cast<int>(trayPicture->getContentSize().width * 0.5f) : 0;
  if (!GameOther::getIsClickRectNode(area, _trayPoint, side, false)) return;
  serveTray(customer);
}

// Hands the tray over, settles the verdict and sends the customer off. The copy for the customer
// is taken first, because the dragged icon is removed right after.
void LevelFive::serveTray(eng::Node* customer) {
  eng::Sprite* icon = getDropIcon();
  if (eng::Node* holder = customer->getChildByName("tuopanweizhi")) {
    eng::Sprite* served = cloneSprite(icon);
    served->setScale(1);
    holder->setScale(1);
    holder->addChild(served);
  } else {
    eng::log("LevelFive: \"%s\" has no \"tuopanweizhi\" to take the tray", customer->getName().c_str());
  }
  icon->removeFromParent();
  setDropIcon(nullptr);
  // The drag is over: the drop target and click target are cleared with the icon so that later
  // touches do not find the old tray.
  setDropTargetNode(nullptr);
  setClickTargetNode(nullptr);
  // Closes the stations and the hint until RandFood makes the next order.
  _orderLive = false;
  stopHint();

  // The last part in the verdict's order that the order holds decides: a right juice counts,
  // a wrong one leaves the verdict as it was.
  _servedWell = false;
  // A part that was not delivered still has the false that RandFood gave it and counts as wrong.
  // An order of a right fruit platter and a wrong dessert is served well or badly by which of the
  // two stands later in VerdictOrder.
  for (Part part : VerdictOrder) {
    if (!_ordered[part]) continue;
    _ordered[part] = false;
    if (_right[part]) {
      _servedWell = true;
      static constexpr const char* Logs[PartCount] = {"果盘成功", nullptr, "果汁成功", "酱成功"};
      if (Logs[part]) eng::log("%s", Logs[part]);
    } else if (part != Juice) {
      _servedWell = false;
      _right[part] = false;
    }
  }
  customerLeaves(customer, _servedWell);
}

// After a bad serve the customer's slot is emptied, so the same customer can come again. In both
// cases the bubble's closing sequence leads on to addRole.
void LevelFive::customerLeaves(eng::Node* customer, bool servedWell) {
  if (!servedWell) {
    if (eng::Node* cloud = tableChild("wuyun_guanka5")) {
      // Ends an earlier flight and starts from CloudHome, since MoveBy counts from wherever the
      // cloud stands: x 187.5 becomes 1187.5, and the last step brings it back.
      cloud->stopAllActions();
      cloud->setPosition(CloudHome);
      cloud->setVisible(true);
      cloud->runAction(eng::Sequence::create(eng::DelayTime::create(LeaveDelay),
                                             eng::MoveBy::create(WalkOffSeconds, LeaveBy), eng::Hide::create(),
                                             eng::CallFunc::create([cloud] { cloud->setPosition(CloudHome); })));
    }
    for (const CustomerRole& role : Roles) {
      eng::WeakRef<eng::Node>& slot = GameData::getInstance()->*role.slot;
      if (customer->getName() == role.name) slot.reset();
    }
  }
  customer->runAction(eng::Sequence::create(eng::DelayTime::create(LeaveDelay),
                                            eng::MoveBy::create(WalkOffSeconds, LeaveBy)));
  eng::Node* bubble = tableChild("qipao");
  // No bubble means no closing sequence to wait for, so the next customer is called directly.
  if (!bubble) {
    addRole();
    return;
  }
  // Stops a bubble that is still growing, so that growth does not work against the closing steps.
  bubble->stopAllActions();
  const float scale = bubble->getScale();
  // The steps take 0.2 + 0.1 + 0.2 = 0.5 s while the walk off ends at 0.7 s. The next customer
  // then waits 0.5 s more, so the two do not cross.
  bubble->runAction(eng::Sequence::create(
      eng::ScaleTo::create(BubblePopSeconds, scale + BubblePop), eng::DelayTime::create(BubblePopWait),
      eng::ScaleTo::create(BubblePopSeconds, 0.0f), eng::CallFunc::create([this] {
        stopHint();
        addRole();
      })));
}

// Falls back to HandHome when the customer or the mark is not found; the hand then appears without
// travelling.
eng::Vec2 LevelFive::hintTarget() const {
  eng::Node* customer = _currentRole.get();
  eng::Node* spot = _roleSpot.get();
  if (!customer || !spot) return HandHome;
  for (const CustomerRole& role : Roles) {
    if (customer->getName() != role.name) continue;
    eng::Node* mark = spot->getChildByName(role.mark);
    return mark ? mark->getPosition() + role.hintOffset : HandHome;
  }
  return HandHome;
}

// The hand shows once the tray holds every ordered part, each of them right, and again after
// a later delivery; never for a tray that is not complete.
void LevelFive::TiShiUpdate(float) {
  // _hintShown limits the hint to one showing until deliverPart or RandFood clears it. While a
  // drop target is set the hand stays away.
  if (_hintShown || !_orderLive || getDropTargetNode()) return;
  bool any = false;
  for (int part = 0; part < PartCount; ++part) {
    // Parts outside the order are skipped; the first ordered part that is missing or wrong ends
    // the check.
    if (!_ordered[part]) continue;
    any = true;
    if (!_right[part]) return;
  }
  if (!any) return;
  eng::Node* hand = tableChild("TotuopanHand");
  if (!hand) return;
  _hintShown = true;
  hand->stopAllActions();
  hand->setPosition(HandHome);
  hand->setScale(0);
  hand->setVisible(true);
  const eng::Vec2 target = hintTarget();
  // The actions run on the hand, so they end with it.
  auto once = [&] {
    return eng::Sequence::create(
        {eng::Show::create(), eng::ScaleTo::create(HandGrowSeconds, 1.0f),
         eng::MoveTo::create(HandMoveSeconds, target), eng::Hide::create(),
         eng::CallFunc::create([hand] { hand->setPosition(HandHome); }),
         eng::DelayTime::create(HandWait)});
  };
  eng::Action* show = hand->runAction(eng::Sequence::create(once(), once(), eng::Hide::create()));
  show->setTag(HandTag);
}

// Does not clear _hintShown, so lifting the tray and putting it back does not by itself bring the
// hand again.
void LevelFive::stopHint() {
  if (eng::Node* hand = tableChild("TotuopanHand")) {
    hand->stopAllActions();
    hand->setVisible(false);
    hand->setPosition(HandHome);
  }
}
