/*
 * Runs a first-aid level in which the tools of a box are used on a boy, each greyed out until its
 * step comes. onRun puts the box and tray over the host's shared boy layout, and two one-second
 * polls then wait: one for the opening illustration to go, the other for the tools to be all grey.
 * A touch goes from toolUnder to pickTool, which shows hints and claims the tool; decodeGameEffect
 * hands the carried tool to its handler. On release the carried copy flies home, and
 * onDropEndCallBack puts the real tool back and checks whether the next step opens.
 */
#include "game/levels/trip/LevelThree.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/core/LevelHost.h"
#include "game/core/ToolColours.h"
#include "game/framework/ScriptState.h"
#include "game/levels/trip/LevelThreeNames.h"

using namespace levelthree;

namespace {

// The box and the tray slide in from outside the screen; the tools lift on a hold or a wide
// sideways move, a cancelled touch is a release.
constexpr LevelRules FirstAidRules{
    .lift = LevelRules::Lift::SidewaysBeyond,
    .liftSideways = 50,
    .missedChaHuaTouchToMenu = true,
    .releasesChaHuaAtOnce = true,
};

constexpr int SmallScaleMode = 0;
constexpr int ChaHuaZ = 2;
// The box waits at this x until UIUpdate slides it to x 0.
constexpr float BoxOutX = -200;
constexpr float BoxSlideSeconds = 0.5f;
// Both polls use this period, so the box may start to move up to about a second after the
// illustration has gone.
constexpr float TimerSeconds = 1.0f;
constexpr float InterstitialDelay = 0.5f;
constexpr float ArrowLeft = 15;
constexpr const char* UIUpdateKey = "UIUpdate";
constexpr const char* AddSceneKey = "AddScene";

constexpr float FaceLow = 0.6f;
constexpr float FaceHigh = 1.1f;

// Goes down one level per name and gives null as soon as a step is missing. A null start is
// allowed too, so callers can pass the result of an earlier lookup unchecked.
eng::Node* childPath(eng::Node* node, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (!node) return nullptr;
    node = node->getChildByName(name);
  }
  return node;
}

}  // namespace

LevelThree::LevelThree() : LevelBase(HouseIndex, FirstAidRules) {}

LevelThree* LevelThree::create() {
  auto* level = new LevelThree();
  level->init();
  level->autorelease();
  return level;
}

// Grey covers both a tool whose turn has not come and one that is finished; the colour alone does
// not tell them apart.
bool LevelThree::isGrey(const eng::Node* tool) { return toolcolour::isClosed(tool); }

eng::Node* LevelThree::boxChild(const char* name) const {
  eng::Node* box = _toolBox.get();
  return box ? box->getChildByName(name) : nullptr;
}

eng::Node* LevelThree::getTool(const std::string& name) const { return boxChild(name.c_str()); }

void LevelThree::setToolOpen(const char* name, bool open) {
  toolcolour::setOpen(boxChild(name), open);
}

eng::Sprite* LevelThree::getMouth() const { return _mouthNode.get(); }

