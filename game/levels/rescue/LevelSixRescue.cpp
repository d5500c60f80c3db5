// The rescue: the pliers open the trap, the X-ray plate finds the broken bone, the splint goes
// on the leg.
#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/rescue/LevelSix.h"
#include "game/levels/rescue/LevelSixNames.h"

using namespace levelsix;

namespace {

constexpr int TrapSide = 80;
// Where the hidden pliers icon waits while the pliers in the tray work, and where it flies
// home to afterwards (design points, times the small scale).
constexpr eng::Vec2 PliersAtTrap{389.9f, 120.79f};
constexpr eng::Vec2 PliersHome{99.0f, 697.0f};
// The last picture comes in at 1.6 s and turns twice at 0.2 s each, so the turning ends at 2.0 s.
// The closing stage at 2.4 s therefore leaves a pause of 0.4 s; a later or longer step must still
// fit inside this time.
constexpr float PliersWorkSeconds = 2.4f;
constexpr float PliersFlySeconds = 0.5f;
constexpr eng::Vec2 TrapAway{1000.0f, 0.0f};
// Added to the trap's scale after each turn. Three pictures with two turns each make six
// additions, so the trap ends 0.03 larger.
constexpr float TrapGrowth = 0.005f;
// The three pictures of the working pliers, by the time each comes in.
struct PliersStep {
  const char* shown;
  // Picture taken off as this one comes in, together with a sound; null for the first step, which
  // replaces nothing.
  const char* hidden;
  // Seconds after the catch, counted separately for each picture rather than from the end of the
  // previous step.
  float at;
  bool soundEachTurn;
};
constexpr PliersStep PliersSteps[] = {
    {"qianzi3", nullptr, 0.0f, true},
    {"qianzi2", "qianzi3", 0.8f, false},
    {"qianzi1", "qianzi2", 1.6f, false},
};
constexpr float TurnSeconds = 0.2f;
constexpr float TurnDegrees[] = {15.0f, -15.0f};
constexpr const char* PliersKey = "pliersWork";

constexpr float PlateSlideSeconds = 0.5f;
constexpr float PlateFromRight = 768.0f;
constexpr int BonesZ = 1;
constexpr int RedSpotTag = 100;
constexpr const char* RedSpotName = "hongdian_zawu_guanka6";
constexpr int RedSpotSide = 20;
constexpr eng::Vec2 BonesAt{384.0f, 512.0f};
constexpr eng::Vec2 RedSpotAt{369.5f, 182.5f};
// The white bones the plate shows, in the rabbit layout's points: the broken leg in two pieces
// on either side of the red spot, the back, the hip and the skull.
struct BoneShape {
  eng::Vec2 at;
  float rotation;
  eng::Vec2 scale;
};
constexpr BoneShape BoneShapes[] = {
    {{318.0f, 178.0f}, 0.0f, {0.6f, 1.0f}}, {{425.0f, 184.0f}, 0.0f, {0.8f, 1.0f}},
    {{560.0f, 280.0f}, -70.0f, {1.4f, 1.2f}}, {{620.0f, 170.0f}, 0.0f, {1.0f, 1.3f}},
    {{520.0f, 190.0f}, 30.0f, {0.8f, 1.0f}}, {{560.0f, 510.0f}, 90.0f, {0.9f, 4.0f}},
};
// Five pulses of 0.2 s up and 0.2 s down take 2.0 s, the same as FilmWaitSeconds, so the spot
// stops beating just as its window is removed. Change the two together.
constexpr int SpotPulses = 5;
constexpr float SpotPulseSeconds = 0.2f;
constexpr float SpotPulseScale = 1.1f;
constexpr float FilmWaitSeconds = 2.0f;
constexpr eng::Vec2 FilmAway{768.0f, 0.0f};
constexpr float FilmAwaySeconds = 0.2f;
constexpr float TraySlideSeconds = 0.5f;
constexpr eng::Vec2 TrayAway{-1000.0f, 0.0f};

constexpr float SplintWaitSeconds = 3.0f;
constexpr eng::Vec2 SplintSlide{500.0f, 0.0f};
constexpr float SplintSlideSeconds = 0.5f;

// A node's position is given in its parent's space, so the parent does the conversion; without a
// parent the position is taken as it is.
eng::Vec2 worldOf(eng::Node* node) {
  eng::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// Runs on each drag move of the pliers. The test point is the lower end of the distance between
// the icon's anchor and its top, measured down from the finger: an icon 200 high with its anchor
// at 0.5 and scale 1 is tested 100 below the touch.
void LevelSix::toolsQianZi(eng::Touch* touch) {
  // One catch: the trap keeps the pliers' grip however many moves pass over it.
  if (!_pliersFree || !touch) return;
  eng::Sprite* icon = getDropIcon();
  if (!icon) return;
  const float drop = icon->getContentSize().height * (1.0f - icon->getAnchorPoint().y) * icon->getScaleY();
  const eng::Vec2 grip = touch->getLocation() - eng::Vec2(0.0f, drop);
  if (!GameOther::getIsClickRectNode(bodyChild(Trap), grip, TrapSide, false)) return;
  pliersCaught();
}

// Plays the catch in two stages. Each working picture in the tray runs its own timed sequence side
// by side with the others, and a scheduled call then sends the trap away and the icon home before
// pliersDone opens the next tool.
void LevelSix::pliersCaught() {
  _pliersFree = false;
  GaoXing(_mouthNode.get());
  showClosedEye(false);
  removeArrow();
  const float small = GameOther::getWindowSmallScale();
  if (eng::Sprite* icon = getDropIcon()) {
    // Hiding the icon is also a signal: onDropEndBegin sees the pliers dragged with an invisible
    // icon and leaves it alone, so lifting the finger does not start a second flight home.
    icon->setVisible(false);
    icon->setPosition(PliersAtTrap * small);
  }
  GameSoundManager::getInstance()->playEffect(TouchSound);

  eng::Node* working = trayChild(WorkingPliers);
  eng::WeakRef<eng::Node> trap(bodyChild(Trap));
  for (const PliersStep& step : PliersSteps) {
    eng::Node* shown = childOf(working, step.shown);
    // Each picture carries its own delay, so a missing one is skipped without shifting the others.
    if (!shown) continue;
    std::vector<eng::FiniteTimeAction*> turns{eng::DelayTime::create(step.at)};
    if (step.hidden) {
      eng::WeakRef<eng::Node> hidden(childOf(working, step.hidden));
      turns.push_back(eng::CallFunc::create([hidden] {
        if (eng::Node* node = hidden.get()) node->setVisible(false);
        GameSoundManager::getInstance()->playEffect(PliersSound);
      }));
    }
    turns.push_back(eng::Show::create());
    for (float degrees : TurnDegrees) {
      turns.push_back(eng::RotateTo::create(TurnSeconds, degrees));
      const bool sound = step.soundEachTurn;
      turns.push_back(eng::CallFunc::create([trap, sound] {
        // The same value goes to both axes, read from the horizontal scale.
        if (eng::Node* node = trap.get()) node->setScale(node->getScaleX() + TrapGrowth);
        if (sound) GameSoundManager::getInstance()->playEffect(PliersSound);
      }));
    }
    // Clears leftover actions first, since an older turn would fight the new one over the
    // rotation.
    shown->stopAllActions();
    shown->runAction(eng::Sequence::create(turns));
  }

  // The flag is spent before scheduling, so a further call would replay the pictures at most and
  // not queue a second ending.
  if (!_pliersSequence) return;
  _pliersSequence = false;
  scheduleOnce(
      [this](float) {
        const float scale = GameOther::getWindowSmallScale();
        if (eng::Node* last = childOf(trayChild(WorkingPliers), "qianzi1")) last->setVisible(false);
        // The trap leaves in the same 0.5 s that the icon takes to fly home, so both movements end
        // together.
        if (eng::Node* trapNode = bodyChild(Trap)) trapNode->runAction(eng::MoveBy::create(PliersFlySeconds, TrapAway));
        eng::Sprite* icon = getDropIcon();
        // With no icon there is no flight to wait for, so the level moves on at once instead of
        // waiting for a callback that would not come.
        if (!icon) return pliersDone();
        icon->setVisible(true);
        icon->runAction(eng::Sequence::create(eng::MoveTo::create(PliersFlySeconds, PliersHome * scale),
                                              eng::CallFunc::create([this] {
                                                if (eng::Sprite* flying = getDropIcon()) flying->removeFromParent();
                                                setDropIcon(nullptr);
                                                pliersDone();
                                              })));
      },
      PliersWorkSeconds, PliersKey);
}

// Closes the pliers and opens the X-ray, then drops every trace of the drag. It may be reached
// with or without an icon, so it checks for one again even though the flight's callback has
// already removed it.
void LevelSix::pliersDone() {
  if (eng::Node* button = toolBoxChild(PliersButton)) button->setVisible(true);
  setToolOpen(PliersButton, false);
  setToolOpen(XrayButton, true);
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
  // Without a drop target, later moves are no longer passed to decodeGameEffect.
  setDropTargetNode(nullptr);
  // A finger still down after the catch has nothing left to carry.
  setClickTargetNode(nullptr);
  setKeepEyeClosed(true);
  NanGuo(_mouthNode.get());
  showClosedEye(true);
}

// Slides the plate in from the right and builds the clipped window of bones that follows it. From
// here the plate is driven by touchPlate and toolsXGuangPian until the red spot is found.
void LevelSix::startXray() {
  // One X-ray: a second tap on the white button would make a window that nothing removes.
  if (_xrayStarted) return;
  eng::Node* plate = bodyChild(Plate);
  if (!plate) return;
  // Set only once the plate is known to exist, so a tap that finds none does not use up the single
  // X-ray.
  _xrayStarted = true;
  JingYa(_mouthNode.get());
  showClosedEye(false);
  const eng::Vec2 home = plate->getPosition();
  // The rectangle is stored by its corner, so half the size is taken off the plate's centre: a 200
  // by 100 window around (300, 400) would start at (200, 350).
  _xrayRect = eng::Rect(home.x - XrayRectSize.width / 2, home.y - XrayRectSize.height / 2,
                        XrayRectSize.width, XrayRectSize.height);
  if (eng::Node* bones = bodyChild(Bones)) bones->getParent()->reorderChild(bones, BonesZ);
  plate->setVisible(true);
  // Home was read before this jump; reading it afterwards would make the plate slide to the wrong
  // place.
  plate->setPosition(home + eng::Vec2(PlateFromRight, 0.0f));
  plate->stopAllActions();
  eng::WeakRef<LevelSix> self(this);
  // The tool box moves away only after the plate has settled. EaseBackOut runs a little past home
  // and returns, and plateIdle stays false until the callback is through.
  plate->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(PlateSlideSeconds, home)),
                                         eng::CallFunc::create([self] {
                                           if (LevelSix* level = self.get()) level->slideToolBox(ToolBoxAwayX);
                                         })));
  // Made at the tap, so every move of the plate from now on has a window to clip.
  addXrayWindow();
}

