// Pattern stamping (huawen: pattern): a pattern pulled out of the list and let go over the girl
// sticks to the garment worn last. It is drawn in a clipping node whose stencil collects, for
// every stamp, the piece of the garment's picture that lay under the pattern, so only the part
// of a pattern over the garment shows.
#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/ListIconMediator.h"
#include "game/framework/ListMediator.h"
#include "game/levels/dressup/DressUpMediator.h"
#include "game/levels/dressup/DressUpTables.h"

namespace {

using dressup::numbered;

constexpr const char* PreviewPicture = "_huawen%d_dressup.png";
constexpr const char* PatternPicture = "huawen%d_dressup.png";
constexpr const char* PreviewName = "huawen";
constexpr const char* PulledName = "huawen_pulled";
constexpr const char* PatternName = "content";
constexpr const char* StampSound = "tiedongxi.mp3";
constexpr int DropIconZ = 3;
constexpr int StampZ = -1;
constexpr float PreviewScale = 1.2f;
constexpr float StencilThreshold = 0.5f;

bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// The pattern holder of the garment whose picture this is.
struct HolderRule {
  const char* part;
  const char* holder;
};
constexpr HolderRule HolderRules[] = {
    {"xiayi", "xiayi_huawen"}, {"shangyi", "shangyi_huawen"}, {"lianti", "lianti_huawen"}};

// A node's content rectangle in world space (its four corners, so any scale or mirror counts).
eng::Rect worldBox(const eng::Node* node) {
  const eng::Size size = node->getContentSize();
  const eng::Vec2 corners[] = {node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
                               node->convertToWorldSpace({0, size.height}),
                               node->convertToWorldSpace({size.width, size.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const eng::Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// A world rectangle in a node's space (axis-aligned again after a mirror).
eng::Rect toNodeBox(const eng::Node* node, const eng::Rect& world) {
  const eng::Vec2 a = node->convertToNodeSpace(world.origin);
  const eng::Vec2 b = node->convertToNodeSpace({world.getMaxX(), world.getMaxY()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

eng::Rect DressUpMediator::Tow_Rect_Intersection1(const eng::Rect& a, const eng::Rect& b) {
  const float x0 = std::max(a.getMinX(), b.getMinX());
  const float y0 = std::max(a.getMinY(), b.getMinY());
  const float x1 = std::min(a.getMaxX(), b.getMaxX());
  const float y1 = std::min(a.getMaxY(), b.getMaxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

void DressUpMediator::dropPatternIcon() {
  if (eng::Sprite* icon = _dropIcon.get()) icon->removeFromParent();
  _dropIcon.reset();
  GameOther::arrowRemoveFunc();
}

void DressUpMediator::onDropBeginTouch(eng::Sprite* picture, eng::Touch* touch, int position) {
  if (!_isPatternCategory || !touch) return;
  dropPatternIcon();
  eng::Sprite* preview = eng::Sprite::create(numbered(PreviewPicture, position + 1));
  preview->setPosition(convertToNodeSpace(touch->getLocation()));
  preview->setName(PreviewName);
  addChild(preview, DropIconZ);
  preview->setScale(GameOther::getWindowSmallScale() * PreviewScale);
  _dropIcon = preview;
  if (picture) picture->setVisible(false);
}

void DressUpMediator::onBeginTouch(eng::Sprite* picture, eng::Touch* touch, int position) {
  if (!_isPatternCategory || !touch) return;
  addDropIconList(picture, convertToNodeSpace(touch->getLocation()), position);
}

void DressUpMediator::addDropIconList(eng::Sprite*, const eng::Vec2& point, int position) {
  dropPatternIcon();
  eng::Sprite* pattern = eng::Sprite::create(numbered(PatternPicture, position + 1));
  pattern->setName(PulledName);
  addChild(pattern, DropIconZ);
  pattern->setPosition(point);
  pattern->setScale(GameOther::getWindowSmallScale());
  _dropIcon = pattern;
}

void DressUpMediator::onMoveTouch(eng::Touch* touch, eng::Sprite*, int) {
  eng::Sprite* icon = _dropIcon.get();
  if (icon && touch) icon->setPosition(convertToNodeSpace(touch->getLocation()));
}

eng::Sprite* DressUpMediator::patternGarment() {
  eng::Node* garment = _lastGarment ? _lastGarment.get() : _colourTarget.get();
  const std::string name = garment ? garment->getName() : "";
  // An outer layer or the buttons take no pattern: it goes on what they are worn over.
  _isSubstitute = !garment || contains(name, "baozhen") || contains(name, "kouzi");
  if (_isSubstitute) garment = _colourTarget.get();
  _lastGarment = garment;
  dressUpLastGarment = garment;
  return dynamic_cast<eng::Sprite*>(garment);
}

eng::Node* DressUpMediator::patternHolder() const {
  for (const HolderRule& rule : HolderRules) {
    if (contains(_curGarmentPicture, rule.part)) return getBodyChild(rule.holder);
  }
  return nullptr;
}

eng::Rect DressUpMediator::calcRectContactContent1() const {
  eng::Sprite* icon = _dropIcon.get();
  eng::Node* garment = _lastGarment.get();
  if (!icon || !garment) return {};
  return Tow_Rect_Intersection1(worldBox(icon), worldBox(garment));
}

bool DressUpMediator::isCancelledRelease() const {
  ListMediator* strip = getListStrip();
  eng::TableView* table = strip ? strip->getTableView() : nullptr;
  return table && table->isCancellingTouch();
}

void DressUpMediator::onEndTouch(eng::Touch*, eng::Sprite*, int position) {
  GaoXing();
  eng::Sprite* icon = _dropIcon.get();
  if (!icon) return;
  // A pull the system took away is let go without a stamp.
  if (isCancelledRelease()) {
    dropPatternIcon();
    return;
  }
  eng::Sprite* garment = patternGarment();
  const eng::Rect overlap = calcRectContactContent1();
  // Let go beside the garment: nothing sticks and the pattern simply goes.
  if (!garment || overlap.size.width <= 0 || overlap.size.height <= 0) {
    dropPatternIcon();
    return;
  }
  eng::Node* holder = patternHolder();
  if (!holder) {
    eng::log("DressUpMediator: no pattern holder for \"%s\"", _curGarmentPicture.c_str());
    dropPatternIcon();
    return;
  }
  eng::ClippingNode* clip = _patternClip.get();
  if (!clip || !_stencil) {
    eng::Node* stencil = eng::Node::create();
    clip = eng::ClippingNode::create(stencil);
    clip->setInverted(false);
    clip->setAlphaThreshold(StencilThreshold);
    if (!_isSubstitute) holder->removeAllChildren();
    holder->addChild(clip);
    _patternClip = clip;
    _stencil = stencil;
  }
  GameSoundManager::getInstance()->playEffect(StampSound);

  // The piece is the garment's picture under the overlap, cut and placed in the garment's own
  // space, wherever the overlap lies (inside the garment or across any of its edges).
  const eng::Size size = garment->getContentSize();
  eng::Rect cut = toNodeBox(garment, overlap);
  const float x0 = std::clamp(cut.getMinX(), 0.0f, size.width);
  const float x1 = std::clamp(cut.getMaxX(), 0.0f, size.width);
  const float y0 = std::clamp(cut.getMinY(), 0.0f, size.height);
  const float y1 = std::clamp(cut.getMaxY(), 0.0f, size.height);
  if (x1 > x0 && y1 > y0) {
    // Picture rows count from the top.
    eng::Sprite* piece = eng::Sprite::create(_curGarmentPicture, eng::Rect(x0, size.height - y1, x1 - x0, y1 - y0));
    const eng::Vec2 centre = garment->convertToWorldSpace({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
    piece->setPosition(clip->convertToNodeSpace(centre));
    const eng::Vec2 garmentScale = GameOther::getNodeToParentScale(garment);
    const eng::Vec2 clipScale = GameOther::getNodeToParentScale(clip);
    if (clipScale.x != 0 && clipScale.y != 0) piece->setScale(garmentScale.x / clipScale.x, garmentScale.y / clipScale.y);
    _stencil->addChild(piece, StampZ);
  }

  eng::Sprite* pattern = eng::Sprite::create(numbered(PatternPicture, position + 1));
  const eng::Vec2 world = icon->getParent()->convertToWorldSpace(icon->getPosition());
  pattern->setPosition(clip->convertToNodeSpace(world));
  const eng::Vec2 iconScale = GameOther::getNodeToParentScale(icon);
  const eng::Vec2 clipScale = GameOther::getNodeToParentScale(clip);
  if (clipScale.x != 0 && clipScale.y != 0) pattern->setScale(iconScale.x / clipScale.x, iconScale.y / clipScale.y);
  pattern->setName(PatternName);
  clip->addChild(pattern, StampZ);
  dropPatternIcon();
}