void LevelThree::onRun() {
  LevelHost* host = LevelHost::get();
  eng::Node* role = host ? host->sharedLayout(MainLayout::Level) : nullptr;
  // A missing layout does not stop the level: role stays null, and the lookups below it give null
  // as well.
  if (!role) eng::log("LevelThree: the boy's layout guanka3.csb is missing");
  _roleNode = role;

  eng::Node* toolBox =
      GameReaderManager::getNodeReaderFile(ToolBoxLayout, "center", SmallScaleMode);
  addChild(toolBox);
  _toolBoxNode = toolBox;
  eng::Node* trayLayer = GameReaderManager::getNodeReaderFile(TrayLayout, "center", SmallScaleMode);
  addChild(trayLayer);
  _trayLayer = trayLayer;
  _toolBox = toolBox->getChildByName(ToolBox);
  if (eng::Node* box = _toolBox.get()) box->setPositionX(BoxOutX);

  _boy = role ? role->getChildByName(Boy) : nullptr;
  _boyRenwu = childPath(_boy.get(), {BoyRenwu});
  _bodyItems = childPath(_boyRenwu.get(), {BodyItems});
  if (eng::Node* clothes = childPath(_boyRenwu.get(), {TripClothes})) clothes->setVisible(true);
  _tray = role ? role->getChildByName(Tray) : nullptr;
  if (eng::Node* home = trayLayer->getChildByName(TrayHome)) _trayHome = home->getPosition();
  // The tweezers are two nodes in the box, one lying there and one in the hand. pickTool and the
  // release code swap their visibility, so the pair must start with the one in the hand hidden.
  if (eng::Node* inHand = boxChild(TweezersInHand)) inHand->setVisible(false);

  // The boy blinks from the start, behind the illustration as well.
  _character = _boy;
  startFaceTimers();
  InitgongjuColor();
  // faceMouth and onFaceSet both read this pointer, so it is filled before NanGuo sets the first
  // face.
  _mouthNode = dynamic_cast<eng::Sprite*>(childPath(_boyRenwu.get(), {MouthGroup, Mouth}));
  NanGuo(_boy.get());

  // The illustration has to be up before UIUpdate first ticks, because that poll takes its absence
  // as the sign to bring the box in.
  showChaHua(ChaHuaZ);
  schedule([this](float dt) { AddScene(dt); }, TimerSeconds, AddSceneKey);
  schedule([this](float dt) { UIUpdate(dt); }, TimerSeconds, UIUpdateKey);
  ADManager::showBanner();
  runAction(eng::Sequence::create(eng::DelayTime::create(InterstitialDelay),
                                  eng::CallFunc::create([] { ADManager::showCBInterstial(); })));

  // Set before addRewardIcon, which returns at once unless this pointer already names the level.
  gameLevelThree = this;
  addRewardIcon();
  publishState();
}

void LevelThree::onLevelStart() { _isLevelReady = true; }

void LevelThree::onExit() {
  // Nothing of the level may keep sounding on the next screen.
  stopWater();
  stopSprayLoop();
  removeArrows();
  // Another instance may have published itself by now; its pointer must not be cleared by the one
  // that leaves.
  if (gameLevelThree.get() == this) gameLevelThree.reset();
  scriptstate::publish("LevelThree", nullptr);
  LevelBase::onExit();
}

// Opens the first tool of ToolOrder and closes the others; later ones are opened as the steps
// before them are done.
void LevelThree::InitgongjuColor() {
  // By place, not by the names' addresses: the same text may sit at two addresses.
  for (std::size_t i = 0; i < std::size(ToolOrder); ++i) setToolOpen(ToolOrder[i], i == 0);
}

// Polls until the host holds no illustration; having no host counts as the same. It unschedules
// itself before starting the slide, so the box is sent in once, from x -200 to 0 in half a second
// at its own height.
void LevelThree::UIUpdate(float) {
  LevelHost* host = LevelHost::get();
  if (host && host->chaHuaNode()) return;
  unschedule(UIUpdateKey);
  if (eng::Node* box = _toolBox.get()) {
    box->runAction(eng::MoveTo::create(BoxSlideSeconds, eng::Vec2(0, box->getPositionY())));
  }
}

// Ends the level once no tool is open. Finishing a step must therefore close its tool and open the
// next within one call, as onDropEndCallBack does for the spray and the shower; a tick falling
// between the two would find them all grey and end the level early.
void LevelThree::AddScene(float) {
  if (!_levelActive) return;
  for (const char* name : ToolOrder) {
    if (!isGrey(boxChild(name))) return;
  }
  _levelActive = false;
  unschedule(AddSceneKey);
  // Stops what runs on the level node itself, such as a still waiting interstitial; actions on its
  // children are not touched.
  stopAllActions();
  LevelBase::AddScene();
}

void LevelThree::addRewardIcon() {
  if (gameLevelThree.get() != this || !ADManager::getCacheRewardState()) return;
  addRewardBadge(boxChild(Needle), NeedleRewardSlot, BadgePosition,
                 GameData::getInstance()->_firstAidBadge);
}

// --- touches -------------------------------------------------------------------------------

