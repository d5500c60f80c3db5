// The first-aid level (house 6): bees have stung the boy. A tool box slides in with five tools
// used strictly one after the other: the tweezers (niezi) pull three stings into a tray, the
// bandage (bingdai) covers three bumps, the anti-inflammatory spray (xiaoyanpenji) heals three
// wounds, the water spray (pentou) washes three mud spots off, and the needle and thread
// (zhenxian) mend the two holes in his clothes. Only the tool that is due is in colour; when all
// five are grey the level ends with fireworks and goes back to the map.
#pragma once

#include <array>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Touch.h"
#include "game/core/Houses.h"
#include "game/framework/LevelBase.h"

namespace eng {
class Sprite;
}

class LevelThree : public LevelBase {
 public:
  static constexpr int HouseIndex = House::FirstAid;
  static constexpr int TargetCount = 3;
  static constexpr int HoleCount = 2;
  static constexpr int StitchCount = 4;

  static LevelThree* create();

  // Set while the level is on stage.
  static inline eng::WeakRef<LevelThree> gameLevelThree;

  // The five tools in the order they are due, and the completion test over them.
  static constexpr const char* ToolOrder[] = {"niezi", "bingdai", "xiaoyanpenji", "pentou",
                                              "zhenxian"};
  // Every tool grey except the tweezers.
  void InitgongjuColor();
  // Every 1.0 s until the illustration is gone: then the box slides in.
  void UIUpdate(float dt);
  // Every 1.0 s: all five tools grey ends the level, once.
  void AddScene(float dt);
  using LevelBase::AddScene;
  // The needle's "getfree.png" badge while a reward video is ready and the needle is locked.
  void addRewardIcon();

  // The live test of each tool on every move of its drag, by the dragged tool's name.
  void decodeGameEffect(eng::Touch* touch) override;
  // tools (one tool's handler): niezi tweezers, bingdai bandage, xiaoyan anti-inflammatory
  // spray, pentou water spray head.
  void toolsNieZi(eng::Touch* touch);
  void toolsBingDai(eng::Touch* touch);
  void toolsXiaoYan(eng::Touch* touch);
  void toolsPenTou(eng::Touch* touch);
  // zhenxian (needle and thread) over the first hole, and over the second once the first is shut.
  void ZhenXian1(eng::Touch* touch);
  void ZhenXian2(eng::Touch* touch);

  // A release always sends the tool home; a tapped (not lifted) tweezers go back in the box.
  void touchEnd(eng::Touch* touch) override;
  // Letting go of the water spray stops the water.
  void onVirtualDropEnd(eng::Touch* touch) override;
  // The icon flies home once (a second call while it flies changes nothing), then
  // onDropEndCallBack.
  void onDropEndBegin() override;
  // The tool is back in the box: what its return means for the boy and the next tool.
  void onDropEndCallBack();
  // panzi (tray): the tray slides back off the right edge.
  void panziMoveout();

  // BiaoqingAction (expression action): the mouth bounces after a new face.
  void BiaoqingAction(eng::Sprite* mouth);

  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onExit() override;

  // What the screen shows and counts, for the tests and the play scripts.
  eng::Node* getRoleNode() const { return _roleNode.get(); }
  eng::Node* getToolBox() const { return _toolBox.get(); }
  eng::Node* getTool(const std::string& name) const;
  eng::Node* getTray() const { return _tray.get(); }
  eng::Node* getBoy() const { return _boy.get(); }
  eng::Node* getBoyRenwu() const { return _boyRenwu.get(); }
  eng::Node* getBodyItems() const { return _bodyItems.get(); }
  eng::Node* getHeldSting() const { return _heldSting.get(); }
  eng::ParticleSystem* getWaterSpray() const { return _waterSpray.get(); }
  eng::Sprite* getMouth() const;
  int getBandageCount() const { return _bandageCount; }
  int getWoundCount() const { return _woundCount; }
  int getMudCount() const { return _mudCount; }
  bool isSpraying() const { return _spraying; }
  bool isZoomedIn() const { return _zoomedIn; }
  bool isLevelActive() const { return _levelActive; }
  // Stitches finished on a hole (0..4); 4 is a shut hole.
  int getStitchesDone(int hole) const { return _stitchesDone[hole]; }
  static bool isGrey(const eng::Node* tool);

