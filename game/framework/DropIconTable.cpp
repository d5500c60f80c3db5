/*
 * Decides how the floating copy of a lifted tool looks and sits, by searching an ordered table for
 * the tool's name. findDropIconRule walks the rows from the top and returns the first that matches
 * accepts, so the order of the rows is part of the rule. The broad last row must stay last, since
 * a row placed after it would never be reached.
 */
#include "game/framework/DropIconTable.h"

namespace {

using M = DropNameMatch;
using E = DropExtra;
using P = DropPlacement;

// Anchors are in units of the icon's own size: (1, 0) hangs the item up and left of the finger;
// (9, 0) and (40, 0) carry it far to the left, clear of the hand.
constexpr DropIconRule Rules[] = {
    {.match = M::Contains,
     .names = {"daizhuangwupin"},
     .extra = E::BigScalePlusTenth,
     .placement = P::FingerKeepScale},
    {.match = M::Contains,
     .names = {"shuiguo", "dangao", "yinliao", "tiandian"},
     .extra = E::ShelfAnchor,
     .placement = P::OwnZ},
    {.names = {"bingdai"}, .picture = "bingdai_guanka3.png"},
    {.names = {"xiaoyanpenji"}, .picture = "xiaoyanpenji_guanka3.png"},
    {.names = {"pentou"}, .picture = "dapentou_guanka3.png", .hasRotation = true, .rotation = 40},
    {.names = {"zhenxian"},
     .picture = "zhen_guanka3.png",
     .hasAnchor = true,
     .anchorX = 9,
     .anchorY = 0,
     .extra = E::TurnNeedle},
    {.names = {"maojin"}, .picture = "maojinkai_guanka4.png"},
    {.names = {"dress"},
     .picture = "hao_dress_teacher.png",
     .extra = E::GrowDress,
     .placement = P::FingerKeepScale},
    {.names = {"yangqizhao"}, .picture = "yangqizhao_zawu_guanka4.png"},
    {.names = {"button_qianzi"}},
    {.names = {"button_xguangpian"}, .picture = "xguangpian_guanka6.png"},
    {.names = {"button_yanyaoshui"}, .picture = "zhengchang_yanyaoshui.png"},
    {.names = {"button_maoshua"},
     .picture = "maoshua_guanka6.png",
     .hasRotation = true,
     .rotation = -25,
     .extra = E::BrushSound},
    {.names = {"button_huluobo", "food_huluobo"},
     .picture = "huluobo_guanka6.png",
     .hasAnchor = true,
     .anchorX = 1,
     .anchorY = 0},
    {.names = {"food_xilanhua"},
     .picture = "xilanhua_guanka6.png",
     .hasAnchor = true,
     .anchorX = 1,
     .anchorY = 0},
    {.names = {"food_xihongshi"},
     .picture = "xihongshi_guanka6.png",
     .hasAnchor = true,
     .anchorX = 1,
     .anchorY = 0},
    {.names = {"food_tudou"},
     .picture = "tudou_guanka6.png",
     .hasAnchor = true,
     .anchorX = 1,
     .anchorY = 0},
    {.names = {"food_qiezi"},
     .picture = "qiezi_guanka6.png",
     .hasAnchor = true,
     .anchorX = 1,
     .anchorY = 0},
    {.names = {"kou1_anquandai"},
     .hasAnchor = true,
     .anchorX = 0.5f,
     .anchorY = 0.5f,
     .hasRotation = true,
     .rotation = 0},
    {.names = {""}, .placement = P::OwnZ},
    {.names = {"tuopan_panneiwupin"}},
    {.match = M::Contains, .names = {"_yingbi"}, .hasAnchor = true, .anchorX = 40, .anchorY = 0},
    {.names = {"xguangpian_guanka6"}, .hasAnchor = true, .anchorX = 0.5f, .anchorY = 0.5f},
    // Everything else hangs from the finger by its bottom-right corner.
    {.match = M::Contains, .names = {""}, .hasAnchor = true, .anchorX = 1, .anchorY = 0},
};

// An Is row needs the whole name: "zhenxian_2" misses the "zhenxian" row and falls through to the
// last one. In a Contains row an empty candidate is found at position 0 of every name, which is
// how the last row catches everything, while in an Is row it fits only an empty name.
bool matches(const DropIconRule& rule, std::string_view name) {
  for (const char* candidate : rule.names) {
    if (!candidate) break;
    const bool hit =
        rule.match == M::Is ? name == candidate : name.find(candidate) != std::string_view::npos;
    if (hit) return true;
  }
  return false;
}

}  // namespace

// When two rows fit, the upper one wins: "shuiguo_yingbi" takes the shelf row and never gets the
// anchor of 40 from the "_yingbi" row. The returned reference points into the constant table, so
// it stays valid after the call.
const DropIconRule& findDropIconRule(std::string_view name) {
  for (const DropIconRule& rule : Rules) {
    if (matches(rule, name)) return rule;
  }
  return Rules[sizeof Rules / sizeof Rules[0] - 1];
}