// Builds the bones and the red spot inside a clipping node on the rabbit. Everything is placed
// once in the rabbit's points, and later only the clipping rectangle moves. Does nothing without a
// rabbit or when a window already exists.
void LevelSix::addXrayWindow() {
  eng::Node* rabbit = _roleNode.get();
  if (!rabbit || _xrayWindow) return;
  eng::ClippingRectangleNode* window = eng::ClippingRectangleNode::create(_xrayRect);
  eng::Sprite* bones = eng::Sprite::create(BonesPicture);
  bones->setPosition(BonesAt);
  window->addChild(bones);
  for (const BoneShape& shape : BoneShapes) {
    eng::Sprite* bone = eng::Sprite::create(BonePicture);
    // Shapes are listed in the window's points but become children of the bones picture, so each
    // goes through world space into that picture's own space. The window needs no parent yet,
    // because both conversions pass through it and anything above would cancel out.
    bone->setPosition(bones->convertToNodeSpace(window->convertToWorldSpace(shape.at)));
    bone->setRotation(shape.rotation);
    bone->setScale(shape.scale.x, shape.scale.y);
    bones->addChild(bone);
  }
  eng::Sprite* spot = eng::Sprite::create(RedSpotPicture);
  spot->setName(RedSpotName);
  spot->setPosition(RedSpotAt);
  // Added to the window itself, not to the bones picture, because toolsXGuangPian looks for the
  // tag among the window's direct children.
  window->addChild(spot, 0, RedSpotTag);
  rabbit->addChild(window);
  _xrayWindow = window;
}

