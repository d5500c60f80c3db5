// The studio's touches: the colour strip's pointer, the panels, the menu, the finished girl and
// the category buttons, in that order; and the colour read under the pointer.
#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/GameOther.h"
#include "game/levels/dressup/DressUpMediator.h"

namespace {

constexpr const char* Strip = "seban";
constexpr const char* Body = "girl2_kongbai_dressup";
constexpr const char* CategoryButton = "dressbutton";
constexpr const char* PointerName = "zhizhen";

bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// The dress's three layers all take their colour on the dress's colour layer.
constexpr const char* DressLayers[] = {"liantiyi_1dressup", "liantiyi_3dressup", "_liantiyi_dressup"};
struct TintRule {
  const char* part;
  const char* colourLayer;
};
constexpr TintRule TintRules[] = {
    {"xiayi", "xiayi_3dress"}, {"shangyi", "shangyi_3dressup"}, {"baozhen", "baozhen_3dressup"}};

}  // namespace

bool DressUpMediator::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (!touch || getClickTargetNode() || getDropTargetNode()) return false;
  // Until the illustration has gone only its close button and the menu hear a touch.
  if (!_isLevelReady) return routeTouchDown(touch) == TouchDown::Claimed;
  const eng::Vec2 point = touch->getLocation();
  _savedTouch = *touch;
  _touchDownLocation = point;
  _lastFingerLocation = point;

  if (touchPointer(touch)) return true;
  eng::Node* palette = _palettePanel.get();
  if (palette && GameOther::getIsClickNode(palette->getChildByName(Strip), point)) return true;
  if (routeTouchDown(touch) == TouchDown::Claimed) return true;
  // The strip hears its own touches; the level only keeps the finger from reaching the menu.
  if (_isPanelsShown && GameOther::getIsClickNode(_listArea.get(), point)) return true;
  if (_isFinished && GameOther::getIsClickNode(getBody(), point)) {
    setClickTargetNode(getBody());
    return true;
  }
  if (touchCategory(touch)) return true;
  passToMenu(touch);
  return false;
}

bool DressUpMediator::touchPointer(eng::Touch* touch) {
  eng::Node* pointer = _pointer.get();
  if (!pointer || !GameOther::getIsClickNode(pointer, touch->getLocation())) return false;
  _grabOffset = touch->getLocation().y / GameOther::getWindowSmallScale() - pointer->getPositionY();
  if (_paletteImage.empty()) {
    eng::Node* palette = _palettePanel.get();
    _paletteImage = GameOther::createImageFromSprite(
        dynamic_cast<eng::Sprite*>(palette ? palette->getChildByName(Strip) : nullptr));
  }
  _isPointerDrag = true;
  setClickTargetNode(pointer);
  return true;
}

bool DressUpMediator::touchCategory(eng::Touch* touch) {
  eng::Node* layout = _categoryLayout.get();
  if (!layout) return false;
  for (eng::Node* button : layout->getChildren()) {
    if (button->getName() != CategoryButton || !GameOther::getIsClickNode(button, touch->getLocation())) continue;
    setClickTargetNode(button);
    initListContent(button->getTag());
    return true;
  }
  return false;
}

void DressUpMediator::onTouchMoved(eng::Touch* touch, eng::Event*) {
  if (!touch) return;
  _isMoved = true;
  if (_isPointerDrag) {
    movePointer(touch);
  } else if (_isFinished && getClickTargetNode() && getClickTargetNode() == getBody()) {
    moveGirl(touch);
  }
}

void DressUpMediator::movePointer(eng::Touch* touch) {
  eng::Node* pointer = _pointer.get();
  eng::Node* palette = _palettePanel.get();
  eng::Node* strip = palette ? palette->getChildByName(Strip) : nullptr;
  if (!pointer || !strip) return;
  const float y = touch->getLocation().y / GameOther::getWindowSmallScale() - _grabOffset;
  const float half = strip->getContentSize().height * 0.5f;
  if (y < strip->getPositionY() - half + StripEndMargin || y > strip->getPositionY() + half - StripEndMargin) return;
  pointer->setPositionY(y);
  eng::Color4B colour;
  if (!readPaletteColour(colour)) return;
  _pickedColour = colour;
  applyPickedColour();
}

