/*
 * Sets up and tears down the dress-up level, slides and highlights its category buttons, and
 * changes the girl's face. onRun loads the panels, finds the girl's nodes and puts on the starting
 * garment before it starts the timers and registers the level; onExit withdraws that registration
 * first and clears the list state after it. Scene nodes are held through weak references, so a
 * lookup can come back null. The face timer works from the start, while the button timer idles
 * until onLevelStart sets _isLevelReady, then plays the entrance once and removes itself.
 */
#include "game/levels/dressup/DressUpMediator.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/core/LevelHost.h"
#include "game/framework/GameListIconMediator.h"
#include "game/framework/ListMediator.h"
#include "game/framework/ScriptState.h"
#include "game/levels/dressup/DressUpTables.h"

namespace {

using namespace dressup;

constexpr const char* GirlRoot = "girl2";
constexpr const char* Clothes = "girl2_renwu";
constexpr const char* Body = "girl2_kongbai_dressup";
constexpr const char* CategoryButton = "dressbutton";
constexpr const char* CategoryChosen = "dressbutton_click";
constexpr const char* CategoryLayoutFile = "dressup_ui3.csb";
constexpr const char* PaletteLayoutFile = "dressup_ui1.csb";
constexpr const char* ListLayoutFile = "dressup_ui2.csb";
constexpr const char* ListArea = "quyu_dressup";
constexpr const char* PointerName = "zhizhen";
constexpr const char* Fireflies = "yinghuochong7.plist";
constexpr const char* ButtonsTimerKey = "ButtonoUpdate";
constexpr const char* WinkTimerKey = "winkUpdate";
constexpr const char* FaceTimerKey = "RandBiaoQing";
constexpr int ChaHuaZ = 3;
constexpr int PanelZ = 2;
constexpr int WidthScaleMode = 2;
constexpr int SmallScaleMode = 0;
constexpr float InterstitialDelay = 0.5f;
// Multiplied by a button's tag to give its slide time. The slides all start together, so tag 1
// arrives after 0.6 s and tag 3 after 1.8 s, which makes them land one by one.
constexpr float ButtonSecondsPerTag = 0.6f;
constexpr float ChosenSlideSeconds = 0.5f;
// RandBiaoQing: three quiet calls, then a draw of 1 to 15 (1 normal, 3 happy, 5 surprised).
constexpr int FaceQuietCalls = 2;
// Three of the fifteen results change the face, so about one draw in five does; with a draw on
// every fourth timer call, that is roughly one change in twenty calls.
constexpr int FaceDrawMax = 15;
constexpr float FaceDownSeconds = 0.2f;
constexpr float FaceUpSeconds = 0.2f;
constexpr float FaceSettleSeconds = 0.1f;
constexpr float FaceLow = 0.6f;
constexpr float FaceOvershoot = 1.1f;
constexpr const char* StartDressShadow = "_liantiyi1_yinying_dressup.png";
constexpr const char* StartDressBase = "liantiyi1_1dressup.png";
constexpr const char* StartDressColour = "liantiyi1_2dressup.png";
constexpr eng::Color3B StartDressTint{255, 0, 122};
// Where the clothes node puts the body ("girl2_kongbai_dressup" at (381, 412)) on the girl's root.
constexpr eng::Vec2 StudioClothesPosition{-381, -412};

// No tool is ever lifted: the girl is dressed from the list, not dragged to.
constexpr LevelRules DressUpRules{
    .pressAndHold = false,
    .missedChaHuaTouchToMenu = true,
};

}  // namespace

DressUpMediator::DressUpMediator() : LevelBase(HouseIndex, DressUpRules) {}

DressUpMediator* DressUpMediator::create() {
  auto* level = new DressUpMediator();
  level->init();
  level->autorelease();
  return level;
}

// Walks by name from the girl's root to the clothes node and then to the body. A break at either
// step gives null, which the callers have to check.
eng::Node* DressUpMediator::getBody() const {
  eng::Node* root = _girlRoot.get();
  eng::Node* clothes = root ? root->getChildByName(Clothes) : nullptr;
  return clothes ? clothes->getChildByName(Body) : nullptr;
}

eng::Node* DressUpMediator::getDressUpGirl() const { return getBody(); }

eng::Node* DressUpMediator::getBodyChild(const std::string& name) const {
  eng::Node* body = getBody();
  return body ? body->getChildByName(name) : nullptr;
}

// Null means either that the layer is missing or that the node of that name is not a sprite.
eng::Sprite* DressUpMediator::layerSprite(const std::string& name) const {
  return dynamic_cast<eng::Sprite*>(getBodyChild(name));
}

ListMediator* DressUpMediator::getListStrip() const { return dynamic_cast<ListMediator*>(_listStrip.get()); }