 protected:
  LevelThree();
  void onRun() override;
  void onLevelStart() override;
  // A tool flying home takes no moves: it applies nothing on its way.
  bool acceptsMove() const override;
  eng::Sprite* faceMouth(eng::Node* character) override;
  eng::Sprite* faceEyebrows(eng::Node* character) override;
  void onFaceSet(eng::Node* character) override;

 private:
  // Touch down on a tool in colour: the surprised face, the tool's own preparation and its hint.
  bool pickTool(eng::Node* tool, eng::Touch* touch);
  // The first tool in colour under the touch, in the box's child order.
  eng::Node* toolUnder(const eng::Vec2& point) const;
  eng::Node* boxChild(const char* name) const;
  void setToolOpen(const char* name, bool open);
  // The arrow hint at a point of `space`, shown over the boy.
  void arrowAt(eng::Node* space, eng::Vec2 point);
  void removeArrows();
  void publishState();

  // Tweezers and tray (LevelThreeStings.cpp).
  void pullSting(eng::Node* sting, eng::Sprite* icon);
  void dropStingInTray(eng::Node* sting);
  void landSting(eng::Node* sting);
  void sendStingHome(eng::Node* sting);
  // The one timer that sends the tray away; a new pull cancels it.
  void scheduleTrayLeave(float delay);
  void cancelTrayLeave();
  void checkStingsDone();

  // Bumps, wounds and mud (LevelThreeCare.cpp).
  void bandageBump(eng::Node* bump, int index);
  void returnBandage(eng::Node* bump, eng::Node* bandage);
  // One step of a fade: 255 -> 125 -> 75 -> 0, the last calling `finished`; nothing while a
  // step runs.
  void fadeStep(eng::Node* target, void (*finished)(LevelThree&, eng::Node*));
  void woundHealed(eng::Node* wound);
  void mudWashed(eng::Node* spot);
  void stopWater();
  void stopSprayLoop();

  // Needle and holes (LevelThreeStitch.cpp).
  void stitchHole(int hole, eng::Touch* touch);
  // The first stitch of a hole whose guide still shows after all earlier ones went, 1..4, or 0.
  int availableStitch(int hole) const;
  eng::Node* holeNode(int hole) const;
  eng::Node* holePicture(int hole) const;
  bool isHoleShut(int hole) const { return _stitchesDone[hole] == StitchCount; }
  // The picture of a hole that no stitch has touched yet (width scale 1).
  bool isHoleUntouched(int hole) const { return _stitchesStarted[hole] == 0; }
  void zoomIn(int hole);
  void zoomOut();
  void poseNeedle(eng::Sprite* icon, int hole, int stitch) const;
  // The needle's copy while a finger drags it (not on its way home), or null.
  eng::Sprite* heldNeedle() const;
  eng::Vec2 stitchTestPoint(int hole, int stitch, const eng::Vec2& touch, eng::Sprite* icon) const;
  void stitchDone(int hole, int stitch);
  // Both holes shut: the needle is put away for good and the boy is happy.
  void finishMending();
  void placeNeedleHint();

  eng::WeakRef<eng::Node> _roleNode;
  eng::WeakRef<eng::Node> _toolBoxNode;
  eng::WeakRef<eng::Node> _toolBox;
  eng::WeakRef<eng::Node> _trayLayer;
  eng::WeakRef<eng::Node> _tray;
  eng::WeakRef<eng::Node> _boy;
  eng::WeakRef<eng::Node> _boyRenwu;
  eng::WeakRef<eng::Node> _bodyItems;
  eng::WeakRef<eng::Sprite> _mouthNode;
  eng::WeakRef<eng::Node> _heldSting;
  eng::WeakRef<eng::ParticleSystem> _waterSpray;
  eng::Vec2 _trayHome;
  // The held sting is flying into the tray: it takes no second hit and follows no finger.
  bool _stingLanding = false;
  int _bandageCount = 0;
  int _woundCount = 0;
  int _mudCount = 0;
  bool _sprayFacePending = true;
  bool _spraying = false;
  bool _levelActive = true;

  // The boy's zoom: at rest (scale 1), growing, zoomed (scale 2), shrinking.
  enum class Zoom { Rest, Growing, Zoomed, Shrinking };
  Zoom _zoom = Zoom::Rest;
  bool _zoomedIn = false;
  std::array<bool, StitchCount> _stitchStarted{};
  // Narrowings begun and ended per hole: a stitch may finish only when both equal its number
  // minus one, which is the hole's width scale compared by steps instead of by float.
  std::array<int, HoleCount> _stitchesStarted{};
  std::array<int, HoleCount> _stitchesDone{};
};
