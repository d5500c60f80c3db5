// The bus ride's screen and its touch routing: which touch goes to the illustration, the menu,
// the belts, the four buttons or the items of an open panel, and what a release does.
#include "game/levels/trip/LevelTwo.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/core/Houses.h"
#include "game/core/LevelHost.h"
#include "game/framework/ScriptState.h"

namespace {

constexpr const char* BarLayout = "guanka2_ui.csb";
constexpr const char* BowTieLayout = "guanka2_ui3.csb";
constexpr const char* MusicLayout = "guanka2_ui2.csb";
constexpr const char* LayoutAnchor = "bottom";
constexpr int SmallScaleMode = 0;
constexpr int WidthScaleMode = 2;
constexpr const char* CompletionKey = "LevelTwoCompletion";
constexpr float InterstitialDelay = 0.5f;

// touming: transparent. The loose buckle's touch area.
constexpr const char* BuckleArea = "kou_anquandaiTouMing";
constexpr const char* SkeletonHost = "donghua";
constexpr const char* Girl1Buckle = "kou1_anquandai";
constexpr const char* Girl2Buckle = "kou2_anquandai";

// Mouth and eyebrow sprites of the two girls, by the path from the girl.
struct FacePath {
  const char* girl;
  const char* mouthGroup;
  const char* mouth;
  const char* browsGroup;
  const char* brows;
};
constexpr FacePath FacePaths[] = {
    {"girl1_guanka2", "mouth_girl1_guanka2", "mouth_nanguo_biaoqing_girl1", "eyebrows_girl1_guanka2",
     "eyebrows_nanguo_biaoqing_girl1"},
    {"girl2_guanka2", "mouth_girl2_guanka2", "mouth_nanguo_biaoqing_girl2", "eyebrows_girl2_guanka2",
     "nanguo_eyebrows_gir2"},
};

// The bar's buttons by kind 1 to 4: the group they sit in (none for the last two) and the node
// that is hit and moved.
struct BarButton {
  const char* group;
  const char* name;
};
constexpr BarButton BarButtons[] = {
    {"button1_guanka2", "meihuanxin"},
    {"button2_guanka2", "button2"},
    {nullptr, "button3_guanka2"},
    {nullptr, "button4_guanka2"},
};

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

eng::Sprite* findSprite(eng::Node* root, std::initializer_list<const char*> path) {
  eng::Node* node = root;
  for (const char* name : path) node = node ? node->getChildByName(name) : nullptr;
  return dynamic_cast<eng::Sprite*>(node);
}

}  // namespace

// The bus routes its own moves (each buckle lifts only towards its slot); what it shares with
// every level is the hold that lifts a snack or drink and a cancel taken as a release.
constexpr LevelRules BusRideRules{};

LevelTwo::LevelTwo() : LevelBase(HouseIndex, BusRideRules) {}

LevelTwo* LevelTwo::create() {
  auto* level = new LevelTwo();
  level->init();
  level->autorelease();
  return level;
}

// ---- lookups ----

eng::Node* LevelTwo::girl(int which) const {
  eng::Node* role = _roleNode.get();
  return role ? role->getChildByName(which == 1 ? "girl1_guanka2" : "girl2_guanka2") : nullptr;
}

eng::Node* LevelTwo::beltHolder(int which) const {
  eng::Node* role = _roleNode.get();
  return role ? role->getChildByName(which == 1 ? "anquandai_girl1" : "anquandai_girl2") : nullptr;
}

eng::Node* LevelTwo::holderChild(int which, const char* name) const {
  eng::Node* holder = beltHolder(which);
  return holder ? holder->getChildByName(name) : nullptr;
}

eng::Node* LevelTwo::barChild(const char* group, const char* name) const {
  eng::Node* bar = _buttonBar.get();
  eng::Node* parent = bar && group ? bar->getChildByName(group) : bar;
  return parent ? parent->getChildByName(name) : nullptr;
}

eng::Node* LevelTwo::barButton(int kind) const {
  if (kind < 1 || kind > 4) return nullptr;
  const BarButton& button = BarButtons[kind - 1];
  return barChild(button.group, button.name);
}

eng::Node* LevelTwo::plate(int which) const {
  eng::Node* role = _roleNode.get();
  return role ? role->getChildByName(which == 1 ? "tiandian_guanka2" : "tiandian1_guanka2") : nullptr;
}