// Centres the clipping rectangle on the plate. The window node stays at its default position, so
// points in its parent's space also serve as its own, and the bones keep still while the opening
// passes over them. Moving the node would break both.
void LevelSix::clipXrayWindow() {
  eng::ClippingRectangleNode* window = _xrayWindow.get();
  eng::Node* plate = bodyChild(Plate);
  if (!window || !plate || !window->getParent()) return;
  const eng::Vec2 at = window->getParent()->convertToNodeSpace(worldOf(plate));
  _xrayRect.origin = eng::Vec2(at.x - XrayRectSize.width / 2, at.y - XrayRectSize.height / 2);
  window->setClippingRegion(_xrayRect);
}

// The slide-in is an action on the plate, so a plate with no running action has arrived and may
// find the spot.
bool LevelSix::plateIdle(eng::Node* plate) const { return plate->getNumberOfRunningActions() == 0; }

void LevelSix::toolsXGuangPian(eng::Touch* touch) {
  eng::Node* plate = getDropTargetNode();
  if (!plate || !touch || !(plate->isVisible() || plateIdle(plate))) return;
  plate->setPosition(plate->getParent()->convertToNodeSpace(touch->getLocation()));
  clipXrayWindow();
  // Still sliding in: the plate goes with the finger but finds nothing yet.
  if (!plateIdle(plate)) return;
  eng::ClippingRectangleNode* window = _xrayWindow.get();
  eng::Node* spot = window ? window->getChildByTag(RedSpotTag) : nullptr;
  if (!GameOther::getIsClickRectNode(spot, touch->getLocation(), RedSpotSide, false)) return;
  xrayFound(plate, spot);
}

