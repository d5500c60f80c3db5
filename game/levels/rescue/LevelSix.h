// The rabbit in the woods (house 9): a rabbit caught in a trap is freed with the pliers, its
// broken leg found under the X-ray plate and splinted, its two red eyes healed with drops, seven
// burrs brushed out of its fur, and it is fed from the food panel. Six tools in a fixed chain:
// a tool in the tool box is open while white and closed while grey. When every tool is grey and
// the food panel has been closed again, a star burst and the way back to the map.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Sprite.h"
#include "game/core/Houses.h"
#include "game/framework/LevelBase.h"

class LevelSix : public LevelBase {
 public:
  static LevelSix* create();

  // Leaving the stage unpublishes the level and silences the brush.
  void onExit() override;

  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override;

  void onVirtualDropEnd(eng::Touch* touch) override;
  // The icon flies to its tool and the level's own callback decides what the tool does next.
  void onDropEndBegin() override;
  void onDropEndCallBack();

  // Greys every tool but the pliers.
  void InitgongjuColor();
  // Every 1 s until the illustration is closed, then the tool box slides in.
  void UIUpdate(float dt);
  // Every 1 s: every tool grey and the food panel closed ends the level.
  void AddScene(float dt);

  // The rabbit's faces, on its mouth: hurting, happy, surprised, normal.
  void NanGuo(eng::Node* mouth);
  void GaoXing(eng::Node* mouth);
  void JingYa(eng::Node* mouth);
  void MouthZhengChang(eng::Node* mouth);
  // The mouth dips, grows a little past its size and settles.
  void BiaoqingAction(eng::Node* mouth);

  // Pliers (qian zi), X-ray plate (x guang pian), splint (bang tui): each on a move of its drag.
  void toolsQianZi(eng::Touch* touch);
  void toolsXGuangPian(eng::Touch* touch);
  void toolsBangTui(eng::Touch* touch);
  // Eye drops (yan yao shui), brush (mao shua), food: each on a move of its drag.
  void toolsYanYaoShui(eng::Touch* touch);
  void toolsMaoShua(eng::Touch* touch);
  void toolsFood(eng::Touch* touch);
  // chi dong xi (eating): the mouth takes the food and chews; the second opens it for a bite.
  void ChiDongXi(eng::Node* mouth);
  void ChiDongXi2(eng::Node* mouth);
  // The "getfree.png" badges on the broccoli and the potato while a reward video is ready.
  void addRewardIcon();

  eng::Node* getRoleNode() const { return _roleNode.get(); }
  eng::Node* getToolBoxNode() const { return _toolBoxNode.get(); }
  eng::Node* getFoodPanelNode() const { return _foodPanelNode.get(); }
  eng::Node* getTrayNode() const { return _trayNode.get(); }
  eng::ClippingRectangleNode* getXrayWindow() const { return _xrayWindow.get(); }
  bool isPliersFree() const { return _pliersFree; }
  bool isBottleReady() const { return _bottleReady; }
  int getEyeSide() const { return _eyeSide; }
  int getDropCount() const { return _dropCount; }
  int getEyesHealed() const { return _eyesHealed; }
  int getBurrCount() const { return _burrCount; }
  bool isFeedingDone() const { return _feedingDone; }
  bool isPanelIdle() const { return _panelIdle; }
  const eng::Vec2& getToolBoxHome() const { return _toolBoxHome; }

  // This level while it is on stage.
  static inline eng::WeakRef<LevelSix> gameLevelSix;

  static constexpr int HouseIndex = House::Rabbit;
  static constexpr int BurrTotal = 7;
  static constexpr int DropsPerEye = 3;
  // Reward slots of the broccoli and the potato.
  static constexpr int BroccoliSlot = 3;
  static constexpr int PotatoSlot = 4;
  static constexpr eng::Size XrayRectSize{160.0f, 188.0f};
  static constexpr float ToolBoxAwayX = 10.0f;

 protected:
  LevelSix();

  void onRun() override;
  void decodeGameEffect(eng::Touch* touch) override;
  void touchEnd(eng::Touch* touch) override;
  eng::Node* winkCharacter() override;

 private:
  // Nodes by name inside the four layouts.
  eng::Node* roleChild(const char* name) const;
  eng::Node* bodyChild(const char* name) const;
  eng::Node* toolBoxChild(const char* name) const;
  eng::Node* panelChild(const char* name) const;
  eng::Node* trayChild(const char* name) const;

  // The level's own tool under a touch: the splint, the food panel, the plate, the tool box.
  bool touchSplint(eng::Touch* touch);
  bool touchFoodPanel(eng::Touch* touch);
  bool touchPlate(eng::Touch* touch);
  bool touchToolBox(eng::Touch* touch);
  void pickTool(eng::Node* tool, eng::Touch* touch);

  // The X-ray starts: plate in, tool box out, the window over the bones.
  void startXray();
  void addXrayWindow();
  // The window's clip follows the plate.
  void clipXrayWindow();
  bool plateIdle(eng::Node* plate) const;
  void xrayFound(eng::Node* plate, eng::Node* spot);
  void pliersCaught();
  void pliersDone();

  void pickBottle(eng::Node* button);
  void squeezeBottle();
  void dropLanded(int side);
  void eyeHealed();
  void pickBrush(eng::Node* button);
  void openFoodPanel();
  void closeFoodPanel();
  // Slides the panel across to its mirrored place; `arrived` runs once it is there.
  void slideFoodPanel(eng::Node* panel, void (*arrived)(LevelSix& level));
  void pickFood(eng::Node* food, eng::Touch* touch);

  void setToolOpen(const char* name, bool open);
  bool isToolOpen(eng::Node* tool) const;
  void slideToolBox(float x);
  void setKeepEyeClosed(bool keep);
  void showClosedEye(bool shown);
  void removeArrow();
  void arrowAt(eng::Node* target);
  void shakeEyebrows();
  void publishState();

  eng::WeakRef<eng::Node> _roleNode, _toolBoxNode, _foodPanelNode, _trayNode;
  eng::WeakRef<eng::ClippingRectangleNode> _xrayWindow;
  eng::Rect _xrayRect;
  eng::Vec2 _toolBoxHome;
  eng::Vec2 _panelHome;
  eng::WeakRef<eng::Sprite> _mouthNode, _eyebrowsNode, _closedEye;
  eng::Vec2 _eyebrowsHome;
  bool _pliersFree = true;
  bool _pliersSequence = true;
  // The X-ray button was tapped: further taps change nothing.
  bool _xrayStarted = false;

  eng::WeakRef<eng::Sprite> _bottle;
  bool _bottleReady = false;
  int _eyeSide = 0;
  int _dropCount = 0;
  int _eyeOpacity = 0;
  int _eyesHealed = 0;
  eng::Vec2 _dropStart1, _dropStart2;
  int _burrCount = 0;
  bool _brushHintPending = true;
  bool _foodReady = true;
  bool _carrotReady = true;
  bool _panelIdle = true;
  bool _feedingDone = false;
};
