// The wardrobe's tables: the six categories with their pictures and layers, the preset colours,
// which layers a newly worn garment hides, and the locked items.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

#include "engine/base/Math.h"

namespace dressup {

// Category tags of the buttons ("dressbutton"), also the list kinds.
enum Category : int { Tops = 1, Bottoms = 2, Dresses = 3, BaoZhen = 4, Patterns = 5, Buttons = 6 };
constexpr int CategoryCount = 6;

// One worn layer of a garment: the layer's name, its picture ("%d": the item number) and the
// colour kind whose preset it takes (0: none).
struct WornLayer {
  const char* layer;
  const char* picture;
  int colourKind;
};

struct CategoryEntry {
  int tag;
  // The list word (shangyi: top, xiayi: bottoms, liantiyi: one-piece dress, baozhen: an outer
  // layer, huawen: pattern, kouzi: buttons).
  const char* word;
  int itemCount;
  const char* listPicture;
  // Position 0 of the buttons takes the buttons off and shows this instead.
  const char* firstPicture;
  WornLayer layers[3];
  int layerCount;
  bool dropEnabled;
};

constexpr CategoryEntry Categories[CategoryCount] = {
    {Tops, "shangyi", 5, "_shangyi%d_dressup.png", nullptr,
     {{"shangyi_1dressup", "shangyi%d_1dressup.png", 0}, {"shangyi_3dressup", "shangyi%d_2dressup.png", 1}},
     2, false},
    {Bottoms, "xiayi", 5, "_xiayi%d_dressup.png", nullptr,
     {{"xiayi_1dress", "xiayi%d_1dressup.png", 0}, {"xiayi_3dress", "xiayi%d_2dressup.png", 2}},
     2, false},
    {Dresses, "liantiyi", 5, "_liantiyi%d_dressup_.png", nullptr,
     {{"_liantiyi_dressup", "_liantiyi%d_yinying_dressup.png", 0},
      {"liantiyi_1dressup", "liantiyi%d_1dressup.png", 0},
      {"liantiyi_3dressup", "liantiyi%d_2dressup.png", 3}},
     3, false},
    {BaoZhen, "baozhen", 5, "_baozhen%d_dressup.png", nullptr,
     {{"baozhen_1dressup", "baozhen%d_1dressup.png", 0}, {"baozhen_3dressup", "baozhen%d_2dressup.png", 4}},
     2, false},
    {Patterns, "huawen", 10, "_huawen%d_dressup.png", nullptr, {}, 0, true},
    {Buttons, "kouzi", 11, "_kouzi%d_dressup.png", "x.png", {{"kouzi_dressup", "kouzi%d_dressup.png", 0}}, 1,
     false},
};

// Null for a tag that is not a category.
constexpr const CategoryEntry* findCategory(int tag) {
  for (const CategoryEntry& entry : Categories) {
    if (entry.tag == tag) return &entry;
  }
  return nullptr;
}

// "%d" of a picture name replaced by a number.
inline std::string numbered(const char* format, int number) {
  std::string name = format;
  const std::size_t at = name.find("%d");
  if (at != std::string::npos) name.replace(at, 2, std::to_string(number));
  return name;
}

// The colour layer of each colour kind 1 to 4.
constexpr const char* ColourLayers[] = {"shangyi_3dressup", "xiayi_3dress", "liantiyi_3dressup",
                                        "baozhen_3dressup"};
constexpr int PresetItems = 5;
// initDataType: by colour kind (1 to 4), then item number (1 to 5).
constexpr eng::Color3B PresetColours[4][PresetItems] = {
    {{220, 104, 255}, {0, 240, 255}, {255, 0, 123}, {255, 172, 199}, {0, 255, 168}},
    {{247, 121, 251}, {133, 0, 255}, {0, 108, 255}, {255, 106, 194}, {255, 82, 109}},
    {{255, 0, 122}, {255, 183, 0}, {17, 113, 255}, {255, 237, 17}, {255, 94, 117}},
    {{0, 255, 255}, {0, 144, 255}, {0, 120, 255}, {5, 158, 73}, {255, 154, 183}},
};

// clearHuaWen: what wearing a layer hides and which pattern holders it empties (huawen: pattern).
struct ClearRule {
  const char* layers[2];
  const char* hidden[5];
  const char* holders[3];
  bool forgetsClip;
};
constexpr ClearRule ClearRules[] = {
    {{"xiayi_1dress", "xiayi_3dress"},
     {"xiayi_3dress", "liantiyi_3dressup", "liantiyi_1dressup", "liantiyi_2dressup", "_liantiyi_dressup"},
     {"xiayi_huawen", "lianti_huawen"},
     false},
    {{"shangyi_1dressup"}, {"shangyi_3dressup", "liantiyi_3dressup"}, {"shangyi_huawen", "lianti_huawen"}, false},
    {{"liantiyi_3dressup"},
     {"shangyi_3dressup", "shangyi_1dressup", "xiayi_3dress", "xiayi_1dress", "liantiyi_3dressup"},
     {"shangyi_huawen", "xiayi_huawen", "lianti_huawen"},
     true},
    {{"baozhen_3dressup"}, {"baozhen_3dressup"}, {}, false},
};

// The items behind a reward video, by list position.
constexpr int DressLockPositions[] = {1, 3};
constexpr int ButtonLockPositions[] = {3, 6, 9};

// Faces of the second girl (xuanze: her normal face, gaoxing: happy, jingya: surprised).
constexpr const char* NormalFace = "xuanze";
constexpr const char* HappyFace = "gaoxing";
constexpr const char* SurprisedFace = "jingya";

}  // namespace dressup
