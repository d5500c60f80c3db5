/*
 * Turns a scene node into a JSON object by reading its properties and then recursing into its
 * children, so the nesting of the output mirrors the tree. Pairs of numbers share one rounding
 * helper, and the picture is null for a node that is no sprite or has no texture.
 */
#include "game/automation/NodeJson.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace automation {

namespace {

Json pair(double a, double b) { return Json::array({jsonNumber(a), jsonNumber(b)}); }

Json picture(const eng::Node* node) {
  auto* sprite = dynamic_cast<const eng::Sprite*>(node);
  if (!sprite || !sprite->getTexture()) return nullptr;
  return sprite->getTexture()->getName();
}

}  // namespace

// The node is dereferenced at once, so a caller has to rule out null first.
Json nodeJson(const eng::Node* node) {
  const eng::Vec2 pos = node->getPosition();
  // The anchor carried to world space, whereas `pos` is the node's own, untransformed position.
  const eng::Vec2 world = node->convertToWorldSpace(node->getAnchorPointInPoints());
  const eng::Size size = node->getContentSize();
  const eng::Vec2 anchor = node->getAnchorPoint();
  const eng::Color3B color = node->getColor();
  Json j;
  j["name"] = node->getName();
  j["tag"] = node->getTag();
  j["type"] = node->getTypeName();
  j["visible"] = node->isVisible();
  j["opacity"] = node->getOpacity();
  j["color"] = Json::array({color.r, color.g, color.b});
  j["pos"] = pair(pos.x, pos.y);
  j["world"] = pair(world.x, world.y);
  j["size"] = pair(size.width, size.height);
  j["anchor"] = pair(anchor.x, anchor.y);
  j["scale"] = pair(node->getScaleX(), node->getScaleY());
  j["rotation"] = jsonNumber(node->getRotation());
  j["z"] = node->getLocalZOrder();
  j["picture"] = picture(node);
  Json children = Json::array();
  for (const eng::Node* child : node->getChildren()) children.push_back(nodeJson(child));
  j["children"] = std::move(children);
  return j;
}

}  // namespace automation
