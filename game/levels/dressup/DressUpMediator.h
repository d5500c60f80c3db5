// The dress-up studio (house 10): the second girl stands in the middle, six category buttons
// slide in on the left, and a touched category brings in its scrolling list (and, for the four
// garment kinds, a colour strip with a pointer) on the right. Items dress the girl, the strip
// recolours her garment, patterns pulled from the list are stamped onto it, clipped to its
// shape. There is no goal: the menu's finishing button lets the girl be moved and mirrored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "game/core/Houses.h"
#include "game/core/MenuDressUpHooks.h"
#include "game/framework/LevelBase.h"
#include "game/framework/ListIconClient.h"

namespace eng {
class ParticleSystem;
class TableView;
}  // namespace eng
class ListMediator;

class DressUpMediator : public LevelBase, public MenuDressUpHooks, public ListIconClient {
 public:
  static constexpr int HouseIndex = House::DressUp;
  // The tag of the strip in the list area.
  static constexpr int StripTag = 100;
  static constexpr float CategoryX = 52;
  // The pointer stops this far short of either end of the colour strip.
  static constexpr float StripEndMargin = 25;
  // A release closer than this (in x and in y) to the touch down mirrors the finished girl.
  static constexpr float MirrorDistance = 20;

  static DressUpMediator* create();

  // A stored node; the level's logic does not use it.
  virtual eng::Node* getReaderUINode() const { return _readerUINode.get(); }
  virtual void setReaderUINode(eng::Node* node) { _readerUINode = node; }

  // --- the list icons (through GameListIconMediator) ---
  // A finger went down on an icon: it grows a little.
  void onTouchListBegan(eng::Sprite* picture, eng::Touch* touch, int number) override;
  // A tap: a locked item asks for its video, any other is worn.
  void onListClick(eng::Sprite* picture, int position) override;
  // Patterns: a preview under a finger that still scrolls the strip, then the full pattern.
  void onDropBeginTouch(eng::Sprite* picture, eng::Touch* touch, int position) override;
  void onBeginTouch(eng::Sprite* picture, eng::Touch* touch, int position) override;
  void onMoveTouch(eng::Touch* touch, eng::Sprite* picture, int position) override;
  // The pattern let go: stamped onto the garment worn last, clipped to its picture.
  void onEndTouch(eng::Touch* touch, eng::Sprite* picture, int position) override;

  // --- the menu (MenuDressUpHooks) ---
  bool isDressUpFinished() const override { return _isFinished; }
  void setDressUpFinished() override { _isFinished = true; }
  // jiazi (clip): the panels slide out; a touch also shows every category button again.
  bool jiaziMoveOut(eng::Touch* touch) override;
  eng::Node* getCategoryLayout() const override { return _categoryLayout.get(); }
  eng::Node* getDressUpGirl() const override;

  // --- the reward mechanism ---
  // A reward video has become ready: the locked items of the list shown get their badges.
  void listRewardIconRefresh();

  // --- the level's own steps ---
  // Every 1.0 s until the illustration has gone, then the six buttons arrive one by one.
  void ButtonoUpdate(float dt);
  // No category chosen: every button shows.
  void onInit();
  // The click target's category is highlighted.
  void onClick();
  // The list of a category; nothing while a list or its panel is still moving.
  void initListContent(int category);
  bool judgeListMove() const;
  void jiaziMoveIn();
  // Wears one layer of a garment (the list picture is tinted back from grey when given).
  void dressUp(eng::Sprite* listPicture, const std::string& layerName, const char* format, int number,
               int colourKind, bool playSound);
  // Hides the layers a newly worn layer replaces and empties their pattern holders.
  void clearHuaWen(const std::string& layerName);
  // The preset colour of an item on its colour layer (kinds 1 to 4, items 1 to 5).
  void initDataType(int colourKind, int number);
  void initData();
  // yinghuochong (fireflies) on the background, made once and restarted.
  void createFlower(eng::Node* node);
  // Every 1.0 s: now and then a face of its own.
  void RandBiaoQing(float dt);
  void MouthZhengChang();
  void GaoXing();
  void JingYa();
  // The mouth's bounce after a face change.
  void BiaoqingAction(eng::Sprite* mouth);

  // Pattern stamping: the pattern's icon against the garment, and the overlap of two rectangles.
  void addDropIconList(eng::Sprite* picture, const eng::Vec2& point, int position);
  eng::Rect calcRectContactContent1() const;
  static eng::Rect Tow_Rect_Intersection1(const eng::Rect& a, const eng::Rect& b);

  // The colour under the pointer, from the strip's picture: false outside the picture.
  bool readPaletteColour(eng::Color4B& colour) const;
  void applyPickedColour();

  // Touch routing (see the .cpp files for the order of the steps).
  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
  void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
  void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
  void touchEnd(eng::Touch* touch) override;

  void onEnter() override;
  void onExit() override;

