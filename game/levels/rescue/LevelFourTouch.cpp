// The fire rescue's touches: picking a tool from the box, the plunger press, the drag's live
// rules by tool, the release and the tool's way back to the box.
#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/rescue/LevelFour.h"
#include "game/levels/rescue/LevelFourNames.h"

using namespace levelfour;

namespace {

// Carries a tool from the box to its target and back. A touch on an open tool claims it and points
// arrows at its targets; each move then goes to the tool's own rule, found by the drop target's
// name. On release or when a rule ends the drag, the icon flies home, and the arrival puts the box
// in order, closes a finished step and readies the flags for the next drag. The plunger of the
// landed syringe is pressed from here too.
constexpr float FlightSeconds = 0.3f;
// Arrows point a little left of a blister, a dust spot or the mouth.
constexpr float HintLeftBy = 10;

// The live rule of each tool while it is dragged, by the drop target's name. Plain functions:
// the sanitizer build misreads tables of member pointers.
struct ToolRule {
  const char* name;
  void (*apply)(LevelFour&, eng::Touch*);
};
// The extinguisher and the syringe stand here under their in-hand names, because onTouchBegan()
// claims those nodes in place of the ones in the box.
constexpr ToolRule ToolRules[] = {
    {ExtinguisherInHand, [](LevelFour& l, eng::Touch* t) { l.toolsMieHuoqi(t); }},
    {MaskTool, [](LevelFour& l, eng::Touch* t) { l.toolsYangQiZhao(t); }},
    {TowelTool, [](LevelFour& l, eng::Touch* t) { l.toolsMaoJin(t); }},
    {SyringeInHand, [](LevelFour& l, eng::Touch* t) { l.toolsZhenTou(t); }},
    {DressTool, [](LevelFour& l, eng::Touch* t) { l.toolsDress(t); }},
};

}  // namespace

// The order matters: routed touches come first, then the locked syringe, then the open tools, and
// the plunger only when no tool was claimed.
bool LevelFour::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (auto answer = routedTouchDown(touch)) return *answer;
  eng::Node* syringe = getTool(SyringeTool);
  eng::Node* picked = hitTestTools(touch);
  // A locked syringe is not picked up; the touch starts its unlocking and goes on to the menu.
  if (picked && picked == syringe && isRewardLocked(syringe)) {
    unlockRewardTool(syringe, RewardSlot);
    passToMenu(touch);
    return false;
  }
  if (picked) {
    surprised();
    const std::string& name = picked->getName();
    eng::Node* clickTarget = picked;
    if (name == ExtinguisherTool) {
      clickTarget = getTool(ExtinguisherInHand);
      // Only the first fire still burning gets an arrow, while blisters and dust spots get one
      // each.
      for (int i = 0; i < FireCount; ++i) {
        if (getFire(i)) {
          pointAt(findRole(FireAreas[i]), 0);
          break;
        }
      }
    } else if (name == SyringeTool) {
      clickTarget = getTool(SyringeInHand);
      if (eng::Node* blisters = findRole(BlisterHolder)) {
        for (eng::Node* blister : blisters->getChildren()) pointAt(blister, HintLeftBy);
      }
    } else if (name == MaskTool) {
      pointAt(_mouthNode.get(), HintLeftBy);
    } else if (name == TowelTool) {
      if (eng::Node* dust = findRole(DustHolder)) {
        for (eng::Node* spot : dust->getChildren()) pointAt(spot, HintLeftBy);
      }
    } else if (name == DressTool) {
      pointAt(findRole(DressSlot), 0);
    } else {
      // A box child with another name is not a tool: nothing is claimed, and the plunger test
      // below still runs.
      clickTarget = nullptr;
    }
    // Only the extinguisher and the syringe have a separate node for the hand, so only they trade
    // places with the box.
    if (clickTarget && clickTarget != picked) {
      clickTarget->setVisible(true);
      picked->setVisible(false);
    }
    if (clickTarget) return claimClickTarget(clickTarget, touch);
  }
  if (_plungerReady && GameOther::getIsClickNode(findBigTool(PressArea), touch->getLocation())) {
    inject();
    // One landing allows one press; the next blister needs a new landing.
    _plungerReady = false;
    passToMenu(touch);
  }
  return false;
}