eng::Node* LevelTwo::cupHolder(int which) const {
  eng::Node* role = _roleNode.get();
  eng::Node* drinks = role ? role->getChildByName("yinliao") : nullptr;
  return drinks ? drinks->getChildByName(which == 1 ? "yinliao2_guanka2" : "yinliao_guanka2") : nullptr;
}

eng::Node* LevelTwo::straw(int which) const {
  eng::Node* role = _roleNode.get();
  eng::Node* drinks = role ? role->getChildByName("yinliao") : nullptr;
  return drinks ? drinks->getChildByName(which == 1 ? "yinliaoxiguan2" : "yinliaoxiguan") : nullptr;
}

eng::Node* LevelTwo::musicPlayer() const {
  eng::Node* layer = _musicLayer.get();
  return layer ? layer->getChildByName("mp3_guanka2") : nullptr;
}

eng::Node* LevelTwo::musicButtons() const {
  eng::Node* player = musicPlayer();
  return player ? player->getChildByName("button_mp3") : nullptr;
}

eng::Node* LevelTwo::bowTieBox() const {
  eng::Node* layer = _bowTieLayer.get();
  return layer ? layer->getChildByName("hudiejiexiaokuang") : nullptr;
}

eng::Node* LevelTwo::trackLabel(int label) const {
  eng::Node* player = musicPlayer();
  return player ? player->getChildByName("MP3_" + std::to_string(label)) : nullptr;
}

eng::Node* LevelTwo::getGirlStrap(int which) const {
  return which == 1 ? static_cast<eng::Node*>(_girl1Strap.get()) : _girl2Strap.get();
}

int LevelTwo::titleWindowCount() const {
  eng::Node* layer = _musicLayer.get();
  if (!layer) return 0;
  int count = 0;
  for (eng::Node* child : layer->getChildren()) count += dynamic_cast<eng::ClippingNode*>(child) != nullptr;
  return count;
}

// ---- entering and leaving ----

void LevelTwo::onRun() {
  _isShelfAnchor = true;
  if (LevelHost* host = LevelHost::get()) _roleNode = host->sharedLayout(MainLayout::Level);
  if (!_roleNode) eng::log("LevelTwo: the bus layout guanka2.csb is not there");
  showChaHua(ChaHuaZ);
  getInstance = this;

  for (int which = 1; which <= 2; ++which) {
    const FacePath& path = FacePaths[which - 1];
    eng::Node* role = _roleNode.get();
    eng::Sprite* mouthSprite = findSprite(role, {path.girl, path.mouthGroup, path.mouth});
    eng::Sprite* browsSprite = findSprite(role, {path.girl, path.browsGroup, path.brows});
    (which == 1 ? _mouth1 : _mouth2) = mouthSprite;
    (which == 1 ? _brows1 : _brows2) = browsSprite;
  }

  const struct {
    const char* file;
    int mode;
    int z;
    eng::WeakRef<eng::Node>& field;
  } layers[] = {{BarLayout, WidthScaleMode, 0, _buttonBar},
                {BowTieLayout, WidthScaleMode, BowTieZ, _bowTieLayer},
                {MusicLayout, SmallScaleMode, MusicZ, _musicLayer}};
  for (const auto& entry : layers) {
    eng::Node* layout = GameReaderManager::getNodeReaderFile(entry.file, LayoutAnchor, entry.mode);
    addChild(layout, entry.z);
    layout->setVisible(false);
    entry.field = layout;
  }

  createBeltSkeletons();

  ADManager::showBanner();
  runAction(eng::Sequence::create(eng::DelayTime::create(InterstitialDelay),
                                  eng::CallFunc::create([] { ADManager::showCBInterstial(); })));
  addRewardIcon();
  schedule([this](float dt) { checkCompletion(dt); }, CompletionCheckSeconds, CompletionKey);
  publishState();
}

void LevelTwo::onExit() {
  getInstance.reset();
  scriptstate::publish("LevelTwo", nullptr);
  // A player left open must not keep the sound switched off for the rest of the run.
  if (_isPlayerMusic) GameSoundManager::getInstance()->resumeSound();
  LevelBase::onExit();
}

// ---- touch down ----

