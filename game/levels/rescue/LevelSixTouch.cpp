// How a finger reaches the rabbit level's tools: the splint on its tray, the food panel, the X-ray
// plate and the tool box, in that order; a drag's moves by the tool's name; the release.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/rescue/LevelSix.h"
#include "game/levels/rescue/LevelSixNames.h"

using namespace levelsix;

namespace {

constexpr float FlySeconds = 0.3f;
constexpr float PliersBackSeconds = 0.1f;
constexpr const char* PliersBackKey = "pliersBack";
constexpr float FoodShrinkSeconds = 0.1f;
constexpr float ArrowStepSeconds = 0.5f;
constexpr float ArrowStep = 15.0f;
// Each wiggle is 0.5 s out and 0.5 s back, so the arrow shows for 3 s.
constexpr int ArrowWiggles = 3;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
// Searching backwards from position 0 can match only at the very start, so the rest of a long name
// is not scanned.
bool startsWith(const std::string& text, const char* part) { return text.rfind(part, 0) == 0; }

// Clicked but never dragged: the bottle is squeezed where it stands, the box and the carrot
// button are only tapped.
constexpr const char* NeverDragged[] = {Bottle, ToolBox, CarrotButton};

// Compares whole names, unlike the food checks, which look for a part of the name.
bool neverDragged(const std::string& name) {
  for (const char* fixed : NeverDragged) {
    if (name == fixed) return true;
  }
  return false;
}

}  // namespace

// An answer from routedTouchDown is final, even when it is false. After that the first target hit
// takes the touch; a hit on the tool box is also passed to the menu, while the splint, the food
// panel and the plate keep it to themselves.
bool LevelSix::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (auto answer = routedTouchDown(touch)) return *answer;
  if (touchSplint(touch) || touchFoodPanel(touch) || touchPlate(touch)) return true;
  if (touchToolBox(touch)) {
    passToMenu(touch);
    return true;
  }
  passToMenu(touch);
  return false;
}

// Makes the splint the click target only; it becomes the drop target at the first move.
bool LevelSix::touchSplint(eng::Touch* touch) {
  eng::Node* splint = childOf(trayChild(Tray), TraySplint);
  if (!GameOther::getIsClickNode(splint, touch->getLocation())) return false;
  setClickTargetNode(splint);
  decodeTouch();
  arrowAt(bodyChild(FittedSplint));
  return true;
}

// Food is tested before the close button, and the first item hit wins. The panel's box is passed
// over because it would otherwise count as an item.
bool LevelSix::touchFoodPanel(eng::Touch* touch) {
  eng::Node* panel = _foodPanelNode.get();
  if (!panel) return false;
  for (eng::Node* item : panel->getChildren()) {
    const std::string& name = item->getName();
    if (name == PanelBox || name == PanelClose) continue;
    if (GameOther::getIsClickNode(item, touch->getLocation())) {
      pickFood(item, touch);
      return true;
    }
  }
  eng::Node* close = panelChild(PanelClose);
  if (!GameOther::getIsClickNode(close, touch->getLocation())) return false;
  // A tap on the close button while the panel is busy is still taken, so it does not fall through
  // to the plate or the tool box.
  if (_panelIdle) closeFoodPanel();
  return true;
}

// Unlike the other tools, the plate becomes the drop target at touch-down, so the very first move
// already reaches toolsXGuangPian.
bool LevelSix::touchPlate(eng::Touch* touch) {
  eng::Node* plate = bodyChild(Plate);
  if (!GameOther::getIsClickNode(plate, touch->getLocation())) return false;
  setClickTargetNode(plate);
  setDropTargetNode(plate);
  onBegin(touch);
  if (eng::ClippingRectangleNode* window = _xrayWindow.get(); window && window->getParent()) {
    const eng::Vec2 at = window->getParent()->convertToNodeSpace(touch->getLocation());
    // Centred on the finger, not on the plate, because the finger is where the next move puts the
    // plate.
    _xrayRect.origin = eng::Vec2(at.x - XrayRectSize.width / 2, at.y - XrayRectSize.height / 2);
    window->setClippingRegion(_xrayRect);
  }
  return true;
}