// Ends the search and hands over to the film in the tray layout, which takes the plate's place on
// screen. The film's sequence then clears the window and brings in the tray with the splint.
void LevelSix::xrayFound(eng::Node* plate, eng::Node* spot) {
  GameSoundManager::getInstance()->playEffect(TouchSound);
  // Kept as a world point because the plate, the film and the later particle effect each need it
  // in a different space, and the spot itself goes away with the window.
  const eng::Vec2 spotWorld = worldOf(spot);
  plate->setPosition(plate->getParent()->convertToNodeSpace(spotWorld));
  // Recentres the opening after the snap, since the window stays up for the two seconds after the
  // plate has gone.
  clipXrayWindow();
  plate->setVisible(true);
  eng::Node* film = trayChild(Film);
  if (film) {
    film->setPosition(film->getParent()->convertToNodeSpace(spotWorld));
    film->setVisible(true);
  }
  // The drag is ended while the plate is still in the scene; only then is the plate removed and
  // the click target cleared.
  onEndCallBackManural();
  plate->removeFromParent();
  setClickTargetNode(nullptr);

  spot->runAction(eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(SpotPulseSeconds, SpotPulseScale),
                                                            eng::ScaleTo::create(SpotPulseSeconds, 1.0f)),
                                      SpotPulses));
  // The remaining steps are actions of the film, so without it there is nothing to run them on.
  if (!film) return;
  eng::WeakRef<LevelSix> self(this);
  film->stopAllActions();
  film->runAction(eng::Sequence::create(
      eng::DelayTime::create(FilmWaitSeconds), eng::CallFunc::create([self, spotWorld] {
        LevelSix* level = self.get();
        if (!level) return;
        level->circleParticleEffect(level, level->convertToNodeSpace(spotWorld), GameOther::getWindowSmallScale());
        if (eng::Node* window = level->_xrayWindow.get()) window->removeFromParent();
        level->_xrayWindow.reset();
      }),
      // Past the design's right edge is still on screen in a wide window.
      eng::MoveBy::create(FilmAwaySeconds, FilmAway), eng::Hide::create(), eng::CallFunc::create([self] {
        LevelSix* level = self.get();
        eng::Node* tray = level ? level->trayChild(Tray) : nullptr;
        // Brings the tray to the zero point of its parent, where touchSplint can pick the splint
        // up; toolsBangTui later sends it off to x -1000.
        if (tray) tray->runAction(eng::MoveTo::create(TraySlideSeconds, eng::Vec2()));
      })));
}