bool LevelTwo::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (!touch || _isFastening) return false;
  if (auto answer = routedTouchDown(touch)) return *answer;
  _touchStart = touch->getLocation();

  if (claimBelt(touch)) {
    passToMenu(touch);
    return true;
  }
  if (!_uiActive) return false;
  const ButtonTouch button = claimButton(touch);
  if (button == ButtonTouch::Claimed || (button == ButtonTouch::Missed && claimPanelItem(touch))) {
    passToMenu(touch);
    return true;
  }
  if (button == ButtonTouch::Refused) {
    passToMenu(touch);
    return false;
  }

  // The tick: only while the box is open (its layer stays behind, scaled to nothing).
  eng::Node* box = bowTieBox();
  if (!_bowTieClosed && box && GameOther::getIsClickNode(box->getChildByName("duihao"), _touchStart)) {
    closeBowTieBox();
  }
  passToMenu(touch);
  return false;
}

bool LevelTwo::claimBelt(eng::Touch* touch) {
  const eng::Vec2 point = touch->getLocation();
  // Girl 2 first, as the buckles lie: the loose buckle's area shows the still buckle.
  for (int which : {2, 1}) {
    if (!isBeltOpen(which)) continue;
    if (!GameOther::getIsClickNode(holderChild(which, BuckleArea), point)) continue;
    if (eng::Node* host = holderChild(which, SkeletonHost)) host->setVisible(false);
    eng::Node* buckle = holderChild(which, which == 1 ? Girl1Buckle : Girl2Buckle);
    if (!buckle) return false;
    buckle->setVisible(true);
    setClickTargetNode(buckle);
    return true;
  }
  // Only a buckle is ever lifted from a holder: the skeleton's host or the slot are not tools.
  for (int which : {1, 2}) {
    if (!isBeltOpen(which)) continue;
    eng::Node* buckle = holderChild(which, which == 1 ? Girl1Buckle : Girl2Buckle);
    if (GameOther::getIsClickNode(buckle, point)) {
      setClickTargetNode(buckle);
      return true;
    }
  }
  return false;
}

LevelTwo::ButtonTouch LevelTwo::claimButton(eng::Touch* touch) {
  const eng::Vec2 point = touch->getLocation();
  // The player's buttons answer only while the player is open.
  if (eng::Node* buttons = musicButtons(); buttons && !_musicClosed) {
    for (eng::Node* button : buttons->getChildren()) {
      if (!GameOther::getIsClickNode(button, point)) continue;
      setClickTargetNode(button);
      _musicUsed = true;
      return ButtonTouch::Claimed;
    }
  }
  if (_panelOpen) return ButtonTouch::Missed;
  if (GameOther::getIsClickNode(barButton(1), point)) {
    pressSnackButton();
    return ButtonTouch::Claimed;
  }
  if (GameOther::getIsClickNode(barButton(2), point)) {
    pressDrinkButton();
    return ButtonTouch::Claimed;
  }
  if (GameOther::getIsClickNode(barButton(3), point)) {
    pressBowTieButton();
    return ButtonTouch::Claimed;
  }
  if (eng::Node* music = barButton(4); GameOther::getIsClickNode(music, point)) {
    if (unlockRewardTool(music, RewardSlot)) {
      GameData::getInstance()->_isBusRideBadge = false;
      return ButtonTouch::Refused;
    }
    pressMusicButton();
    return ButtonTouch::Claimed;
  }
  return ButtonTouch::Missed;
}

bool LevelTwo::claimPanelItem(eng::Touch* touch) {
  const eng::Vec2 point = touch->getLocation();
  if (eng::Node* box = bowTieBox(); box && !_bowTieClosed) {
    if (eng::Node* ties = box->getChildByName("button_lingjie")) {
      for (eng::Node* tie : ties->getChildren()) {
        if (!GameOther::getIsClickNode(tie, point)) continue;
        setClickTargetNode(tie);
        return true;
      }
    }
  }
  // A closed panel is only scaled to nothing, which the hit test would still find.
  const struct {
    bool open;
    eng::Node* panel;
  } panels[] = {{!_snackClosed, barChild("button1_guanka2", "liuzhongtiandian_button1")},
                {!_drinkClosed, barChild("button2_guanka2", "liuzhongyinliao")}};
  for (const auto& entry : panels) {
    if (!entry.open || !entry.panel) continue;
    for (eng::Node* item : entry.panel->getChildren()) {
      if (!GameOther::getIsClickNode(item, point)) continue;
      setClickTargetNode(item);
      decodeTouch();
      return true;
    }
  }
  return false;
}

