// The fire rescue's screen: the layouts, the tool box's slide and colours, the teacher's faces,
// the reward badge and the end of the level.
#include "game/levels/rescue/LevelFour.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"
#include "game/framework/ScriptState.h"
#include "game/levels/rescue/LevelFourNames.h"

using namespace levelfour;

namespace {

// An empty initializer: the level sets no rule of its own and takes LevelRules as it stands by
// default.
constexpr LevelRules FireRescueRules{};

constexpr int ChaHuaZ = 2;
constexpr int SmallScaleMode = 0;
// Only the x is parked. The box keeps its home y, so the later slide in is purely horizontal.
constexpr float ToolBoxParkedX = 10;
constexpr float ToolBoxSlideSeconds = 0.5f;
constexpr float InterstitialDelay = 0.5f;
constexpr float CompletionCheckSeconds = 1.0f;
constexpr const char* CompletionKey = "AddScene";
constexpr const char* StateName = "LevelFour";
constexpr eng::Vec2 BadgePosition{30, 50};
// The three scale steps take 0.2 + 0.2 + 0.1 s, so one pulse of the mouth lasts half a second.
constexpr float PulseLow = 0.6f;
constexpr float PulseHigh = 1.1f;
constexpr float PulseDownSeconds = 0.2f;
constexpr float PulseUpSeconds = 0.2f;
constexpr float PulseSettleSeconds = 0.1f;
constexpr int PulseTag = 4101;

// The tools greyed at start: all but the extinguisher wait for the one before them.
constexpr const char* ClosedAtStart[] = {MaskTool, TowelTool, SyringeTool, DressTool};
// The completion test: every one of them grey.
constexpr const char* AllTools[] = {MaskTool, TowelTool, SyringeTool, DressTool, ExtinguisherTool};

// Direct children are compared before any subtree is entered, so a direct child wins over a deeper
// node of the same name. It is not a full breadth-first search: below that level the first child's
// whole subtree is searched before the second child's. The start node itself is not compared, and
// a null start gives null, which lets callers pass an emptied weak reference.
eng::Node* findDescendant(eng::Node* node, const std::string& name) {
  if (!node) return nullptr;
  for (eng::Node* child : node->getChildren()) {
    if (child->getName() == name) return child;
  }
  for (eng::Node* child : node->getChildren()) {
    if (eng::Node* found = findDescendant(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

LevelFour::LevelFour() : LevelBase(HouseIndex, FireRescueRules) {}

LevelFour* LevelFour::create() {
  auto* level = new LevelFour();
  level->init();
  level->autorelease();
  return level;
}

eng::Node* LevelFour::findRole(const std::string& name) const {
  return findDescendant(_roleNode.get(), name);
}
eng::Node* LevelFour::findBigTool(const std::string& name) const {
  return findDescendant(_bigToolNode.get(), name);
}
eng::Node* LevelFour::getTeacher() const { return findRole(TeacherCharacter); }

// Looks at the box's direct children only, unlike findRole and findBigTool, so a tool hung
// anywhere else gives null.
eng::Node* LevelFour::getTool(const char* name) const {
  eng::Node* box = _toolBoxNode.get();
  return box ? box->getChildByName(name) : nullptr;
}

eng::Node* LevelFour::backgroundLayout() const {
  LevelHost* host = LevelHost::get();
  return host ? host->backgroundNode() : nullptr;
}

// The fires hang in the host's background layout, not in the character layout. An index outside
// 0..1 gives null before Fires is read.
eng::Node* LevelFour::getFire(int index) const {
  eng::Node* background = backgroundLayout();
  if (!background || index < 0 || index >= FireCount) return nullptr;
  return background->getChildByName(Fires[index]);
}

eng::Node* LevelFour::hintHost() const { return findRole(HintHost); }

bool LevelFour::isGrey(const eng::Node* tool) { return toolcolour::isClosed(tool); }

// The colour helper speaks of open and this class of grey, hence the negation: grey = true means
// open = false.
void LevelFour::setGrey(eng::Node* tool, bool grey) { toolcolour::setOpen(tool, !grey); }

// A position is relative to the node's parent, so it goes through world space to compare nodes
// from different layouts. A node without a parent gives its own position unconverted, and null
// gives (0, 0).
eng::Vec2 LevelFour::inLevel(eng::Node* node) const {
  eng::Node* parent = node ? node->getParent() : nullptr;
  if (!parent) return node ? node->getPosition() : eng::Vec2();
  return convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()));
}

// The visible area need not begin at (0, 0), so its origin is added: a size of 960 x 640 with
// origin (0, 60) has its centre at (480, 380).
eng::Vec2 LevelFour::windowCentre() const {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
  return origin + eng::Vec2(visible.width / 2, visible.height / 2);
}

void LevelFour::onRun() {
  LevelHost* host = LevelHost::get();
  if (eng::Node* chaHua = host ? host->chaHuaNode() : nullptr) {
    // A node can have only one parent, so the illustration must leave its old one before it is
    // added here.
    chaHua->removeFromParent();
    addChild(chaHua, ChaHuaZ);
  }
  // Without a host or layout this stays null; findRole then answers null too, and the set-up
  // blocks below that test their node are skipped.
  _roleNode = host ? host->sharedLayout(MainLayout::Level) : nullptr;
  if (!_roleNode) eng::log("LevelFour: the character layout \"guanka4.csb\" is missing");
  if (eng::Node* dress = findRole(DressSlot))
    dress->addChild(eng::Sprite::create(TornDressPicture));
  if (eng::Node* dust = findRole(DustHolder)) {
    // The spots are held weakly with their own step counters from 0, so a spot removed from the
    // scene leaves an empty reference, not a dangling one.
    for (eng::Node* spot : dust->getChildren()) _dustSteps.emplace_back(spot, 0);
  }

  eng::Node* box = GameReaderManager::getNodeReaderFile(ToolBoxLayout, "center", SmallScaleMode);
  addChild(box);
  _toolBoxNode = box;
  // The home must be read before the box is parked, since onLevelStart slides it back to this
  // point.
  _toolBoxHome = box->getPosition();
  box->setPosition(ToolBoxParkedX, _toolBoxHome.y);
  eng::Node* bigTool =
      GameReaderManager::getNodeReaderFile(BigToolLayout, "center", SmallScaleMode);
  addChild(bigTool);
  _bigToolNode = bigTool;

  // The arrow hint writes window points into its host: the host is made to stand at the
  // window's origin at scale 1, whatever the character layout's own scale and place.
  if (eng::Node* hint = hintHost(); hint && hint->getParent()) {
    eng::Node* parent = hint->getParent();
    hint->setPosition(parent->convertToNodeSpace(eng::Vec2(0, 0)));
    // The inverse cancels the parent's scale: at 0.5 the hint host gets 2, and 0.5 x 2 = 1. A zero
    // scale is left alone because it would divide by zero.
    const eng::Vec2 scale = GameOther::getNodeToParentScale(parent);
    if (scale.x != 0 && scale.y != 0) hint->setScale(1 / scale.x, 1 / scale.y);
  }

  // faceMouth and faceEyebrows hand out these two sprites, so they are looked up before sad() sets
  // the first face. A child that is not a sprite leaves the field null.
  if (eng::Node* mouth = findRole(MouthHolder))
    _mouthNode = dynamic_cast<eng::Sprite*>(mouth->getChildByName(MouthSprite));
  if (eng::Node* brows = findRole(EyebrowHolder)) {
    _eyebrowsNode = dynamic_cast<eng::Sprite*>(brows->getChildByName(EyebrowSprite));
  }
  _character = getTeacher();
  sad();
  startFaceTimers();
  InitgongjuColor();
  showChaHua(ChaHuaZ);
  // InitgongjuColor leaves the extinguisher as it is, so the check does not pass merely because
  // the other four start grey.
  schedule([this](float dt) { AddScene(dt); }, CompletionCheckSeconds, CompletionKey);
  ADManager::showBanner();
  runAction(eng::Sequence::create(eng::DelayTime::create(InterstitialDelay),
                                  eng::CallFunc::create([] { ADManager::showCBInterstial(); })));
  // Must come before addRewardIcon, which returns at once unless this level is the registered one.
  gameLevelFour = this;
  addRewardIcon();

  // The published function can be called after the level is gone, so it holds a weak reference and
  // then answers null.
  eng::WeakRef<LevelFour> self(this);
  scriptstate::publish(StateName, [self]() -> scriptstate::Json {
    LevelFour* level = self.get();
    if (!level) return nullptr;
    scriptstate::Json tools = scriptstate::Json::object();
    for (const char* name : AllTools) tools[name] = isGrey(level->getTool(name)) ? "grey" : "open";
    return {{"fireBurning", level->_fireBurning},          {"dustCount", level->_dustCount},
            {"blisterCount", level->_blisterCount},        {"plungerReady", level->_plungerReady},
            {"syringeFree", level->_syringeFree},          {"towelActive", level->_towelActive},
            {"dressPending", level->_dressPending},        {"levelActive", level->_levelActive},
            {"sprayEmitters", level->sprayEmitterCount()}, {"tools", tools}};
  });
}

// The illustration is gone: the tool box slides in and the tools can be taken. The blink runs
// from the start already (the teacher blinks behind the illustration), so the base's timers are
// not started a second time.
void LevelFour::onLevelStart() {
  _isLevelReady = true;
  if (eng::Node* box = _toolBoxNode.get()) {
    box->runAction(eng::MoveTo::create(ToolBoxSlideSeconds, _toolBoxHome));
  }
}

void LevelFour::onExit() {
  // A loop started by a spray or a wipe must not follow the child back to the map.
  stopLoops();
  // Cleared only if it still points here, so a newer level that has already registered itself
  // keeps its place.
  if (gameLevelFour.get() == this) gameLevelFour.reset();
  scriptstate::publish(StateName, {});
  LevelBase::onExit();
}

void LevelFour::stopLoops() {
  GameSoundManager* sound = GameSoundManager::getInstance();
  for (const char* loop : Loops) sound->stopLoopEffect(loop);
}

void LevelFour::InitgongjuColor() {
  for (const char* name : ClosedAtStart) setGrey(getTool(name), true);
}

// Grey means both not yet due and already used, so one tool has to stay open until the last is
// done: a check that finds all five grey ends the level. The timer goes on afterwards, and
// _levelActive keeps the base's ending from running again each second.
void LevelFour::AddScene(float) {
  if (!_levelActive) return;
  for (const char* name : AllTools) {
    if (!isGrey(getTool(name))) return;
  }
  _levelActive = false;
  LevelBase::AddScene();
}

void LevelFour::addRewardIcon() {
  if (gameLevelFour.get() != this) return;
  addRewardBadge(getTool(SyringeTool), RewardSlot, BadgePosition,
                 GameData::getInstance()->_fireRescueBadge);
}

eng::Node* LevelFour::winkCharacter() {
  eng::Node* teacher = getTeacher();
  if (teacher) teacher->setName(TeacherCharacter);
  return teacher;
}

eng::Sprite* LevelFour::faceMouth(eng::Node*) { return _mouthNode.get(); }
eng::Sprite* LevelFour::faceEyebrows(eng::Node*) { return _eyebrowsNode.get(); }
// Ties the pulse to the face change itself, so the code that sets a face need not start it.
void LevelFour::onFaceSet(eng::Node*) { BiaoqingAction(_mouthNode.get()); }

void LevelFour::BiaoqingAction(eng::Node* mouth) {
  if (!mouth) return;
  // A pulse still running is stopped first, or two sequences would pull at the same scale. ScaleTo
  // aims at absolute values, so a mouth interrupted at 0.8 still goes to 0.6, 1.1 and ends at
  // exactly 1.
  mouth->stopActionByTag(PulseTag);
  eng::Action* pulse =
      mouth->runAction(eng::Sequence::create(eng::ScaleTo::create(PulseDownSeconds, PulseLow),
                                             eng::ScaleTo::create(PulseUpSeconds, PulseHigh),
                                             eng::ScaleTo::create(PulseSettleSeconds, 1.0f)));
  pulse->setTag(PulseTag);
}

void LevelFour::sad() { NanGuo(getTeacher()); }
void LevelFour::happy() { GaoXing(getTeacher()); }
void LevelFour::surprised() { JingYa(getTeacher()); }
void LevelFour::normal() { MouthZhengChang(getTeacher()); }

void LevelFour::pointAt(eng::Node* target, float leftBy) {
  eng::Node* hint = hintHost();
  eng::Node* parent = target ? target->getParent() : nullptr;
  LevelHost* host = LevelHost::get();
  eng::Node* background = host ? host->backgroundLayer() : nullptr;
  if (!hint || !parent || !background) return;
  // leftBy is taken off in the parent's units, before the conversion, so it shrinks with the
  // layout: 50 under a parent scaled to 0.5 moves the point 25 in world space.
  const eng::Vec2 world = parent->convertToWorldSpace(target->getPosition() - eng::Vec2(leftBy, 0));
  eng::Vec2 point = background->convertToNodeSpace(world);
  GameOther::arrowGuide(hint, point, _roleNode.get(), background);
}

void LevelFour::removeHint() { GameOther::removeArrowGuide(hintHost()); }

// Counts the particle systems among the direct children of the dragged icon's nozzle; other
// children add 0. With no icon in hand, or one without a nozzle, the answer is 0.
int LevelFour::sprayEmitterCount() const {
  eng::Sprite* icon = getDropIcon();
  eng::Node* nozzle = icon ? icon->getChildByName(Nozzle) : nullptr;
  if (!nozzle) return 0;
  int count = 0;
  for (eng::Node* child : nozzle->getChildren())
    count += dynamic_cast<eng::ParticleSystem*>(child) != nullptr;
  return count;
}