void DressUpMediator::onEnter() {
  _isPanelsShown = false;
  LevelBase::onEnter();
}

void DressUpMediator::onExit() {
  // The references through which other code reaches this level are withdrawn before anything is
  // dismantled, so nobody gets hold of it half torn down.
  dressupMediatorInstance.reset();
  dressUpLevel.reset();
  dressUpLastGarment.reset();
  GameListIconMediator::setDressUpLevel(nullptr);
  scriptstate::publish("DressUpMediator", nullptr);
  // Nothing of this visit's list may answer for the next one: its strip, its held picture, its
  // cells and badges, and the kind of list shown.
  dropPatternIcon();
  removeStrip();
  GameData* data = GameData::getInstance();
  data->_dressUpCells.clear();
  data->_dressUpBadges.clear();
  _curListType = 0;
  _categoryLayout.reset();
  LevelBase::onExit();
}

void DressUpMediator::onRun() {
  showChaHua(ChaHuaZ);

  eng::Node* categories = GameReaderManager::getNodeReaderFile(CategoryLayoutFile, "left_center", WidthScaleMode);
  addChild(categories);
  _categoryLayout = categories;

  eng::Node* palette = GameReaderManager::getNodeReaderFile(PaletteLayoutFile, "right_center", SmallScaleMode);
  palette->setVisible(false);
  addChild(palette, PanelZ);
  // The hidden panel starts half its own width further right than the layout puts it: a box 200
  // wide moves it by 100. The list panel below gets the same shift.
  palette->setPositionX(palette->getPositionX() + palette->getBoundingBox().size.width * 0.5f);
  _palettePanel = palette;

  eng::Node* list = GameReaderManager::getNodeReaderFile(ListLayoutFile, "right_center", SmallScaleMode);
  addChild(list, PanelZ);
  list->setVisible(false);
  list->setPositionX(list->getPositionX() + list->getBoundingBox().size.width * 0.5f);
  _listPanel = list;

  LevelHost* host = LevelHost::get();
  eng::Node* layout = host ? host->sharedLayout(MainLayout::Level) : nullptr;
  // The shared layout may be the girl's root itself or a parent of it. If the clothes node is a
  // direct child, the layout is the root; otherwise the root is looked up by name. A null layout
  // stays null and is logged.
  eng::Node* root = layout && !layout->getChildByName(Clothes) ? layout->getChildByName(GirlRoot) : layout;
  if (!root) eng::log("DressUpMediator: the girl's layout \"dressup.csb\" is missing");
  _girlRoot = root;
  // The shared layout shows her at half size among the other children; the studio is hers.
  if (eng::Node* clothes = root ? root->getChildByName(Clothes) : nullptr) {
    clothes->setScale(1);
    clothes->setPosition(StudioClothesPosition);
  }
  // Scale 0 hides these layers without touching their visible flag, so code that wants to show one
  // must restore its scale as well.
  for (const char* hidden : {"drees", "shoes_dressup"}) {
    if (eng::Node* node = getBodyChild(hidden)) node->setScale(0);
  }
  if (eng::Sprite* base = layerSprite("liantiyi_1dressup")) base->setTexture(StartDressBase);
  if (eng::Sprite* shadow = layerSprite("_liantiyi_dressup")) shadow->setTexture(StartDressShadow);
  // Only this layer is tinted; the base and shadow layers keep the colours of their pictures.
  if (eng::Sprite* colour = layerSprite("liantiyi_3dressup")) {
    colour->setTexture(StartDressColour);
    colour->setColor(StartDressTint);
  }

  // The first stamp cuts its piece from the picture the dress shows.
  _colourTarget = layerSprite("liantiyi_3dressup");
  // Must name the picture that the colour layer shows. onEndTouch cuts stencil pieces from it, and
  // patternHolder searches it for a garment word: "liantiyi1_2dressup.png" contains "lianti", so
  // the first stamp goes into "lianti_huawen".
  _curGarmentPicture = StartDressColour;
  _listArea = list->getChildByName(ListArea);

  onInit();
  ADManager::showBanner();
  scheduleOnce([](float) { ADManager::showCBInterstial(); }, InterstitialDelay, "showCBInterstial");

  _pointer = palette->getChildByName(PointerName);
  // onInit above has just made the plain buttons visible. Both kinds are hidden again so that none
  // shows before ButtonoUpdate slides them in.
  forEachCategory([](eng::Node* node, bool) { node->setVisible(false); });

  // The mouth and eyebrows must be found before MouthZhengChang runs, because setGirlFace skips a
  // null sprite and the starting face would not be set.
  if (eng::Node* mouthHolder = getBodyChild("mouth_girl2_renwu")) {
    _mouth = dynamic_cast<eng::Sprite*>(mouthHolder->getChildByName("xuanze_mouth"));
  }
  if (eng::Node* eyebrowHolder = getBodyChild("eyebrows_girl2_renwu")) {
    _eyebrows = dynamic_cast<eng::Sprite*>(eyebrowHolder->getChildByName("xuanze_eyebrows"));
  }
  MouthZhengChang();

  schedule([this](float dt) { winkUpdate(dt); }, FaceTimerSeconds, WinkTimerKey);
  schedule([this](float dt) { RandBiaoQing(dt); }, FaceTimerSeconds, FaceTimerKey);
  // Each timer has its own key, so ButtonoUpdate can stop itself and leave the face timers
  // running.
  schedule([this](float dt) { ButtonoUpdate(dt); }, FaceTimerSeconds, ButtonsTimerKey);
  initData();
  dressupMediatorInstance = this;
  dressUpLevel = this;
  GameListIconMediator::setDressUpLevel(this);
  scriptstate::publish("DressUpMediator", [] {
    // The reader looks the level up on every call instead of capturing `this`, so once the level
    // is gone it answers with an empty value.
    DressUpMediator* level = dressupMediatorInstance.get();
    if (!level) return scriptstate::Json();
    // Stamped patterns are children of the clip, while their cut pieces go under the stencil node,
    // so the child count is the number of patterns: 0 before the first stamp, when there is no
    // clip.
    eng::ClippingNode* clip = level->getPatternClip();
    return scriptstate::Json{{"listCategory", level->_listCategory},
                             {"panelsShown", level->_isPanelsShown},
                             {"finished", level->_isFinished},
                             {"garmentPicture", level->_curGarmentPicture},
                             {"patternsOnGarment", clip ? int(clip->getChildren().size()) : 0},
                             {"topSlotEmpty", level->_isTopSlotEmpty},
                             {"bottomSlotEmpty", level->_isBottomSlotEmpty}};
  });

  createFlower(host ? host->backgroundNode() : nullptr);
}