void LevelTwo::pressSnackButton() {
  MoveButton(1);
  RemoveYinLiao();
  RemoveErJi();
  RemoveHuDieJie();
  if (_snackClosed) {
    AddFood();
    _snackClosed = false;
  } else {
    RemoveFood();
    backButton(false);
    _snackClosed = true;
  }
  _drinkClosed = _bowTieClosed = _musicClosed = true;
}

void LevelTwo::pressDrinkButton() {
  RemoveFood();
  RemoveErJi();
  RemoveHuDieJie();
  if (_drinkClosed) {
    MoveButton(2);
    AddYinLiao();
    _drinkClosed = false;
  } else {
    RemoveYinLiao();
    backButton(false);
    _drinkClosed = true;
  }
  _snackClosed = _bowTieClosed = _musicClosed = true;
}

void LevelTwo::pressBowTieButton() {
  if (!_bowTieClosed) return;
  RemoveFood();
  RemoveYinLiao();
  RemoveErJi();
  AddHuDieJie();
  backButton(false);
  _snackClosed = _musicClosed = _drinkClosed = true;
  _bowTieClosed = false;
}

void LevelTwo::pressMusicButton() {
  if (_musicClosed) {
    RemoveFood();
    RemoveYinLiao();
    RemoveHuDieJie();
    backButton(false);
    AddErJi();
    _snackClosed = _drinkClosed = _bowTieClosed = true;
    _musicClosed = false;
  }
  cheerBothAndSadden();
}

// ---- touch move and release ----

void LevelTwo::onTouchMoved(eng::Touch* touch, eng::Event*) {
  eng::Node* target = getClickTargetNode();
  if (!touch || !target) return;
  const eng::Vec2 point = touch->getLocation();
  eng::Node* dragged = getDropTargetNode();
  if (!dragged) {
    const int tag = target->getTag();
    const bool lifts = tag == Girl1BuckleTag   ? point.x < _touchStart.x
                       : tag == Girl2BuckleTag ? point.x > _touchStart.x
                                               : !contains(target->getName(), "lingjie") &&
                                                     point.y > _touchStart.y;
    if (lifts) {
      setDropTargetNode(target);
      onBegin(touch);
    }
    return;
  }
  const std::string& name = dragged->getName();
  if (name == Girl2Buckle) {
    if (point.x > _touchStart.x && _touchStart.y - point.y > 20) {
      MoveAnQuanDai(touch);
      decodeGameEffect(touch);
    }
  } else if (name == Girl1Buckle) {
    if (point.x < _touchStart.x && point.y < _touchStart.y) {
      MoveAnQuanDai2(touch);
      decodeGameEffect(touch);
    }
  } else {
    onMove(touch, 0, 0, nullptr);
    decodeGameEffect(touch);
  }
}

void LevelTwo::touchEnd(eng::Touch* touch) {
  if (getDropTargetNode()) {
    onDropEnd(touch);
    // A drag whose copy went missing must not leave every later touch refused.
    if (getDropTargetNode() && !getDropIcon()) onDropEndCallBack();
  }
  if (_uiPending && !_girl1BeltOpen && !_girl2BeltOpen) {
    _uiPending = false;
    AddUi();
  }
  if (eng::Node* target = getClickTargetNode()) {
    if (contains(target->getName(), "lingjie")) {
      addLingjieAction(target);
    } else if (!contains(target->getName(), "tiandian")) {
      musicButton(target);
    }
  }
  setClickTargetNode(nullptr);
}

void LevelTwo::decodeGameEffect(eng::Touch* touch) {
  eng::Node* dragged = getDropTargetNode();
  if (!dragged || !touch) return;
  if (contains(dragged->getName(), "yinliao")) {
    toolsYinLiao(touch);
  } else if (contains(dragged->getName(), "tiandian")) {
    toolsTianPin(touch);
  } else {
    testBelt(touch);
  }
}

void LevelTwo::onVirtualDropEnd(eng::Touch*) {}

