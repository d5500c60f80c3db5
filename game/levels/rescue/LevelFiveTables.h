// The picnic's tables: who comes next, which parts an order holds, the making panel's lists and
// what a chosen picture is. Kept apart from the level so that tests read the same tables.
#pragma once

#include <cstring>

namespace picnic {

enum Customer { Teacher = 0, Boy = 1, FirstGirl = 2, SecondGirl = 3 };
constexpr int CustomerCount = 4;

// By the draw r = 1..4: the customers in order of preference; the first still to be served comes.
constexpr Customer ComingOrders[4][CustomerCount] = {
    {Teacher, Boy, FirstGirl, SecondGirl},
    {Boy, FirstGirl, SecondGirl, Teacher},
    {FirstGirl, Teacher, SecondGirl, Boy},
    {SecondGirl, Teacher, Boy, FirstGirl},
};

// The four parts an order may hold: fruit platter, dessert, juice, sauce.
enum Part { Fruit = 0, Dessert = 1, Juice = 2, Sauce = 3 };
constexpr int PartCount = 4;

// One cell of the order table: the parts in the order they are added, and whether the order
// picture shows the sauce spot under the jar.
struct OrderCase {
  Part parts[PartCount];
  int count;
  bool sauceSpot;
};
// By the draws c (rows) and b (columns), each 1..4.
constexpr OrderCase OrderTable[4][4] = {
    {{{Fruit}, 1, false}, {{Dessert}, 1, false}, {{Juice}, 1, false}, {{Sauce}, 1, true}},
    {{{Fruit, Dessert}, 2, false},
     {{Juice}, 1, false},
     {{Sauce, Juice}, 2, false},
     {{Dessert, Sauce}, 2, false}},
    {{{Fruit, Dessert, Juice}, 3, false},
     {{Juice, Dessert}, 2, false},
     {{Sauce, Juice, Fruit}, 3, false},
     {{Dessert, Sauce, Juice}, 3, true}},
    {{{Fruit, Dessert, Sauce, Juice}, 4, true},
     {{Fruit, Dessert, Sauce, Juice}, 4, true},
     {{Fruit, Dessert, Sauce, Juice}, 4, true},
     {{Fruit, Dessert, Sauce, Juice}, 4, true}},
};

// The serving verdict looks at the parts in this order; the last one the order holds decides.
constexpr Part VerdictOrder[PartCount] = {Juice, Fruit, Sauce, Dessert};

// The making panel's lists by type: the icon pictures ("%d" from 1) and how many.
struct ListKind {
  const char* iconPicture;
  int count;
};
constexpr ListKind ListKinds[] = {
    {"panzi%d_guopan_kuang.png", 6},       // 0 fruit platter: plate (panzi)
    {"shuiguo%d_guopan_kuang.png", 12},    // 1 fruit platter: fruit arrangement (shuiguo: fruit)
    {"shalajiang%d_guopan_kuang.png", 6},  // 2 fruit platter: dressing (shalajiang: salad cream)
    {"naiyou%d_tianpin_kuang.png", 12},    // 3 dessert: cream (naiyou)
    {"tangguo%d_tianpin_kuang.png", 6},    // 4 dessert: sweets (tangguo)
    {"shuiguo_%d_tianpin_kuang.png", 6},   // 5 dessert: fruit topping
};
constexpr int ListKindCount = static_cast<int>(sizeof ListKinds / sizeof ListKinds[0]);
// The first list of each kind and the step the panel counts from.
constexpr int FruitFirstList = 0;
constexpr int DessertFirstList = 3;

// What a chosen icon becomes, by the first part of its name that matches.
enum class Choice { Topping, Platter, Plate, Dressing, Cream, Sweets, None };
struct ChoiceRule {
  const char* iconNamePart;
  const char* picture;  // "%d" from 1
  Choice choice;
  const char* frame;  // panel frame the picture flies to
  const char* slot;   // and its slot there
  const char* slotNamePart;  // how addWuPin knows the picture again
};
constexpr ChoiceRule ChoiceRules[] = {
    // "shuiguo_" first: a dessert topping icon also holds "shuiguo".
    {"shuiguo_", "_shuiguo%d_tianpin.png", Choice::Topping, "tianpinshiwu_zhizuo", "shuiguo_tianpin",
     "_shuiguo"},
    {"shuiguo", "shuiguopinpan%d.png", Choice::Platter, "shuiguo_zhizuokuang", "shuiguopinpan_zhizuo",
     "shuiguopinpan"},
    {"panzi", "panzi%d_shuiguo.png", Choice::Plate, "shuiguo_zhizuokuang", "panzi_shuiguo_zhizuo",
     "panzi"},
    {"shalajiang", "shalajiang%d_shuiguo.png", Choice::Dressing, "shuiguo_zhizuokuang",
     "shalajiang_shuiguo", "shalajiang"},
    {"naiyou", "naiyou%d_tianpin.png", Choice::Cream, "tianpinshiwu_zhizuo", "naiyou_tianpin",
     "naiyou"},
    {"tangguo", "tangguo%d_tianpin.png", Choice::Sweets, "tianpinshiwu_zhizuo", "tangguo_tianpin",
     "tangguo"},
};

// The rule for an icon name, or null.
inline const ChoiceRule* choiceForIcon(const char* name) {
  for (const ChoiceRule& rule : ChoiceRules) {
    if (std::strstr(name, rule.iconNamePart)) return &rule;
  }
  return nullptr;
}

// The slot of a picture already chosen: the first of the pictures' own name parts that matches,
// in the order plate, arrangement, dressing, cream, sweets, topping.
constexpr Choice SlotOrder[] = {Choice::Plate, Choice::Platter, Choice::Dressing,
                                Choice::Cream, Choice::Sweets,  Choice::Topping};
inline const ChoiceRule* ruleFor(Choice choice) {
  for (const ChoiceRule& rule : ChoiceRules) {
    if (rule.choice == choice) return &rule;
  }
  return nullptr;
}
inline const ChoiceRule* choiceForPicture(const char* name) {
  for (Choice choice : SlotOrder) {
    const ChoiceRule* rule = ruleFor(choice);
    if (rule && std::strstr(name, rule->slotNamePart)) return rule;
  }
  return nullptr;
}

}  // namespace picnic