// Only raises the flag; the buttons move at the next ButtonoUpdate call that sees it.
void DressUpMediator::onLevelStart() { _isLevelReady = true; }

// onRun may have taken the whole layout as the root, and that node need not carry this name, so it
// is set before the node is handed over.
eng::Node* DressUpMediator::winkCharacter() {
  eng::Node* girl = _girlRoot.get();
  if (girl) girl->setName(GirlRoot);
  return girl;
}

// assign replaces what the vectors held, so a further call brings back the full tables instead of
// appending to them.
void DressUpMediator::initData() {
  _dressLockPositions.assign(std::begin(DressLockPositions), std::end(DressLockPositions));
  _buttonLockPositions.assign(std::begin(ButtonLockPositions), std::end(ButtonLockPositions));
}

// The flag passed to `visit` is false for a plain button and true for its highlighted twin.
// Children with other names are passed over, and without a layout nothing is visited.
void DressUpMediator::forEachCategory(const std::function<void(eng::Node*, bool)>& visit) const {
  eng::Node* layout = _categoryLayout.get();
  if (!layout) return;
  // A copy: a visit may reorder the children (an action's z change, a removal).
  const std::vector<eng::Node*> children = layout->getChildren();
  for (eng::Node* child : children) {
    const std::string& name = child->getName();
    if (name == CategoryButton) visit(child, false);
    if (name == CategoryChosen) visit(child, true);
  }
}

void DressUpMediator::ButtonoUpdate(float) {
  if (!_isLevelReady) return;
  unschedule(ButtonsTimerKey);
  // Stops running slides and puts the buttons at their resting place, so the entrance starts from
  // a known state.
  onInit();
  forEachCategory([](eng::Node* node, bool chosen) {
    if (chosen) {
      node->setPositionX(CategoryX);
      node->setVisible(false);
      return;
    }
    node->setVisible(true);
    // Starts one button width left of zero and keeps its own height; the easing carries it
    // slightly past CategoryX before it settles.
    node->setPositionX(-node->getContentSize().width);
    node->runAction(eng::EaseBackOut::create(eng::MoveTo::create(
        float(node->getTag()) * ButtonSecondsPerTag, eng::Vec2(CategoryX, node->getPositionY()))));
  });
}

// With no click target, onClick works out a chosen tag of 0, which shows every plain button and
// hides every highlighted one.
void DressUpMediator::onInit() {
  setClickTargetNode(nullptr);
  onClick();
}