void LevelTwo::onDropEndBegin() {
  eng::Sprite* icon = getDropIcon();
  eng::Node* dragged = getDropTargetNode();
  if (!icon || !dragged) return;
  eng::Node* parent = dragged->getParent();
  const eng::Vec2 home = parent ? parent->convertToWorldSpace(dragged->getPosition()) : dragged->getPosition();
  const bool buckle = dragged->getName() == Girl1Buckle || dragged->getName() == Girl2Buckle;
  eng::WeakRef<LevelTwo> self(this);
  auto done = eng::CallFunc::create([self] {
    if (LevelTwo* level = self.get()) level->onDropEndCallBack();
  });
  if (buckle) {
    icon->runAction(eng::MoveTo::create(ReturnSeconds, home));
    onDropEndCallBack();
  } else {
    icon->runAction(eng::Sequence::create(eng::MoveTo::create(ReturnSeconds, home), done));
  }
}

void LevelTwo::onDropEndCallBack() {
  forgetDropIcon();
  eng::Node* dragged = getDropTargetNode();
  if (dragged) dragged->setVisible(true);
  setDropTargetNode(nullptr);
  if (!dragged) return;
  if (dragged->getName() == Girl2Buckle && _girl2Strap) {
    resetStrap(2);
  } else if (dragged->getName() == Girl1Buckle && _girl1Strap) {
    resetStrap(1);
  }
}

void LevelTwo::forgetDropIcon() {
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
}

// ---- the button bar ----

void LevelTwo::AddUi() {
  eng::Node* bar = _buttonBar.get();
  if (!bar) return;
  bar->setVisible(true);
  for (int kind = 1; kind <= 4; ++kind) {
    if (eng::Node* button = barButton(kind)) buttonHome(kind) = button->getPosition();
  }
  backButton(true);
  _uiActive = true;
}

namespace {
// The home row of the four buttons (the music button stands 2 points higher).
constexpr eng::Vec2 HomeRow[] = {{80, 118.5f}, {280, 118.5f}, {480, 118.5f}, {680, 120.5f}};
constexpr float ButtonSeconds = 0.5f;
constexpr float ButtonPause = 0.2f;
constexpr eng::Vec2 DrinkOpenButton2{326, 118.5f};
}  // namespace

void LevelTwo::backButton(bool first) {
  for (int kind = 1; kind <= 4; ++kind) {
    eng::Node* button = barButton(kind);
    if (!button) continue;
    const eng::Vec2 home = HomeRow[kind - 1];
    if (first) {
      button->setScale(0);
      button->setPosition(home);
      button->runAction(eng::ScaleTo::create(ButtonSeconds, 1.0f));
    } else {
      button->runAction(eng::Sequence::create(eng::DelayTime::create(ButtonPause),
                                              eng::MoveTo::create(ButtonSeconds, home)));
    }
  }
}

eng::Vec2& LevelTwo::buttonHome(int kind) {
  switch (kind) {
    case 1:
      return _buttonHome1;
    case 2:
      return _buttonHome2;
    case 3:
      return _buttonHome3;
    default:
      return _buttonHome4;
  }
}

void LevelTwo::MoveButton(int kind) {
  for (int button = 1; button <= 4; ++button) {
    eng::Node* node = barButton(button);
    if (!node) continue;
    eng::Vec2 to = buttonHome(button);
    if (kind == 2 && button == 1) to = HomeRow[0];
    if (kind == 2 && button == 2) to = DrinkOpenButton2;
    if (kind == 1 || kind == 2) node->runAction(eng::MoveTo::create(ButtonSeconds, to));
  }
}

// ---- faces ----

namespace {
struct GirlFace {
  const char* mouth;
  const char* brows;
};
// By girl: sad, happy.
constexpr GirlFace SadFaces[] = {{"nanguo_mouth_girl1.png", "nanguo_eyebrows_girl1.png"},
                                 {"nanguo_mouth_girl2.png", "nanguo_eyebrows_gir2.png"}};
constexpr GirlFace HappyFaces[] = {{"gaoxing_mouth_girl1.png", "gaoxing_eyebrows_girl1.png"},
                                   {"gaoxing_mouth_girl2.png", "gaoxing_eyebrows_girl2.png"}};
constexpr const char* CheeringMouth = "gaoxing_mouth_girl1_renwu.png";
constexpr const char* Girl2Mouth = "mouth_nanguo_biaoqing_girl2";

void setPicture(eng::Node* node, const char* picture) {
  auto* sprite = dynamic_cast<eng::Sprite*>(node);
  if (!sprite) return;
  sprite->removeAllChildren();
  sprite->setTexture(picture);
}
}  // namespace