bool LevelSix::touchToolBox(eng::Touch* touch) {
  eng::Node* toolBox = _toolBoxNode.get();
  if (!toolBox) return false;
  for (eng::Node* tool : toolBox->getChildren()) {
    const std::string& name = tool->getName();
    if (name == ToolBox || startsWith(name, DropPrefix) || startsWith(name, TapHintPrefix)) continue;
    // A closed tool does not stop the search, so an open one overlapping it can still be picked.
    if (!isToolOpen(tool) || !GameOther::getIsClickNode(tool, touch->getLocation())) continue;
    pickTool(tool, touch);
    return true;
  }
  return false;
}

// Taps that act at once return early: the ready bottle, the X-ray and the carrot. What reaches the
// end becomes the click target and waits for a move.
void LevelSix::pickTool(eng::Node* tool, eng::Touch*) {
  const std::string& name = tool->getName();
  if (name == Bottle && _bottleReady) return squeezeBottle();
  if (name == PliersButton) {
    JingYa(_mouthNode.get());
    showClosedEye(false);
    eng::Node* pliers = toolBoxChild(PliersInHand);
    if (pliers) pliers->setVisible(true);
    // The pliers, not their button, become the target. The drag is then known by the name
    // PliersInHand, which decodeGameEffect, touchEnd and the drop callbacks test for.
    setClickTargetNode(pliers);
    decodeTouch();
    tool->setVisible(false);
    if (eng::Node* arrow = roleChild(PliersArrow)) {
      arrow->stopAllActions();
      arrow->setVisible(true);
      // The two steps cancel out, 15 points right and 15 back, so the arrow ends where it began
      // and can be shown again.
      auto* wiggle = eng::Sequence::create(eng::MoveBy::create(ArrowStepSeconds, eng::Vec2(ArrowStep, 0)),
                                           eng::MoveBy::create(ArrowStepSeconds, eng::Vec2(-ArrowStep, 0)));
      arrow->runAction(eng::Sequence::create(eng::Repeat::create(wiggle, ArrowWiggles), eng::Hide::create()));
    }
    return;
  }
  if (name == DropsButton) return pickBottle(tool);
  if (name == BrushButton) return pickBrush(tool);
  if (name == XrayButton) return startXray();
  // The carrot is a button: while its panel slides it is not a tool to carry off.
  if (name == CarrotButton) {
    if (_carrotReady) openFoodPanel();
    return;
  }
  JingYa(_mouthNode.get());
  showClosedEye(false);
  setClickTargetNode(tool);
  // The bottle is squeezed where it stands, never lifted.
  if (name != Bottle) decodeTouch();
}

// The first move lifts the tool: it sets the drop target and calls onBegin. Each later move
// carries the tool and then tries its effect, so a tap without a move drags nothing.
void LevelSix::onTouchMoved(eng::Touch* touch, eng::Event*) {
  _isMoved = true;
  if (!touch) return;
  _savedTouch = *touch;
  eng::Node* click = getClickTargetNode();
  if (!click) return;
  const std::string& name = click->getName();
  if (getDropTargetNode()) {
    if (name == Bottle) return;
    // The move comes before the effect, because an effect such as toolsBangTui may remove the icon
    // and clear the drop target.
    onMove(touch, 0, 0, nullptr);
    decodeGameEffect(touch);
    return;
  }
  if (neverDragged(name)) return;
  setDropTargetNode(click);
  onBegin(touch);
  setKeepEyeClosed(false);
}

// Chooses the handler by the dragged node's name. The food test comes last and matches a part of
// the name, so food_tudou and food_xilanhua share one handler.
void LevelSix::decodeGameEffect(eng::Touch* touch) {
  eng::Node* dragged = getDropTargetNode();
  if (!dragged) return;
  const std::string& name = dragged->getName();
  if (name == PliersInHand) return toolsQianZi(touch);
  if (name == Plate) return toolsXGuangPian(touch);
  if (name == DropsButton) return toolsYanYaoShui(touch);
  if (name == BrushButton) return toolsMaoShua(touch);
  if (name == TraySplint) return toolsBangTui(touch);
  if (contains(name, FoodPrefix)) return toolsFood(touch);
}