// The first open tool of the box under the finger, in the box's child order.
eng::Node* LevelFour::hitTestTools(eng::Touch* touch) {
  eng::Node* box = _toolBoxNode.get();
  if (!box || !touch) return nullptr;
  for (eng::Node* tool : box->getChildren()) {
    // Skipping grey tools is what keeps the steps in order, as a tool is ungreyed only when the
    // one before it is done.
    if (tool->getName() == ToolBox || isGrey(tool)) continue;
    if (GameOther::getIsClickNode(tool, touch->getLocation())) return tool;
  }
  return nullptr;
}

void LevelFour::decodeGameEffect(eng::Touch* touch) {
  eng::Node* target = getDropTargetNode();
  if (!target || !touch) return;
  for (const ToolRule& rule : ToolRules) {
    if (target->getName() == rule.name) {
      rule.apply(*this, touch);
      // Leave at once: the rule may have ended the drag, and the target must not be read again
      // after that.
      return;
    }
  }
}

void LevelFour::touchEnd(eng::Touch* touch) {
  stopLoops();
  if (getDropTargetNode()) {
    // A lifted tool goes home through the drop; its box picture comes back in onDropEndCallBack().
    onDropEnd(touch);
  } else if (eng::Node* target = getClickTargetNode()) {
    // Picked but never lifted: the tool in hand goes back into the box.
    const std::string& name = target->getName();
    if (name == ExtinguisherInHand || name == SyringeInHand) {
      target->setVisible(false);
      if (eng::Node* tool = getTool(name == ExtinguisherInHand ? ExtinguisherTool : SyringeTool)) {
        tool->setVisible(true);
      }
    }
  }
  setClickTargetNode(nullptr);
}

// Strips nozzle, spray pictures and emitter off the icon, so the extinguisher flies home as one
// plain picture.
void LevelFour::onVirtualDropEnd(eng::Touch*) {
  eng::Node* target = getDropTargetNode();
  if (!target || target->getName() != ExtinguisherInHand) return;
  if (eng::Sprite* icon = getDropIcon()) {
    icon->removeAllChildren();
    icon->setTexture(PlainExtinguisherPicture);
  }
  _sprayFacePending = true;
  GameSoundManager::getInstance()->stopLoopEffect(ExtinguisherLoop);
}

void LevelFour::onDropEndBegin() {
  stopLoops();
  GameSoundManager::getInstance()->stopAllEffect();
  // The large syringe has taken over from the icon, so there is nothing to send home.
  if (!_syringeFree) return;
  eng::Sprite* icon = getDropIcon();
  eng::Node* target = getDropTargetNode();
  if (!icon || !target) return;
  // The dress has already been put on, so its icon does not fly back.
  if (icon->getName() == DressTool && !_dressPending) return;
  eng::Node* parent = target->getParent();
  // Target and icon can have different parents, so the way home goes through world points.
  const eng::Vec2 home =
      parent ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
  icon->runAction(
      eng::Sequence::create(eng::MoveTo::create(FlightSeconds, convertToNodeSpace(home)),
                            eng::CallFunc::create([this] { onDropEndCallBack(); })));
}

void LevelFour::onDropEndCallBack() {
  stopLoops();
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
  // Held strongly, because the level lets go of the target below while its name is still read.
  eng::RefPtr<eng::Node> target = getDropTargetNode();
  if (target) {
    // Right for mask, towel and dress; the two in-hand tools are hidden again below and their box
    // pictures shown instead.
    target->setVisible(true);
    setDropTargetNode(nullptr);
    const std::string& name = target->getName();
    if (name == ExtinguisherInHand) {
      target->setVisible(false);
      eng::Node* extinguisher = getTool(ExtinguisherTool);
      if (extinguisher) extinguisher->setVisible(true);
      // With a fire still burning the extinguisher stays open for another try.
      if (!_fireBurning) {
        setGrey(extinguisher, true);
        setGrey(getTool(MaskTool), false);
      }
    } else if (name == SyringeInHand) {
      target->setVisible(false);
      if (eng::Node* syringe = getTool(SyringeTool)) syringe->setVisible(true);
    } else if (name == TowelTool) {
      finishTowelIfDone();
    } else if (name == DressTool) {
      happy();
      // Returning here keeps the happy face; the lines below would make it sad.
      return;
    }
  }
  // Frees the towel after a spot's last step, so the next drag can wipe again.
  _towelActive = true;
  sad();
  removeHint();
}