bool DressUpMediator::readPaletteColour(eng::Color4B& colour) const {
  eng::Node* pointer = _pointer.get();
  eng::Node* palette = _palettePanel.get();
  eng::Node* strip = palette ? palette->getChildByName(Strip) : nullptr;
  const eng::Image& image = _paletteImage;
  if (!pointer || !strip || image.empty()) return false;
  const eng::Size size = strip->getContentSize();
  if (size.width <= 0 || size.height <= 0) return false;
  const eng::Vec2 world = pointer->getParent()->convertToWorldSpace(pointer->getPosition());
  const eng::Vec2 local = strip->convertToNodeSpace(world);
  // The strip's space runs up from its bottom edge, the picture's rows down from its top; a
  // pointer at the very edge reads the edge's pixel.
  const int px = std::clamp(int(local.x * float(image.width) / size.width), 0, image.width - 1);
  const int py = std::clamp(int(local.y * float(image.height) / size.height), 0, image.height - 1);
  const eng::Color4B pixel = image.pixel(px, image.height - 1 - py);
  // The strip is a colour to wear, not a see-through one.
  colour = {pixel.r, pixel.g, pixel.b, 255};
  return true;
}

void DressUpMediator::applyPickedColour() {
  eng::Node* last = _lastGarment.get();
  if (!last || contains(last->getName(), "kouzi")) {
    _lastGarment = _colourTarget.get();
    dressUpLastGarment = _colourTarget.get();
    last = _lastGarment.get();
  }
  if (!last) return;
  const std::string& name = last->getName();
  const char* colourLayer = nullptr;
  if (std::find(std::begin(DressLayers), std::end(DressLayers), name) != std::end(DressLayers)) {
    colourLayer = "liantiyi_3dressup";
  } else {
    for (const TintRule& rule : TintRules) {
      if (contains(name, rule.part)) {
        colourLayer = rule.colourLayer;
        break;
      }
    }
  }
  eng::Node* layer = colourLayer ? getBodyChild(colourLayer) : nullptr;
  if (!layer) return;
  layer->setVisible(true);
  layer->setColor({_pickedColour.r, _pickedColour.g, _pickedColour.b});
  layer->setOpacity(_pickedColour.a);
}

void DressUpMediator::moveGirl(eng::Touch* touch) {
  eng::Node* body = getBody();
  eng::Node* parent = body ? body->getParent() : nullptr;
  if (!parent) return;
  // The finger's travel in the girl's parent's space, so she stays under the finger at any scale.
  const eng::Vec2 point = touch->getLocation();
  const eng::Vec2 delta = parent->convertToNodeSpace(point) - parent->convertToNodeSpace(_lastFingerLocation);
  body->setPosition(body->getPosition() + delta);
  _lastFingerLocation = point;
}

void DressUpMediator::touchEnd(eng::Touch* touch) {
  eng::Node* target = getClickTargetNode();
  if (!target) return;
  const std::string name = target->getName();
  if (!_isFinished && name != PointerName) onClick();
  setClickTargetNode(nullptr);
  _isPointerDrag = false;
  if (!touch || !_isFinished || name != Body) return;
  const eng::Vec2 travel = touch->getLocation() - _touchDownLocation;
  if (std::abs(travel.x) < MirrorDistance && std::abs(travel.y) < MirrorDistance) {
    if (eng::Node* body = getBody()) body->setScaleX(-body->getScaleX());
  }
}

void DressUpMediator::onTouchEnded(eng::Touch* touch, eng::Event*) { touchEnd(touch); }

// A cancelled touch lets go like a release, but it was no tap: the girl does not turn round.
void DressUpMediator::onTouchCancelled(eng::Touch* touch, eng::Event*) {
  touchEnd(nullptr);
  onEnd(touch);
}
