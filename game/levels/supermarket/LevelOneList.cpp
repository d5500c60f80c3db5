// The shopping list: which categories fill the four slots, which goods each slot asks for, and
// clearing the list for the next shopper (changdan: shopping list).
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/levels/supermarket/LevelOne.h"

namespace {

struct CategoryInfo {
  // The list picture by list number n.
  const char* listPicture;
  // List numbers run 1..count; the goods id is n + idOffset.
  int count;
  int idOffset;
  // The holder in each list slot that shows this category.
  const char* holder;
};
constexpr CategoryInfo Categories[GoodsCategoryCount] = {
    {"shuiguo%d_changdan.png", 12, 0, "shuiguo_changdan"},
    {"tianpin%d_changdan.png", 6, 12, "tianpin_changdan"},
    {"yinliao%d_changdan.png", 6, 18, "yinliao_changdan"},
};

using C = GoodsCategory;
// By the draw r = 1..4: the category of slots 1 to 4; every list draws one category twice.
constexpr GoodsCategory ListPatterns[4][LevelOne::ListLength] = {
    {C::Fruit, C::Dessert, C::Drink, C::Drink},
    {C::Dessert, C::Dessert, C::Fruit, C::Drink},
    {C::Drink, C::Fruit, C::Fruit, C::Dessert},
    {C::Fruit, C::Dessert, C::Drink, C::Drink},
};

constexpr const char* ListLayout = "guanka1_chaoshi_ui.csb";
constexpr int ListZ = 3;
constexpr int WidthScaleMode = 2;

}  // namespace

void LevelOne::AddChaoshiUI() {
  eng::Node* list = GameReaderManager::getNodeReaderFile(ListLayout, "bottom", WidthScaleMode);
  addChild(list, ListZ);
  _listLayout = list;
  AddWuPin();
}

void LevelOne::AddWuPin() {
  // Plain functions: the sanitizer build misreads tables of member pointers.
  using Adder = void (*)(LevelOne&, int);
  static constexpr Adder Adders[] = {[](LevelOne& l, int slot) { l.AddShuiGuo(slot); },
                                     [](LevelOne& l, int slot) { l.AddTianPin(slot); },
                                     [](LevelOne& l, int slot) { l.AddYinLiao(slot); }};
  const int r = eng::random().randomInt(1, 4);
  for (int slot = 1; slot <= ListLength; ++slot) {
    const int category = static_cast<int>(ListPatterns[r - 1][slot - 1]);
    Adders[category](*this, slot);
  }
}

void LevelOne::AddShuiGuo(int slot) { addListItem(GoodsCategory::Fruit, slot); }
void LevelOne::AddTianPin(int slot) { addListItem(GoodsCategory::Dessert, slot); }
void LevelOne::AddYinLiao(int slot) { addListItem(GoodsCategory::Drink, slot); }

eng::Node* LevelOne::listHolder(const std::string& slotName, GoodsCategory category) const {
  eng::Node* list = _listLayout.get();
  eng::Node* sheet = list ? list->getChildByName("changdan_chaoshi") : nullptr;
  eng::Node* contents = sheet ? sheet->getChildByName("changdanneiwupin") : nullptr;
  eng::Node* slot = contents ? contents->getChildByName(slotName) : nullptr;
  return slot ? slot->getChildByName(Categories[static_cast<int>(category)].holder) : nullptr;
}

void LevelOne::addListItem(GoodsCategory category, int slot) {
  const int c = static_cast<int>(category);
  const CategoryInfo& info = Categories[c];
  const int counter = ++_categoryCounters[c];
  int n = eng::random().randomInt(1, info.count);
  // The second item of a category must differ from the first.
  const bool isRepeat = counter >= 2;
  if (isRepeat && n == _lastFirstDraw) n = n >= 2 ? n - 1 : 2;
  const int index = isRepeat ? RepeatedSlot : c;
  if (!isRepeat) _lastFirstDraw = n;
  _listSlotNames[index] = std::to_string(slot);

  char picture[40];
  std::snprintf(picture, sizeof picture, info.listPicture, n);
  eng::Sprite* sprite = eng::Sprite::create(picture);
  sprite->setTag(n + info.idOffset);
  _listSprites[index] = sprite;
  if (eng::Node* holder = listHolder(_listSlotNames[index], category)) {
    holder->addChild(sprite);
  } else {
    eng::log("LevelOne: list slot %d has no \"%s\"", slot, info.holder);
  }
  if (isRepeat) {
    _categoryCounters[c] = 0;
    _lastFirstDraw = 0;
  }
}

void LevelOne::RemoveAllUIWuPin() {
  for (int index = 0; index < ListLength; ++index) {
    if (_listSlotNames[index].empty()) continue;
    for (int c = 0; c < GoodsCategoryCount; ++c) {
      eng::Node* holder = listHolder(_listSlotNames[index], static_cast<GoodsCategory>(c));
      if (holder) holder->removeAllChildren();
    }
  }
  _listSlotNames.fill(std::string());
  _categoryCounters.fill(0);
}