// A lifted tool goes through onDropEnd; pliers that were tapped but not moved are put back after a
// short delay. The click target is cleared last, since the food step still needs it.
void LevelSix::touchEnd(eng::Touch* touch) {
  eng::Node* click = getClickTargetNode();
  if (!click) return;
  // Copied rather than referenced, as the name is used again after onDropEnd, which may change
  // what the target is.
  const std::string name = click->getName();
  if (getDropTargetNode()) {
    onDropEnd(touch);
  } else if (name == PliersInHand && _pliersFree) {
    // Let go before it was lifted: the pliers go back into the box.
    scheduleOnce(
        [this](float) {
          // Checked again after the 0.1 s wait: by then the pliers may have caught the trap or
          // been lifted by a new touch, and must stay in view.
          if (!_pliersFree || getDropTargetNode()) return;
          if (eng::Node* pliers = toolBoxChild(PliersInHand)) pliers->setVisible(false);
          if (eng::Node* button = toolBoxChild(PliersButton)) button->setVisible(true);
        },
        PliersBackSeconds, PliersBackKey);
  }
  if (contains(name, FoodMark)) {
    if (eng::Node* food = getClickTargetNode()) food->runAction(eng::ScaleTo::create(FoodShrinkSeconds, 1.0f));
    GaoXing(_mouthNode.get());
  }
  setClickTargetNode(nullptr);
}

// Acts for the plate alone: it is put at the release point and the window is clipped to it again,
// so the bones shown match where the plate was left.
void LevelSix::onVirtualDropEnd(eng::Touch* touch) {
  eng::Node* dragged = getDropTargetNode();
  if (!dragged || dragged->getName() != Plate || !touch) return;
  if (!(dragged->isVisible() || plateIdle(dragged)) || !_xrayWindow) return;
  dragged->setPosition(dragged->getParent()->convertToNodeSpace(touch->getLocation()));
  clipXrayWindow();
}

void LevelSix::onDropEndBegin() {
  // Stopped before the checks below, so the loop ends even when there is no icon to fly back.
  GameSoundManager::getInstance()->stopLoopEffect(BrushLoop);
  eng::Sprite* icon = getDropIcon();
  eng::Node* dragged = getDropTargetNode();
  // The pliers caught the trap: their own sequence brings the icon home.
  if (!icon || !dragged || (dragged->getName() == PliersInHand && !icon->isVisible())) return;
  eng::Node* parent = dragged->getParent();
  // The icon flies to where the dragged node stands. That point goes through world space into the
  // level's space, because the tool may sit in another layout.
  const eng::Vec2 home = parent ? parent->convertToWorldSpace(dragged->getPosition()) : dragged->getPosition();
  eng::WeakRef<LevelSix> self(this);
  icon->stopAllActions();
  icon->runAction(eng::Sequence::create(eng::MoveTo::create(FlySeconds, convertToNodeSpace(home)),
                                        eng::CallFunc::create([self] {
                                          if (LevelSix* level = self.get()) level->onDropEndCallBack();
                                        })));
}

// Ends the flight: the icon is dropped and the real node is shown again in its place. The node's
// name is read before the target is cleared, because the steps after that depend on it.
void LevelSix::onDropEndCallBack() {
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
  eng::Node* dragged = getDropTargetNode();
  const std::string name = dragged ? dragged->getName() : "";
  if (dragged) dragged->setVisible(true);
  setDropTargetNode(nullptr);
  if (name == PliersInHand) {
    // Undoes the showing above for the pliers, whose place in the box is taken by their button.
    if (dragged) dragged->setVisible(false);
    if (eng::Node* button = toolBoxChild(PliersButton)) button->setVisible(true);
  } else if (name == BrushButton && _burrCount == BurrTotal) {
    // The brush gives way to the carrot only when it is put down with the burr count at its total;
    // an earlier release leaves the brush open.
    setToolOpen(BrushButton, false);
    setToolOpen(CarrotButton, true);
  }
  // Food leaves the eye open with the GaoXing face; other tools go back to NanGuo with the eye
  // kept closed.
  if (!contains(name, FoodPrefix)) {
    NanGuo(_mouthNode.get());
    showClosedEye(true);
    setKeepEyeClosed(true);
  } else {
    GaoXing(_mouthNode.get());
    showClosedEye(false);
    setKeepEyeClosed(false);
  }
  removeArrow();
}
