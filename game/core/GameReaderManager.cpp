/*
 * Loads a layout, scales it against the design size and then positions it. Both steps are table
 * lookups, one by index and one by name, and a value found in neither table leaves that step out.
 * Scaling has to come first, because the placement functions work from the scale the node then
 * carries.
 */
#include "game/core/GameReaderManager.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "game/core/GameOther.h"

namespace {

constexpr float DesignWidth = 768.0f;
constexpr float DesignHeight = 1024.0f;

// One function for each axis: the uniform modes name the same one twice, and only the last row
// stretches the axes separately. The row's index is the public scale mode, so the order must not
// change.
struct ScaleMode {
  float (*x)();
  float (*y)();
};
constexpr ScaleMode ScaleModes[] = {
    {GameOther::getWindowSmallScale, GameOther::getWindowSmallScale},
    {GameOther::getWindowBigScale, GameOther::getWindowBigScale},
    {GameOther::getWindwoWidthScale, GameOther::getWindwoWidthScale},
    {GameOther::getWindwoHeightScale, GameOther::getWindwoHeightScale},
    {GameOther::getWindwoWidthScale, GameOther::getWindwoHeightScale},
};

// Where a layout goes for an anchor name, given the window and the scale just set.
struct Placement {
  const char* name;
  // When true, the position is meant for the layout's middle; when false, the anchor from the
  // layout file stays and the position is computed for the lower left corner.
  bool centreAnchor;
  eng::Vec2 (*position)(eng::Size window, float scaleX, float scaleY);
};
constexpr Placement Placements[] = {
    {"center", true, [](eng::Size w, float, float) { return eng::Vec2(w.width / 2, w.height / 2); }},
    // A full-height layout stands on the bottom edge.
    {"bottom", true,
     [](eng::Size w, float, float sy) { return eng::Vec2(w.width / 2, sy * DesignHeight / 2); }},
    {"bottom_left", false, [](eng::Size, float, float) { return eng::Vec2(0, 0); }},
    // A full-width layout touches the right edge, centred vertically.
    {"right_center", false,
     [](eng::Size w, float sx, float sy) {
       // In a window of 1000 by 1200 at scale 1 this gives (232, 88): 232 + 768 meets the right
       // edge, and 88 remains above and below.
       return eng::Vec2(w.width - sx * DesignWidth, (w.height - sy * DesignHeight) / 2);
     }},
    {"left_center", false,
     [](eng::Size w, float, float sy) { return eng::Vec2(0, (w.height - sy * DesignHeight) / 2); }},
};

}  // namespace

eng::Node* GameReaderManager::getNodeReaderFile(const std::string& file,
                                                const std::string& anchorName, int scaleMode) {
  eng::Node* node = eng::LayoutReader::load(file);
  constexpr int ModeCount = static_cast<int>(sizeof ScaleModes / sizeof ScaleModes[0]);
  if (scaleMode >= 0 && scaleMode < ModeCount) {
    node->setScale(ScaleModes[scaleMode].x(), ScaleModes[scaleMode].y());
  }
  const eng::Size window = eng::Director::getInstance()->getWinSize();
  for (const Placement& placement : Placements) {
    if (anchorName != placement.name) continue;
    if (placement.centreAnchor) node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    node->setPosition(placement.position(window, node->getScaleX(), node->getScaleY()));
    break;
  }
  return node;
}

eng::Node* GameReaderManager::getNodeFromParent(eng::Node* parent, const std::string& name) {
  return parent ? parent->getChildByName(name) : nullptr;
}
