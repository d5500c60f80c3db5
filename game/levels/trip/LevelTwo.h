// The bus ride (house 5): two sad girls side by side in a bus. The child fastens each girl's
// seat belt (anquandai) by dragging its buckle across her lap to the slot; then a bar of four
// buttons rises: snacks (tiandian) and drinks (yinliao) to drag onto the girls, a box of bow ties
// (lingjie) and a music player (mp3, opened by the earphones button, erji). A girl cheers up for a
// moment whenever something is done for her and then turns sad (nanguo) again.
#pragma once


#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/core/Houses.h"
#include "game/framework/LevelBase.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"

class LevelTwo : public LevelBase {
 public:
  static LevelTwo* create();

  // ---- scene, touch routing, belts, bar, faces (LevelTwo.cpp, LevelTwoBelts.cpp) ----
  void onExit() override;
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
  void onDropEndBegin() override;
  void onVirtualDropEnd(eng::Touch* touch) override;
  // The drag copy is gone and its tool shows again; a buckle let go unfastened swings again.
  void onDropEndCallBack();

  // Stretch the strap of girl 2 and of girl 1 towards the finger.
  void MoveAnQuanDai(eng::Touch* touch);
  void MoveAnQuanDai2(eng::Touch* touch);

  // The button bar: shown once, after both belts; the four buttons back on their home row.
  void AddUi();
  void backButton(bool first);
  void MoveButton(int kind);

  // Faces of the bus girls, by mouth sprite: sad, happy, and the cheering mouth alone.
  void NanGuo(eng::Node* mouth);
  void GaoXing(eng::Node* mouth);
  void changeMouth(eng::Node* mouth);
  void BiaoqingAction(eng::Node* sprite);
  // After `seconds`, both girls (or one mouth) turn sad again.
  void nanGuoLater(eng::Node* mouth, float seconds);
  void cheerBothAndSadden();

  // The reward badge on the music button (slot 0).
  void addRewardIcon();

  // ---- snacks and drinks (LevelTwoSnacks.cpp) ----
  void AddFood();
  void RemoveFood();
  void AddYinLiao();
  void RemoveYinLiao();
  void toolsTianPin(eng::Touch* touch);
  void toolsYinLiao(eng::Touch* touch);
  void chiMouth(eng::Node* mouth);
  void heMouth(eng::Node* mouth);

  // ---- music player (LevelTwoMusic.cpp) ----
  void AddErJi();
  void RemoveErJi();
  void Mp3Move(int label);
  // A music button let go: pause, play, previous or next.
  void musicButton(eng::Node* button);
  void previousTrack();
  void nextTrack();

  // ---- bow ties (LevelTwoBowTies.cpp) ----
  void AddHuDieJie();
  void RemoveHuDieJie();
  void addLingjieAction(eng::Node* bowTie);
  void addLingjie(int bowTieTag);
  void closeBowTieBox();

  // Every second: all four activities used ends the level once.
  void checkCompletion(float dt);

  // ---- what tests and play scripts read ----
  eng::Node* getRoleNode() const { return _roleNode.get(); }
  eng::Node* getButtonBar() const { return _buttonBar.get(); }
  eng::Node* getBowTieLayer() const { return _bowTieLayer.get(); }
  eng::Node* getMusicLayer() const { return _musicLayer.get(); }
  eng::Sprite* getTitleStrip() const { return _titleStrip.get(); }
  eng::Node* getGirlStrap(int girl) const;
  bool isBeltOpen(int girl) const { return girl == 1 ? _girl1BeltOpen : _girl2BeltOpen; }
  bool isUiActive() const { return _uiActive; }
  bool isPanelOpen() const { return _panelOpen; }
  bool isSnackReady(int girl) const { return girl == 1 ? _girl1SnackReady : _girl2SnackReady; }
  bool isDrinkReady(int girl) const { return girl == 1 ? _girl1DrinkReady : _girl2DrinkReady; }
  int getTrackIndex() const { return _trackIndex; }
  bool isSnackDone() const { return _snackDone; }
  bool isDrinkDone() const { return _drinkDone; }
  bool isMusicUsed() const { return _musicUsed; }
  bool isBowTieSeen() const { return _bowTieSeen; }
  bool isFastening() const { return _isFastening; }
  // Clipping windows the title has been given (one, once the player has played).
  int titleWindowCount() const;

  // This level while it is on stage.
  static inline eng::WeakRef<LevelTwo> getInstance;

  static constexpr int HouseIndex = House::BusRide;
  static constexpr int Girl1BuckleTag = 83;
  static constexpr int Girl2BuckleTag = 66;
  static constexpr int BowTieZ = 2;
  static constexpr int MusicZ = 4;
  static constexpr int ChaHuaZ = 2;
  static constexpr int RewardSlot = 0;
  static constexpr float FaceResetSeconds = 1.0f;
  static constexpr float SnapSeconds = 0.2f;
  static constexpr float ReturnSeconds = 0.3f;
  static constexpr float PanelSeconds = 0.5f;
  static constexpr float CompletionCheckSeconds = 1.0f;