// Runs on each drag move of the splint and acts on the first one that reaches the leg. It fits the
// splint, sends the tray off and, after the slide, brings the tool box back with the eye drops
// open.
void LevelSix::toolsBangTui(eng::Touch* touch) {
  eng::Node* splint = getDropTargetNode();
  if (!splint || !touch) return;
  // The hit area follows the splint's unscaled picture width, cut to whole points: 150.7 gives
  // 150.
  const int side = int(splint->getContentSize().width);
  if (!GameOther::getIsClickRectNode(bodyChild(Leg), touch->getLocation(), side, false)) return;
  GameSoundManager::getInstance()->playEffect(TouchSound);
  GaoXing(_mouthNode.get());
  showClosedEye(false);
  removeArrow();
  eng::Node* fitted = bodyChild(FittedSplint);
  if (fitted) fitted->setVisible(true);
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
  if (eng::Node* tray = trayChild(Tray)) tray->runAction(eng::MoveTo::create(TraySlideSeconds, TrayAway));
  showClosedEye(true);
  setKeepEyeClosed(true);
  // Opened right away, though the tool box that startXray sent off returns only at the end of the
  // slide.
  setToolOpen(DropsButton, true);
  // With both targets cleared, further moves of the same finger stop in onTouchMoved, so the
  // splint is fitted once per drag.
  setDropTargetNode(nullptr);
  setClickTargetNode(nullptr);
  if (!fitted) return;
  // The fitting picture slides off the leg and the fitted splint, 500 points to its left,
  // slides onto it.
  eng::WeakRef<LevelSix> self(this);
  // Shown only as it slides: left of the leg it would stand beside the design in a wide window.
  eng::WeakRef<eng::Node> done(childOf(fitted, DoneSplint));
  // Timeline: the finished splint appears at 3.0 s, the slide ends at 3.5 s, and only then does
  // the face change and the tool box come back.
  fitted->runAction(eng::Sequence::create(eng::DelayTime::create(SplintWaitSeconds), eng::CallFunc::create([done] {
                                            if (eng::Node* node = done.get()) node->setVisible(true);
                                          }),
                                          eng::MoveBy::create(SplintSlideSeconds, SplintSlide),
                                          eng::CallFunc::create([self] {
                                            LevelSix* level = self.get();
                                            if (!level) return;
                                            // The fitting picture has left the leg; in a wide
                                            // window it would still show beside the design.
                                            if (eng::Node* fitting = childOf(level->bodyChild(FittedSplint), FittingSplint)) {
                                              fitting->setVisible(false);
                                            }
                                            level->NanGuo(level->_mouthNode.get());
                                            level->setToolOpen(XrayButton, false);
                                            level->slideToolBox(level->_toolBoxHome.x);
                                          })));
}