void LevelTwo::NanGuo(eng::Node* mouthNode) {
  if (!mouthNode) return;
  const int index = mouthNode->getName() == Girl2Mouth ? 1 : 0;
  setPicture(mouthNode, SadFaces[index].mouth);
  setPicture(index == 1 ? _brows2.get() : _brows1.get(), SadFaces[index].brows);
  BiaoqingAction(mouthNode);
}

void LevelTwo::GaoXing(eng::Node* mouthNode) {
  if (!mouthNode) return;
  const int index = mouthNode->getName() == Girl2Mouth ? 1 : 0;
  setPicture(mouthNode, HappyFaces[index].mouth);
  setPicture(index == 1 ? _brows2.get() : _brows1.get(), HappyFaces[index].brows);
  BiaoqingAction(mouthNode);
}

void LevelTwo::changeMouth(eng::Node* mouthNode) { setPicture(mouthNode, CheeringMouth); }

void LevelTwo::BiaoqingAction(eng::Node* sprite) {
  if (!sprite) return;
  sprite->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.6f), eng::ScaleTo::create(0.2f, 1.1f),
                                          eng::ScaleTo::create(0.1f, 1.0f)));
}

void LevelTwo::nanGuoLater(eng::Node* mouthNode, float seconds) {
  eng::WeakRef<eng::Node> target(mouthNode);
  eng::WeakRef<LevelTwo> self(this);
  runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([self, target] {
                                    LevelTwo* level = self.get();
                                    if (level && target) level->NanGuo(target.get());
                                  })));
}

void LevelTwo::cheerBothAndSadden() {
  for (int which : {1, 2}) {
    changeMouth(mouth(which));
    nanGuoLater(mouth(which), FaceResetSeconds);
  }
}

eng::Node* LevelTwo::winkCharacter() {
  eng::Node* role = _roleNode.get();
  if (!role) return nullptr;
  role->setName(eng::random().randomInt(0, 1) == 1 ? "_girl2" : "_girl");
  return role;
}

// ---- reward badge and the end ----

void LevelTwo::addRewardIcon() {
  if (!getInstance || !GameData::getInstance()->_isBusRideBadge) return;
  addRewardBadge(barButton(4), RewardSlot, eng::Vec2(60, 40), GameData::getInstance()->_busRideBadge);
}

void LevelTwo::checkCompletion(float) {
  if (_isEnding || !(_snackDone && _drinkDone && _musicUsed && _bowTieSeen)) return;
  _isEnding = true;
  unschedule(CompletionKey);
  stopAllActions();
  for (int which : {1, 2}) changeMouth(mouth(which));
  _snackDone = false;
  AddScene();
}

void LevelTwo::publishState() {
  // Read through the published pointer, so a level that has gone reads as empty.
  scriptstate::publish("LevelTwo", [] {
    scriptstate::Json state = scriptstate::Json::object();
    LevelTwo* level = getInstance.get();
    if (!level) return state;
    state["girl1BeltOpen"] = level->_girl1BeltOpen;
    state["girl2BeltOpen"] = level->_girl2BeltOpen;
    state["uiActive"] = level->_uiActive;
    state["panelOpen"] = level->_panelOpen;
    state["snackReady"] = {level->_girl1SnackReady, level->_girl2SnackReady};
    state["drinkReady"] = {level->_girl1DrinkReady, level->_girl2DrinkReady};
    state["trackIndex"] = level->_trackIndex;
    state["titleStrip"] = static_cast<bool>(level->_titleStrip);
    state["titleWindows"] = level->titleWindowCount();
    state["soundPaused"] = GameSoundManager::getInstance()->getIsPauseSound();
    state["snackDone"] = level->_snackDone;
    state["drinkDone"] = level->_drinkDone;
    state["musicUsed"] = level->_musicUsed;
    state["bowTieSeen"] = level->_bowTieSeen;
    return state;
  });
}
