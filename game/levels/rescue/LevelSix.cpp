// The rabbit level's screen, its faces, its timers and its end.
#include "game/levels/rescue/LevelSix.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"
#include "game/core/ToolColours.h"
#include "game/framework/ScriptState.h"
#include "game/levels/rescue/LevelSixNames.h"

using namespace levelsix;

namespace {

constexpr int ChaHuaZ = 3;
constexpr float TimerSeconds = 1.0f;
constexpr float SlideSeconds = 0.5f;
constexpr float TrayAwayX = -500.0f;
constexpr const char* UIUpdateKey = "UIUpdate";
constexpr const char* AddSceneKey = "AddScene";
constexpr const char* InterstitialKey = "interstitial";
constexpr float InterstitialSeconds = 0.5f;

// Closed at the start: only the pliers are due.
constexpr const char* ClosedAtStart[] = {XrayButton, DropsButton, BrushButton, CarrotButton};
// Every one of these grey, and the panel closed, is the end of the level.
constexpr const char* AllTools[] = {XrayButton, DropsButton, BrushButton, PliersButton, CarrotButton};

// The faces of the rabbit: mouth and eyebrows (null keeps the eyebrows), and whether the mouth
// dips and settles.
struct RabbitFace {
  const char* mouth;
  const char* eyebrows;
  bool bounce;
};
constexpr RabbitFace Hurting{"tongku_mouth_rabbit.png", "tongku_eyebrows_rabbit.png", true};
constexpr RabbitFace Happy{"gaoxing_mouth_rabbit.png", nullptr, false};
constexpr RabbitFace Surprised{"jingya_mouth_rabbit.png", "jingya_eyebrows_rabbit.png", true};
constexpr RabbitFace Normal{"zhengchang_mouth_rabbit.png", "zhengchang_eyebrows_rabbit.png", true};

// Starting from 1.0, the pulse reaches 0.6 at 0.2 s, 1.1 at 0.4 s and is back at 1.0 at 0.5 s.
constexpr float FaceDipSeconds = 0.2f;
constexpr float FaceDip = 0.6f;
constexpr float FaceGrowSeconds = 0.2f;
constexpr float FaceGrow = 1.1f;
constexpr float FaceSettleSeconds = 0.1f;

// Where the broccoli and potato badges sit on their food.
constexpr eng::Vec2 FoodBadgeAt{40.0f, 30.0f};

// The pattern of every level as it stands: hold to lift, any move lifts, a cancel is a release.
constexpr LevelRules RabbitRules{};

}  // namespace

LevelSix::LevelSix() : LevelBase(HouseIndex, RabbitRules) {}

LevelSix* LevelSix::create() {
  auto* level = new LevelSix();
  level->init();
  level->autorelease();
  return level;
}

// Nodes are looked up by name each time instead of being kept, and a lookup can give null, so test
// the result before using it.
eng::Node* LevelSix::roleChild(const char* name) const { return childOf(_roleNode.get(), name); }
eng::Node* LevelSix::bodyChild(const char* name) const { return childOf(roleChild(Body), name); }
eng::Node* LevelSix::toolBoxChild(const char* name) const { return childOf(_toolBoxNode.get(), name); }
eng::Node* LevelSix::panelChild(const char* name) const { return childOf(_foodPanelNode.get(), name); }
eng::Node* LevelSix::trayChild(const char* name) const { return childOf(_trayNode.get(), name); }