  // What the screen shows, for the tests and the play scripts.
  eng::Node* getGirlRoot() const { return _girlRoot.get(); }
  eng::Node* getBody() const;
  eng::Node* getBodyChild(const std::string& name) const;
  eng::Node* getPalettePanel() const { return _palettePanel.get(); }
  eng::Node* getListPanel() const { return _listPanel.get(); }
  eng::Node* getListArea() const { return _listArea.get(); }
  ListMediator* getListStrip() const;
  eng::Node* getPointer() const { return _pointer.get(); }
  eng::Node* getColourTarget() const { return _colourTarget.get(); }
  eng::Node* getLastGarment() const { return _lastGarment.get(); }
  eng::ClippingNode* getPatternClip() const { return _patternClip.get(); }
  const std::string& getCurrentGarmentPicture() const { return _curGarmentPicture; }
  eng::Color4B getPickedColour() const { return _pickedColour; }
  const eng::Image& getPaletteImage() const { return _paletteImage; }
  bool isPanelsShown() const { return _isPanelsShown; }
  bool isPatternCategory() const { return _isPatternCategory; }
  bool isTopSlotEmpty() const { return _isTopSlotEmpty; }
  bool isBottomSlotEmpty() const { return _isBottomSlotEmpty; }
  bool isSubstitute() const { return _isSubstitute; }
  // The category whose list was built last (0: none yet).
  int getListCategory() const { return _listCategory; }

  static inline eng::WeakRef<DressUpMediator> dressupMediatorInstance;

 protected:
  DressUpMediator();
  void onRun() override;
  // The level runs its own face timers from the start; the illustration only readies touches.
  void onLevelStart() override;
  eng::Node* winkCharacter() override;

 private:
  // Steps of a touch down; each returns true when it claimed the touch.
  bool touchPointer(eng::Touch* touch);
  bool touchCategory(eng::Touch* touch);
  // The pointer follows the finger along the strip and reads the colour under it.
  void movePointer(eng::Touch* touch);
  // The finished girl follows the finger, in her parent's space.
  void moveGirl(eng::Touch* touch);
  void setGirlFace(const char* face);
  // Each "dressbutton" and "dressbutton_click" of the category layout.
  void forEachCategory(const std::function<void(eng::Node*, bool)>& visit) const;
  // The new strip takes the old one's place at once and the panels come, so the slide back a
  // moment later finds it.
  void placeNewStrip(ListMediator* strip);
  // The strip leaves: nothing of it stays held (its icon picture, its recorded frame).
  void removeStrip();
  void releaseHeldIcon();
  // The pattern under the finger goes without being stamped.
  void dropPatternIcon();
  // The strip is ending a pull because the system cancelled the touch.
  bool isCancelledRelease() const;
  // The garment a pattern is stamped on, and whether it stands in for an outer layer.
  eng::Sprite* patternGarment();
  eng::Node* patternHolder() const;
  // A layer of the body by name, as a sprite.
  eng::Sprite* layerSprite(const std::string& name) const;
  void slidePanelOut(eng::Node* panel, int actionTag, bool removeStripAfter);
  void slidePanelIn(eng::Node* panel, int actionTag);
  void wearItem(eng::Sprite* picture, int position);
  void unlockItem(eng::Node* badge, int position);

  eng::RefPtr<eng::Node> _readerUINode;
  std::vector<int> _dressLockPositions;
  std::vector<int> _buttonLockPositions;
  eng::Vec2 _lastFingerLocation;
  eng::WeakRef<eng::Node> _listArea;
  bool _isSlidePending = false;
  bool _isPanelsShown = false;
  eng::WeakRef<eng::Node> _pointer;
  eng::Image _paletteImage;
  float _grabOffset = 0;
  bool _isPointerDrag = false;
  eng::Color4B _pickedColour{255, 255, 255, 255};
  eng::WeakRef<eng::Sprite> _colourTarget;
  std::string _curGarmentPicture;
  bool _isPatternCategory = false;
  bool _isTopSlotEmpty = true;
  bool _isBottomSlotEmpty = true;
  eng::WeakRef<eng::Sprite> _mouth;
  eng::WeakRef<eng::Sprite> _eyebrows;
  // The mouth's bounce, made once and run again at every face (biaoqing: expression).
  eng::RefPtr<eng::Action> _faceBounce;
  int _faceCount = 0;
  eng::WeakRef<eng::Node> _listStrip;
  eng::WeakRef<eng::Node> _lastGarment;
  eng::WeakRef<eng::Node> _girlRoot;
  eng::WeakRef<eng::Node> _categoryLayout;
  eng::WeakRef<eng::Node> _palettePanel;
  eng::WeakRef<eng::Node> _listPanel;
  bool _isFinished = false;
  eng::WeakRef<eng::ParticleSystem> _fireflies;
  int _listCategory = 0;
  // Pattern stamping.
  bool _isSubstitute = false;
  eng::WeakRef<eng::ClippingNode> _patternClip;
  eng::WeakRef<eng::Node> _stencil;
};