 protected:
  LevelTwo();

  void onRun() override;
  void touchEnd(eng::Touch* touch) override;
  void decodeGameEffect(eng::Touch* touch) override;
  eng::Node* winkCharacter() override;

 private:
  // The pieces of the shared bus layout and the level layouts, by name.
  eng::Node* girl(int girl) const;
  eng::Node* beltHolder(int girl) const;
  eng::Node* holderChild(int girl, const char* name) const;
  eng::Node* barChild(const char* group, const char* name) const;
  eng::Node* barButton(int kind) const;
  eng::Node* plate(int girl) const;
  eng::Node* cupHolder(int girl) const;
  eng::Node* straw(int girl) const;
  eng::Node* musicPlayer() const;
  eng::Node* musicButtons() const;
  eng::Node* bowTieBox() const;
  eng::Node* trackLabel(int label) const;
  eng::Sprite* mouth(int girl) const { return girl == 1 ? _mouth1.get() : _mouth2.get(); }

  // Touch down, rule by rule, once the shared routing has let the touch through.
  bool claimBelt(eng::Touch* touch);
  // What a touch on the music player or the bar did: nothing, taken, or spent on the badge.
  enum class ButtonTouch { Missed, Claimed, Refused };
  ButtonTouch claimButton(eng::Touch* touch);
  bool claimPanelItem(eng::Touch* touch);
  void pressMusicButton();
  void pressSnackButton();
  void pressDrinkButton();
  void pressBowTieButton();

  // The belt test while a buckle is dragged; the snap of a fastened buckle.
  void testBelt(eng::Touch* touch);
  void fasten(int girl);
  void onFastened(int girl, eng::WeakRef<eng::Sprite> icon);
  void resetStrap(int girl);
  void createBeltSkeletons();

  void serveSnack(int girl);
  void serveDrink(int girl);
  void resetPlates();
  // The item in the panel pops back in at once: it is never used up.
  void restorePanelItem();
  void forgetDropIcon();

  void arrangeTracks(int row, float delay, int slidingLabel);
  void publishState();
  void removeTitleStrip();


  eng::WeakRef<eng::Node> _roleNode;
  eng::WeakRef<eng::Node> _buttonBar;
  eng::WeakRef<eng::Node> _bowTieLayer;
  eng::WeakRef<eng::Node> _musicLayer;
  // Where the current touch went down; the press-and-hold timer keeps its own copy of the touch
  // (LevelBase::_savedTouch), never the engine's object.
  eng::Vec2 _touchStart;
  bool _girl1BeltOpen = true;
  bool _girl2BeltOpen = true;
  bool _girl2BeltDone = false;
  // Between a snap and its fastening callback no touch is taken: a buckle lifted then would
  // lose the other belt's drag state.
  bool _isFastening = false;
  // Layout places of the four buttons, read when the bar is first shown.
  eng::Vec2 _buttonHome1, _buttonHome2, _buttonHome3, _buttonHome4;
  eng::Vec2& buttonHome(int kind);
  bool _snackClosed = true;
  bool _drinkClosed = true;
  bool _bowTieClosed = true;
  bool _musicClosed = true;
  eng::WeakRef<eng::Scale9Sprite> _girl1Strap;
  eng::WeakRef<eng::Scale9Sprite> _girl2Strap;
  eng::WeakRef<eng::Sprite> _mouth1;
  eng::WeakRef<eng::Sprite> _brows1;
  eng::WeakRef<eng::Sprite> _mouth2;
  eng::WeakRef<eng::Sprite> _brows2;
  bool _uiActive = false;
  bool _panelOpen = false;
  bool _uiPending = true;
  bool _snackDone = false;
  bool _drinkDone = false;
  bool _musicUsed = false;
  bool _bowTieSeen = false;
  bool _isEnding = false;

  // A girl's plate or cup holder takes an item: false from a serve until her steps are over.
  bool _girl1SnackReady = true;
  bool _girl2SnackReady = true;
  bool _girl1DrinkReady = true;
  bool _girl2DrinkReady = true;
  bool& snackReady(int girl) { return girl == 1 ? _girl1SnackReady : _girl2SnackReady; }
  bool& drinkReady(int girl) { return girl == 1 ? _girl1DrinkReady : _girl2DrinkReady; }

  int _trackIndex = 0;
  eng::WeakRef<eng::Sprite> _titleStrip;
  eng::WeakRef<eng::ClippingNode> _titleWindow;
  // The player has put its own music on; closing it brings the level's music back.
  bool _isPlayerMusic = false;
};
