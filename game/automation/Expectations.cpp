/*
 * Decides whether one parsed expect command holds at the moment of the call and, if not, says what
 * was found instead. checkExpectation sends a command without a target to checkGame, which asks
 * the hooks, the scene's root layer or the event log. Otherwise it looks up the node and passes it
 * to checkNode, then puts the target's text in front of a failure message.
 */
#include "game/automation/Expectations.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/automation/Command.h"
#include "game/automation/EventLog.h"
#include "game/automation/JsonText.h"
#include "game/automation/ScriptRunner.h"
#include "game/automation/Target.h"

namespace automation {

namespace {

std::string number(double v) { return jsonLine(jsonNumber(v)); }

std::string colorText(const eng::Color3B& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The picture check compares this text whole, so a script has to give the texture's name exactly
// as getName returns it.
std::string pictureOf(const eng::Node* node) {
  auto* sprite = dynamic_cast<const eng::Sprite*>(node);
  if (!sprite) return "no picture (a " + node->getTypeName() + ")";
  return sprite->getTexture() ? sprite->getTexture()->getName() : "no picture";
}

// Why the node is not shown, or empty when it is.
std::string whyNotShown(const eng::Node* node) {
  // Starts with the node itself and goes up, so the nearest hidden node is the one named. A node
  // whose own flag is set can pass visible and still fail shown because of a parent.
  for (const eng::Node* up = node; up; up = up->getParent()) {
    if (!up->isVisible()) {
      return up == node ? "hidden" : "hidden by " + up->getTypeName() + " \"" + up->getName() + "\"";
    }
  }
  if (node->getDisplayedOpacity() == 0) return "opacity 0";
  return "";
}

CheckResult result(bool held, const std::string& expected, const std::string& found) {
  if (held) return {true, ""};
  return {false, "expected " + expected + ", found " + found};
}

CheckResult checkNode(const Command& c, const eng::Node* node) {
  switch (c.expect) {
    case ExpectKind::Visible:
      return result(node->isVisible(), "visible", "hidden");
    case ExpectKind::Hidden:
      return result(!node->isVisible(), "hidden", "visible");
    case ExpectKind::Shown: {
      std::string why = whyNotShown(node);
      return result(why.empty(), "shown", why);
    }
    case ExpectKind::Exists:
      return {true, ""};
    // Reached only with a node in hand, so it fails here; the passing case is in checkExpectation.
    case ExpectKind::Missing:
      return result(false, "missing", "a " + node->getTypeName());
    case ExpectKind::Picture: {
      std::string picture = pictureOf(node);
      return result(picture == c.text, "picture " + c.text, picture);
    }
    case ExpectKind::Color:
      return result(node->getColor() == c.color, "color " + colorText(c.color),
                    colorText(node->getColor()));
    case ExpectKind::Opacity:
      return result(node->getOpacity() == c.count, "opacity " + std::to_string(c.count),
                    std::to_string(node->getOpacity()));
    case ExpectKind::At: {
      eng::Vec2 at = nodePoint(node);
      // The limit itself still counts as near. With a tolerance of 2, a node 1 off on both axes
      // (distance 1.41) passes, and one 2 and 1 off (2.24) fails.
      bool near = at.distance(c.point) <= c.tolerance;
      return result(near,
                    "at " + number(c.point.x) + "," + number(c.point.y) + " (within " +
                        number(c.tolerance) + ")",
                    number(at.x) + "," + number(at.y));
    }
    default:
      return {false, "not a check of a node"};
  }
}

CheckResult checkGame(const Command& c, eng::Node* scene, const EventLog& log,
                      const RunnerHooks& hooks) {
  switch (c.expect) {
    case ExpectKind::House: {
      std::optional<int> house = hooks.shownHouse ? hooks.shownHouse() : std::nullopt;
      // An empty optional equals no number, so without a scene host even house 0 fails.
      return result(house == c.count, "house " + std::to_string(c.count),
                    house ? "house " + std::to_string(*house)
                          : "no scene host (scene " + rootLayerName(scene) + ")");
    }
    case ExpectKind::Scene: {
      std::string name = rootLayerName(scene);
      return result(name == c.text, "scene " + c.text, name);
    }
    case ExpectKind::Event:
      return result(log.findEvent(c.text) != nullptr, "an event with \"" + c.text + "\"",
                    "none since the last mark");
    case ExpectKind::NoEvent: {
      const std::string* seen = log.findEvent(c.text);
      // The arguments are built even when the check holds, so seen has to be tested before it is
      // dereferenced.
      return result(!seen, "no event with \"" + c.text + "\"", seen ? "\"" + *seen + "\"" : "");
    }
    default:
      return {false, "not a check of the game"};
  }
}

}  // namespace

CheckResult checkExpectation(const Command& c, eng::Node* scene, const EventLog& log,
                             const RunnerHooks& hooks) {
  if (!c.hasTarget) return checkGame(c, scene, log, hooks);
  eng::Node* node = findTarget(c.target, scene);
  std::string what = c.target.text + ": ";
  if (!node) {
    // A node that can't be found satisfies missing alone; hidden fails as well, with not found.
    if (c.expect == ExpectKind::Missing) return {true, ""};
    return {false, what + "not found"};
  }
  CheckResult r = checkNode(c, node);
  if (!r.held) r.message = what + r.message;
  return r;
}

}  // namespace automation