// The layouts are loaded first and their resting places noted before anything is moved off; the
// faces, colours and timers follow because they work on those nodes.
void LevelSix::onRun() {
  showChaHua(ChaHuaZ);

  // The rabbit is loaded with the house by the main mediator; a level without one still runs.
  LevelHost* host = LevelHost::get();
  eng::Node* rabbit = host ? host->sharedLayout(MainLayout::Level) : nullptr;
  if (!rabbit) {
    eng::log("LevelSix: no rabbit layout");
    // Added at order -1, the fallback rabbit is drawn behind the tool box, tray and panel, which
    // are added at the default order.
    rabbit = GameReaderManager::getNodeReaderFile(std::string(RabbitLayoutName) + ".csb", CentreAnchor,
                                                  SmallScaleMode);
    addChild(rabbit, -1);
  }
  _roleNode = rabbit;
  setReaderNode(rabbit);

  eng::Node* toolBox = GameReaderManager::getNodeReaderFile(ToolBoxFile, CentreAnchor, SmallScaleMode);
  addChild(toolBox);
  _toolBoxNode = toolBox;
  // Has to be read before the next line moves the box, since UIUpdate slides it back to this
  // point.
  _toolBoxHome = toolBox->getPosition();
  toolBox->setPositionX(ToolBoxAwayX);

  eng::Node* tray = GameReaderManager::getNodeReaderFile(TrayFile, CentreAnchor, SmallScaleMode);
  addChild(tray);
  _trayNode = tray;
  if (eng::Node* plate = trayChild(Tray)) {
    plate->setPositionX(TrayAwayX);
    plate->setVisible(true);
  }

  eng::Node* panel = GameReaderManager::getNodeReaderFile(FoodPanelFile, CentreAnchor, SmallScaleMode);
  addChild(panel);
  _foodPanelNode = panel;
  _panelHome = panel->getPosition();
  // The panel waits at the mirror image of its place: laid out at x 300, it would wait at -300.
  // slideFoodPanel flips the sign again, so one routine both opens and closes it.
  panel->setPositionX(-panel->getPositionX());

  if (eng::Node* drop = toolBoxChild(LeftDrop)) _dropStart1 = drop->getPosition();
  if (eng::Node* drop = toolBoxChild(RightDrop)) _dropStart2 = drop->getPosition();
  // A node that is not a sprite leaves its reference null, and the face methods then skip that
  // part of the face.
  _closedEye = dynamic_cast<eng::Sprite*>(childOf(roleChild(ClosedEyeGroup), ClosedEye));
  _eyebrowsNode = dynamic_cast<eng::Sprite*>(childOf(roleChild(EyebrowGroup), Eyebrows));
  _mouthNode = dynamic_cast<eng::Sprite*>(childOf(roleChild(MouthGroup), Mouth));
  if (eng::Sprite* eyebrows = _eyebrowsNode.get()) _eyebrowsHome = eyebrows->getPosition();

  // A visit starts with the eye the rabbit keeps shut, whatever the last visit left.
  setKeepEyeClosed(true);
  showClosedEye(true);
  NanGuo(_mouthNode.get());
  InitgongjuColor();
  // Both timers run under their own key so that each can stop itself without touching the other.
  schedule([this](float dt) { AddScene(dt); }, TimerSeconds, AddSceneKey);
  schedule([this](float dt) { UIUpdate(dt); }, TimerSeconds, UIUpdateKey);

  ADManager::showBanner();
  scheduleOnce([](float) { ADManager::showCBInterstial(); }, InterstitialSeconds, InterstitialKey);
  // Must be set before addRewardIcon, which does nothing unless this level is the current one.
  gameLevelSix = this;
  addRewardIcon();
  publishState();
}

void LevelSix::onExit() {
  // Cleared only while it still points here, so a level that has already taken the stage after
  // this one keeps its place.
  if (gameLevelSix.get() == this) gameLevelSix.reset();
  scriptstate::publish("LevelSix", nullptr);
  GameSoundManager::getInstance()->stopLoopEffect(BrushLoop);
  LevelBase::onExit();
}

eng::Node* LevelSix::winkCharacter() {
  eng::Node* rabbit = _roleNode.get();
  if (rabbit) rabbit->setName(RabbitWinkName);
  return rabbit;
}

void LevelSix::InitgongjuColor() {
  for (const char* name : ClosedAtStart) setToolOpen(name, false);
}

// A tool's colour is its state: there is no separate flag, and isToolOpen reads the same node
// back. Tinting a tool for another reason would therefore change the chain and AddScene's check
// for the end.
void LevelSix::setToolOpen(const char* name, bool open) {
  toolcolour::setOpen(toolBoxChild(name), open);
}

bool LevelSix::isToolOpen(eng::Node* tool) const {
  return !toolcolour::isClosed(tool);
}

void LevelSix::slideToolBox(float x) {
  eng::Node* toolBox = _toolBoxNode.get();
  if (!toolBox) return;
  toolBox->runAction(eng::MoveTo::create(SlideSeconds, eng::Vec2(x, toolBox->getPositionY())));
}

void LevelSix::UIUpdate(float) {
  if (!isLevelReady()) return;
  unschedule(UIUpdateKey);
  if (eng::Node* toolBox = _toolBoxNode.get()) toolBox->runAction(eng::MoveTo::create(SlideSeconds, _toolBoxHome));
}

void LevelSix::AddScene(float) {
  if (!_feedingDone) return;
  for (const char* name : AllTools) {
    eng::Node* tool = toolBoxChild(name);
    // One tool still open, or absent from the tool box, is enough to put the end off until the
    // next tick.
    if (!tool || isToolOpen(tool)) return;
  }
  eng::log("guoguan");
  // Both the flag and the timer are dropped so the end cannot be started twice.
  _feedingDone = false;
  unschedule(AddSceneKey);
  // The qualified name is needed: this class's AddScene(float) hides the base's version without
  // arguments.
  LevelBase::AddScene();
}