eng::Node* LevelThree::toolUnder(const eng::Vec2& point) const {
  // Grey tools and the frame let the touch through. Where two open tools overlap, the earlier
  // child of the box wins.
  eng::Node* box = _toolBox.get();
  if (!box) return nullptr;
  for (eng::Node* tool : box->getChildren()) {
    if (tool->getName() == ToolFrame || isGrey(tool)) continue;
    if (GameOther::getIsClickNode(tool, point)) return tool;
  }
  return nullptr;
}

bool LevelThree::onTouchBegan(eng::Touch* touch, eng::Event*) {
  // An answer that is present settles the touch even when it is false; only an empty one lets the
  // level look for a tool.
  if (auto answer = routedTouchDown(touch)) return *answer;
  if (eng::Node* tool = toolUnder(touch->getLocation())) return pickTool(tool, touch);
  passToMenu(touch);
  return false;
}

// Returns whether the level keeps the touch. The hints are placed in the coordinates of the group
// that holds the targets, so arrowAt gets that group together with each child's position.
bool LevelThree::pickTool(eng::Node* tool, eng::Touch* touch) {
  JingYa(_boy.get());
  const std::string& name = tool->getName();
  eng::Node* items = _bodyItems.get();
  if (name == Tweezers) {
    eng::Node* inHand = boxChild(TweezersInHand);
    if (!inHand) return false;
    inHand->setVisible(true);
    tool->setVisible(false);
    // The bare tips show only while no sting is held.
    if (eng::Node* tips = inHand->getChildByName(TweezerTips)) tips->setVisible(!_heldSting);
    if (eng::Node* stings = childPath(items, {Stings})) {
      for (eng::Node* sting : stings->getChildren()) {
        arrowAt(stings, sting->getPosition() - eng::Vec2(ArrowLeft, 0));
      }
    }
    // The node in the hand is claimed, not the one that was touched, so the later steps look for
    // the name TweezersInHand.
    return claimClickTarget(inHand, touch);
  }
  if (name == Bandage) {
    if (eng::Node* bumps = childPath(items, {Bumps})) {
      for (eng::Node* child : bumps->getChildren()) {
        // The group has other children too; only those with BandageWord in their name get an
        // arrow.
        if (child->getName().find(BandageWord) == std::string::npos) continue;
        arrowAt(bumps, child->getPosition() - eng::Vec2(ArrowLeft, 0));
      }
    }
  } else if (name == Spray) {
    if (eng::Node* wounds = childPath(items, {Wounds})) {
      for (eng::Node* wound : wounds->getChildren()) {
        arrowAt(wounds, wound->getPosition() - eng::Vec2(ArrowLeft, 0));
      }
    }
  } else if (name == Shower) {
    if (eng::Node* mud = childPath(items, {Mud})) {
      for (eng::Node* spot : mud->getChildren()) {
        // Hidden spots get no arrow, so picking the shower up again points only at the mud still
        // showing.
        if (!spot->isVisible()) continue;
        const float raise = spot->getName() == RaisedMudSpot ? RaisedMudArrow : 0;
        // A spot at (100, 40) gets its arrow at (85, 40); the one named RaisedMudSpot gets it
        // RaisedMudArrow higher.
        arrowAt(mud, spot->getPosition() + eng::Vec2(-ArrowLeft, raise));
      }
    }
  } else if (name == Needle) {
    // When this returns true the touch is spent on the reward: the needle is not claimed, no hint
    // appears, and the menu gets the touch.
    if (unlockRewardTool(tool, NeedleRewardSlot)) {
      GameData::getInstance()->_isFirstAidBadge = false;
      passToMenu(touch);
      return false;
    }
    placeNeedleHint();
  }
  return claimClickTarget(tool, touch);
}

// While the copy flies home moves are refused, so the finger cannot pull it off its path or work
// the tool on the way.
bool LevelThree::acceptsMove() const {
  eng::Sprite* icon = getDropIcon();
  return !(icon && icon->getActionByTag(FlightTag));
}