void DressUpMediator::onClick() {
  eng::Node* target = getClickTargetNode();
  // Only the category whose list came is highlighted: a touch while the last list still moved
  // built nothing.
  const int chosenTag = target && target->getName() == CategoryButton ? _listCategory : 0;
  // A plain button and its highlighted twin share a tag. With category 3 chosen, the plain button
  // tagged 3 hides and its twin slides in, while the other categories show their plain buttons.
  forEachCategory([chosenTag](eng::Node* node, bool chosen) {
    // A slide still running would go on moving the node after the position is set below.
    node->stopAllActions();
    node->setPositionX(CategoryX);
    // The test against 0 keeps a node whose tag is 0 from counting as chosen when there is no
    // choice.
    const bool isChosen = chosenTag != 0 && node->getTag() == chosenTag;
    if (!chosen) {
      node->setVisible(!isChosen);
      return;
    }
    node->setVisible(isChosen);
    if (!isChosen) return;
    node->setPositionX(-node->getContentSize().width);
    node->runAction(eng::EaseBackOut::create(
        eng::MoveTo::create(ChosenSlideSeconds, eng::Vec2(CategoryX, node->getPositionY()))));
  });
}

// Fireflies that still exist are restarted where they are, even if another node is given. If there
// are none and the node is null, nothing happens.
void DressUpMediator::createFlower(eng::Node* node) {
  eng::ParticleSystem* flies = _fireflies.get();
  if (!flies && node) {
    flies = eng::ParticleSystem::create(Fireflies);
    node->addChild(flies);
    _fireflies = flies;
  }
  if (flies) flies->resetSystem();
}

void DressUpMediator::RandBiaoQing(float) {
  if (_faceCount <= FaceQuietCalls) {
    ++_faceCount;
    return;
  }
  // Reset before the draw, so a draw that leaves the face alone is also followed by three quiet
  // calls.
  _faceCount = 0;
  switch (eng::random().randomInt(1, FaceDrawMax)) {
    case 1:
      MouthZhengChang();
      break;
    case 3:
      GaoXing();
      break;
    case 5:
      JingYa();
      break;
    default:
      break;
  }
}

namespace {

// The girl's face pictures by face word, named once: the faces change every few seconds.
struct GirlFacePictures {
  std::string mouth, eyebrows;
};
// The three known faces are built on the first call and keep their addresses. Any other face word
// shares one slot that the next unknown word overwrites, so use the returned reference before
// asking again.
const GirlFacePictures& girlFacePictures(std::string_view face) {
  static const std::array<std::pair<std::string_view, GirlFacePictures>, 3> named = [] {
    std::array<std::pair<std::string_view, GirlFacePictures>, 3> all;
    const char* words[] = {NormalFace, HappyFace, SurprisedFace};
    for (std::size_t i = 0; i < all.size(); ++i) {
      const std::string word = words[i];
      // The key views the constant word, not the local string, which is gone after this pass. Both
      // file names are the face word plus a fixed ending.
      all[i] = {words[i], {word + "_mouth_girl2_renwu.png", word + "_eyebrows_girl2_renwu.png"}};
    }
    return all;
  }();
  static GirlFacePictures other;
  for (const auto& [word, pictures] : named)
    if (word == face) return pictures;
  other = {std::string(face) + "_mouth_girl2_renwu.png", std::string(face) + "_eyebrows_girl2_renwu.png"};
  return other;
}

}  // namespace

void DressUpMediator::setGirlFace(const char* face) {
  const GirlFacePictures& pictures = girlFacePictures(face);
  if (eng::Sprite* mouth = _mouth.get()) {
    // Anything hung on the old picture would otherwise stay on top of the new one.
    mouth->removeAllChildren();
    mouth->setTexture(pictures.mouth);
  }
  if (eng::Sprite* eyebrows = _eyebrows.get()) {
    eyebrows->removeAllChildren();
    eyebrows->setTexture(pictures.eyebrows);
  }
  // Only the mouth bounces; the eyebrows just change their picture.
  BiaoqingAction(_mouth.get());
}

void DressUpMediator::MouthZhengChang() { setGirlFace(NormalFace); }
void DressUpMediator::GaoXing() { setGirlFace(HappyFace); }
void DressUpMediator::JingYa() { setGirlFace(SurprisedFace); }

void DressUpMediator::BiaoqingAction(eng::Sprite* mouth) {
  if (!mouth) return;
  // One still bouncing (its target set) is left to finish and this one is made afresh.
  if (_faceBounce && !_faceBounce->getTarget()) {
    mouth->runAction(_faceBounce.get());
    return;
  }
  // Shrinks to 0.6, grows to 1.1 and settles at 1.0, taking 0.2 + 0.2 + 0.1 = 0.5 s. The scales
  // are absolute, so repeated bounces do not add up. The level's own reference keeps the action
  // alive after it ends, ready for the next face.
  _faceBounce = eng::Sequence::create(eng::ScaleTo::create(FaceDownSeconds, FaceLow),
                                      eng::ScaleTo::create(FaceUpSeconds, FaceOvershoot),
                                      eng::ScaleTo::create(FaceSettleSeconds, 1.0f));
  mouth->runAction(_faceBounce.get());
}