// The flag lives in the shared GameData and outlasts the level, which is why onRun sets it afresh.
// It is separate from the closed-eye sprite, so callers change both when they want both.
void LevelSix::setKeepEyeClosed(bool keep) { GameData::getInstance()->_isKeepEyeClosed = keep; }

void LevelSix::showClosedEye(bool shown) {
  if (eng::Sprite* eye = _closedEye.get()) eye->setVisible(shown);
}

void LevelSix::removeArrow() { GameOther::removeArrowGuide(_roleNode.get()); }

void LevelSix::arrowAt(eng::Node* target) {
  eng::Node* rabbit = _roleNode.get();
  if (!rabbit || !target || !target->getParent()) return;
  eng::Vec2 point = target->getPosition();
  // The point is in the coordinates of the target's parent, so that parent goes along with it.
  GameOther::arrowGuide(rabbit, point, rabbit, target->getParent());
}

namespace {

void setRabbitFace(eng::Sprite* mouth, eng::Sprite* eyebrows, const RabbitFace& face) {
  if (mouth) {
    mouth->removeAllChildren();
    mouth->setTexture(face.mouth);
  }
  if (eyebrows && face.eyebrows) {
    eyebrows->removeAllChildren();
    eyebrows->setTexture(face.eyebrows);
  }
}

}  // namespace

void LevelSix::NanGuo(eng::Node* mouth) {
  setRabbitFace(dynamic_cast<eng::Sprite*>(mouth), _eyebrowsNode.get(), Hurting);
  BiaoqingAction(mouth);
}

// The happy face names no eyebrows, so those of the previous face stay, and the mouth does not
// pulse.
void LevelSix::GaoXing(eng::Node* mouth) {
  setRabbitFace(dynamic_cast<eng::Sprite*>(mouth), _eyebrowsNode.get(), Happy);
}

void LevelSix::JingYa(eng::Node* mouth) {
  setRabbitFace(dynamic_cast<eng::Sprite*>(mouth), _eyebrowsNode.get(), Surprised);
  BiaoqingAction(mouth);
}

// Besides changing the face this hides the closed-eye sprite. ChiDongXi calls it in mid-chew,
// where BiaoqingAction refuses the pulse.
void LevelSix::MouthZhengChang(eng::Node* mouth) {
  setRabbitFace(dynamic_cast<eng::Sprite*>(mouth), _eyebrowsNode.get(), Normal);
  BiaoqingAction(mouth);
  showClosedEye(false);
}

void LevelSix::BiaoqingAction(eng::Node* mouth) {
  // Chewing scales the same mouth, so a pulse on top of it would pull the size two ways.
  if (!mouth || mouth->getActionByTag(ChewTag)) return;
  // A new face replaces a pulse still running, so the mouth always settles at its size.
  mouth->stopActionByTag(FaceActionTag);
  eng::Action* pulse = mouth->runAction(eng::Sequence::create(
      eng::ScaleTo::create(FaceDipSeconds, FaceDip), eng::ScaleTo::create(FaceGrowSeconds, FaceGrow),
      eng::ScaleTo::create(FaceSettleSeconds, 1.0f)));
  pulse->setTag(FaceActionTag);
}

void LevelSix::addRewardIcon() {
  if (gameLevelSix.get() != this) return;
  GameData* data = GameData::getInstance();
  // A flag is raised only when addRewardBadge returns true; otherwise it keeps its earlier value.
  // pickFood lowers it when the food is unlocked.
  if (addRewardBadge(panelChild(Broccoli), BroccoliSlot, FoodBadgeAt, data->_rabbitBroccoliBadge)) {
    data->_isRabbitBroccoliBadge = true;
  }
  if (addRewardBadge(panelChild(Potato), PotatoSlot, FoodBadgeAt, data->_rabbitPotatoBadge)) {
    data->_isRabbitPotatoBadge = true;
  }
}

void LevelSix::publishState() {
  scriptstate::publish("LevelSix", [] {
    scriptstate::Json j = scriptstate::Json::object();
    // Read through the weak reference when the callback runs, so the values are current, and once
    // the level is gone the result is an empty object.
    LevelSix* level = gameLevelSix.get();
    if (!level) return j;
    j["pliersFree"] = level->_pliersFree;
    j["xrayWindow"] = bool(level->_xrayWindow);
    j["eyeSide"] = level->_eyeSide;
    j["dropCount"] = level->_dropCount;
    j["bottleReady"] = level->_bottleReady;
    j["eyesHealed"] = level->_eyesHealed;
    j["burrCount"] = level->_burrCount;
    j["panelIdle"] = level->_panelIdle;
    j["feedingDone"] = level->_feedingDone;
    j["keepEyeClosed"] = GameData::getInstance()->_isKeepEyeClosed;
    return j;
  });
}