void LevelThree::decodeGameEffect(eng::Touch* touch) {
  eng::Node* target = getDropTargetNode();
  if (!target || !touch) return;
  using Handler = void (*)(LevelThree&, eng::Touch*);
  struct ToolHandler {
    const char* name;
    Handler handle;
  };
  // Plain functions: the sanitizer build misreads tables of member pointers on LevelBase.
  static constexpr ToolHandler Handlers[] = {
      {TweezersInHand, [](LevelThree& l, eng::Touch* t) { l.toolsNieZi(t); }},
      {Bandage, [](LevelThree& l, eng::Touch* t) { l.toolsBingDai(t); }},
      {Spray, [](LevelThree& l, eng::Touch* t) { l.toolsXiaoYan(t); }},
      {Shower, [](LevelThree& l, eng::Touch* t) { l.toolsPenTou(t); }},
      {Needle,
       [](LevelThree& l, eng::Touch* t) {
         // The second hole is worked only after the first is shut; until then each call goes to
         // ZhenXian1.
         if (l.isHoleShut(0)) {
           l.ZhenXian2(t);
         } else {
           l.ZhenXian1(t);
         }
       }},
  };
  for (const ToolHandler& handler : Handlers) {
    if (target->getName() == handler.name) {
      handler.handle(*this, touch);
      return;
    }
  }
}

// A release ends in one of three ways: a drag without its copy finishes at once, a drag with one
// goes through onDropEnd, and tweezers pressed but never dragged are swapped back here. The other
// tools need no such swap, since pickTool leaves them visible.
void LevelThree::touchEnd(eng::Touch* touch) {
  eng::Node* target = getDropTargetNode();
  if (target && !getDropIcon()) {
    // A drag whose copy is already gone has nothing to fly; it still ends here.
    onDropEndCallBack();
  } else if (target) {
    onDropEnd(touch);
  } else if (eng::Node* clicked = getClickTargetNode();
             clicked && clicked->getName() == TweezersInHand) {
    clicked->setVisible(false);
    if (eng::Node* tweezers = boxChild(Tweezers)) tweezers->setVisible(true);
  }
  setClickTargetNode(nullptr);
}

// The shower's water and sound stop here, without waiting for the copy to reach the box.
void LevelThree::onVirtualDropEnd(eng::Touch*) {
  eng::Node* target = getDropTargetNode();
  if (_spraying && target && target->getName() == Shower) {
    stopWater();
    stopSprayLoop();
  }
}

void LevelThree::onDropEndBegin() {
  eng::Sprite* icon = getDropIcon();
  eng::Node* target = getDropTargetNode();
  // A second call during the flight would start another one and run the callback twice.
  if (!icon || icon->getActionByTag(FlightTag)) return;
  // Without a target the copy flies to where it already is, so the callback still comes after
  // FlightSeconds and clears the drag.
  eng::Vec2 home = icon->getPosition();
  if (target && target->getParent()) {
    // The target's position is in its parent's space, while the copy moves in the level's, so it
    // is converted by way of the world.
    home = convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
  }
  eng::WeakRef<LevelThree> self(this);
  eng::Action* flight = icon->runAction(
      eng::Sequence::create(eng::MoveTo::create(FlightSeconds, home), eng::CallFunc::create([self] {
                              if (LevelThree* level = self.get()) level->onDropEndCallBack();
                            })));
  // acceptsMove and the guard above recognise a running flight by this tag.
  flight->setTag(FlightTag);
}

// Puts the real tool back, clears the drag and moves the level on. Progress is checked here, not
// when the last wound or mud spot is treated, so the next tool opens only after the current one is
// back in the box.
void LevelThree::onDropEndCallBack() {
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
  std::string name;
  if (eng::Node* target = getDropTargetNode()) {
    target->setVisible(true);
    // The name is copied before the target is cleared, because the branches below still depend on
    // it.
    name = target->getName();
    setDropTargetNode(nullptr);
  }

  if (name == TweezersInHand) {
    NanGuo(_boy.get());
    if (eng::Node* inHand = boxChild(TweezersInHand)) inHand->setVisible(false);
    if (eng::Node* tweezers = boxChild(Tweezers)) tweezers->setVisible(true);
    // A sting on its way into the tray lands there; one still held goes back where it was.
    if (eng::Node* sting = _heldSting.get(); sting && !_stingLanding) sendStingHome(sting);
  } else if (name == Needle) {
    if (_zoom == Zoom::Zoomed) zoomOut();
  } else if (name == Spray) {
    if (_woundCount == TargetCount) {
      setToolOpen(Spray, false);
      setToolOpen(Shower, true);
    }
    stopSprayLoop();
  } else if (_mudCount == TargetCount) {
    setToolOpen(Shower, false);
    setToolOpen(Needle, true);
    stopWater();
    stopSprayLoop();
  }

  // Checked after each tool's return; until both holes are shut, the boy gets his NanGuo face
  // back.
  if (isHoleShut(0) && isHoleShut(1)) {
    finishMending();
  } else {
    _sprayFacePending = true;
    NanGuo(_boy.get());
  }
}

