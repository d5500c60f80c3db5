// The fire rescue (house 7): the teacher is caught in a fire and the child rescues her with five
// tools taken from the tool box (gongjukuang), strictly in turn: the extinguisher (miehuoqi) puts
// out two fires, the oxygen mask (yangqizhao) goes on her face, a towel (maojin) wipes six dust
// spots (huichen), a syringe (zhentong) treats four blisters (shuipao), and a mended dress
// replaces her torn one. A tool not yet due, or used, is grey in the box.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "game/core/Houses.h"
#include "game/core/ToolColours.h"
#include "game/framework/LevelBase.h"

namespace eng {
class Sprite;
}

class LevelFour : public LevelBase {
 public:
  static constexpr int HouseIndex = House::FireRescue;
  static constexpr int FireCount = 2;
  static constexpr int DustCount = 6;
  static constexpr int BlisterCount = 4;
  // The syringe is the tool a reward video unlocks, in this slot of the reward vector.
  static constexpr int RewardSlot = 2;
  static constexpr eng::Color3B Grey = toolcolour::Closed;

  static LevelFour* create();

  // Set while the level is on stage.
  static inline eng::WeakRef<LevelFour> gameLevelFour;

  // The five tool rules, on every move while their tool is dragged.
  void toolsMieHuoqi(eng::Touch* touch);
  void toolsYangQiZhao(eng::Touch* touch);
  void toolsMaoJin(eng::Touch* touch);
  void toolsZhenTou(eng::Touch* touch);
  void toolsDress(eng::Touch* touch);

  // Greys every tool but the extinguisher.
  void InitgongjuColor();
  // Every 1 s: all five tools grey ends the level.
  void AddScene(float dt);
  // The syringe's reward badge, while a reward video is ready and slot 2 is still locked.
  void addRewardIcon();
  // The mouth's pulse after a face change.
  void BiaoqingAction(eng::Node* mouth);

  void touchEnd(eng::Touch* touch) override;
  void onVirtualDropEnd(eng::Touch* touch) override;
  void onDropEndBegin() override;
  void onDropEndCallBack();

  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onExit() override;

  // What the screen shows and counts, for the tests and the play scripts.
  eng::Node* getRoleNode() const { return _roleNode.get(); }
  eng::Node* getTeacher() const;
  eng::Node* getToolBoxNode() const { return _toolBoxNode.get(); }
  eng::Node* getBigToolNode() const { return _bigToolNode.get(); }
  eng::Node* getTool(const char* name) const;
  eng::Node* getFire(int index) const;
  const eng::Vec2& getToolBoxHome() const { return _toolBoxHome; }
  static bool isGrey(const eng::Node* tool);
  bool isFireBurning() const { return _fireBurning; }
  int getDustCount() const { return _dustCount; }
  int getBlisterCount() const { return _blisterCount; }
  bool isPlungerReady() const { return _plungerReady; }
  bool isSyringeFree() const { return _syringeFree; }
  bool isTowelActive() const { return _towelActive; }
  bool isDressPending() const { return _dressPending; }
  bool isLevelActive() const { return _levelActive; }
  // The emitters of the current spray (one per spray, however many moves it lasts).
  int sprayEmitterCount() const;

 protected:
  LevelFour();
  void onRun() override;
  void onLevelStart() override;
  eng::Node* hitTestTools(eng::Touch* touch) override;
  void decodeGameEffect(eng::Touch* touch) override;
  eng::Node* winkCharacter() override;
  eng::Sprite* faceMouth(eng::Node* character) override;
  eng::Sprite* faceEyebrows(eng::Node* character) override;
  void onFaceSet(eng::Node* character) override;

 private:
  // Faces of the teacher by their word: sad, happy, surprised, normal.
  void sad();
  void happy();
  void surprised();
  void normal();

  // The arrow hint at a target, unless the hint host already carries one.
  void pointAt(eng::Node* target, float leftBy);
  void removeHint();
  void stopLoops();

  // The extinguisher: one step of a fire (0, 1) down, and the end of the fires.
  void sprayFire(int index, eng::Node* fire, eng::Node* nozzle);
  void putOutFire(int index);
  void finishFiresIfOut();
  void stopSpray();
  // The mask's six seconds on the face, then its flight back to the box.
  void applyMask();
  void takeMaskOff();
  // The towel: one step of a dust spot down.
  void wipeDust(eng::Node* spot);
  void finishTowelIfDone();
  // The syringe: landing on a blister, and the plunger press.
  void landSyringe(eng::Node* blister);
  void inject();
  void finishInjection(eng::Node* blister);
  void changeDress();

  // A node of the character layout / tool box / big-tool layout by name, anywhere inside.
  eng::Node* findRole(const std::string& name) const;
  eng::Node* findBigTool(const std::string& name) const;
  eng::Node* backgroundLayout() const;
  eng::Node* hintHost() const;
  // Where a node stands, in this level's own space.
  eng::Vec2 inLevel(eng::Node* node) const;
  eng::Vec2 windowCentre() const;
  static void setGrey(eng::Node* tool, bool grey);

  eng::WeakRef<eng::Node> _roleNode;
  eng::WeakRef<eng::Node> _toolBoxNode;
  eng::WeakRef<eng::Node> _bigToolNode;
  eng::Vec2 _toolBoxHome;
  eng::WeakRef<eng::Sprite> _mouthNode;
  eng::WeakRef<eng::Sprite> _eyebrowsNode;
  eng::WeakRef<eng::ParticleSystem> _sprayEffect;
  // Steps each fire has taken down (4 puts it out), and each dust spot (3 wipe it away).
  int _fireSteps[FireCount] = {0, 0};
  std::vector<std::pair<eng::WeakRef<eng::Node>, int>> _dustSteps;
  bool _syringeFree = true;
  bool _fireBurning = true;
  int _blisterCount = 0;
  int _dustCount = 0;
  bool _plungerReady = false;
  bool _towelFacePending = true;
  bool _sprayFacePending = true;
  bool _dressPending = true;
  bool _levelActive = true;
  bool _towelActive = true;
};