// --- faces and hints -----------------------------------------------------------------------

eng::Sprite* LevelThree::faceMouth(eng::Node*) { return _mouthNode.get(); }

eng::Sprite* LevelThree::faceEyebrows(eng::Node*) {
  // Looked up each time, as the face group may be rebuilt under the same names.
  return dynamic_cast<eng::Sprite*>(childPath(_boyRenwu.get(), {EyebrowGroup, Eyebrows}));
}

void LevelThree::onFaceSet(eng::Node*) { BiaoqingAction(_mouthNode.get()); }

// The mouth goes to 0.6, then 1.1, then 1.0 of its size in half a second. These scales are
// absolute, so a bounce that starts from a half-finished one still ends at 1.0.
void LevelThree::BiaoqingAction(eng::Sprite* mouth) {
  if (!mouth) return;
  // A new face cuts the last bounce short, so the mouth always settles at its own size.
  mouth->stopActionByTag(FaceBounceTag);
  eng::Action* bounce = mouth->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, FaceLow),
                                                               eng::ScaleTo::create(0.2f, FaceHigh),
                                                               eng::ScaleTo::create(0.1f, 1.0f)));
  bounce->setTag(FaceBounceTag);
}

// Takes a point in the space of the given node. Without the boy's layout or that node no hint is
// shown.
void LevelThree::arrowAt(eng::Node* space, eng::Vec2 point) {
  eng::Node* role = _roleNode.get();
  if (!role || !space) return;
  // The hint goes on the boy's layout at the point's place on screen, whatever the scales of
  // the nodes between.
  const eng::Vec2 onRole = role->convertToNodeSpace(space->convertToWorldSpace(point));
  LevelHost* host = LevelHost::get();
  eng::Node* background = host ? host->backgroundLayer() : nullptr;
  eng::Vec2 hint = background ? background->convertToNodeSpace(onRole) : onRole;
  GameOther::arrowGuide(role, hint, role, background);
}

void LevelThree::removeArrows() { GameOther::removeArrowGuide(_roleNode.get()); }

// --- script state --------------------------------------------------------------------------

void LevelThree::publishState() {
  // The function captures nothing and looks the level up on each call, so a reader gets the
  // current values and never a pointer to a level that has gone.
  scriptstate::publish("LevelThree", [] {
    LevelThree* level = gameLevelThree.get();
    if (!level) return scriptstate::Json();
    scriptstate::Json state;
    std::string open;
    for (const char* name : ToolOrder) {
      // If several tools are open, the last one in ToolOrder is reported; with none open the text
      // stays empty.
      if (eng::Node* tool = level->boxChild(name); tool && !isGrey(tool)) open = name;
    }
    state["openTool"] = open;
    eng::Node* stings = childPath(level->_bodyItems.get(), {Stings});
    // A missing group reads as 0, just like one whose stings are all out.
    state["stingsLeft"] = stings ? int(stings->getChildrenCount()) : 0;
    eng::Node* held = level->_heldSting.get();
    state["heldSting"] = held ? scriptstate::Json(held->getName()) : scriptstate::Json();
    eng::Node* tray = level->_tray.get();
    state["trayShown"] = tray && tray->isVisible();
    state["bandages"] = level->_bandageCount;
    state["wounds"] = level->_woundCount;
    state["mud"] = level->_mudCount;
    state["spraying"] = level->_spraying;
    state["zoomedIn"] = level->_zoomedIn;
    state["stitches"] = {level->_stitchesDone[0], level->_stitchesDone[1]};
    state["stitchStarted"] = {level->_stitchStarted[0], level->_stitchStarted[1],
                              level->_stitchStarted[2], level->_stitchStarted[3]};
    state["levelActive"] = level->_levelActive;
    return state;
  });
}
