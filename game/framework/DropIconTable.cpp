#include "game/framework/DropIconTable.h"

namespace {

using M = DropNameMatch;
using E = DropExtra;
using P = DropPlacement;

// Anchors are in units of the icon's own size: (1, 0) hangs the item up and left of the finger;
// (9, 0) and (40, 0) carry it far to the left, clear of the hand.
constexpr DropIconRule Rules[] = {
    {M::Contains, {"daizhuangwupin"}, nullptr, false, 0, 0, false, 0, E::BigScalePlusTenth,
     P::FingerKeepScale},
    {M::Contains, {"shuiguo", "dangao", "yinliao", "tiandian"}, nullptr, false, 0, 0, false, 0,
     E::ShelfAnchor, P::OwnZ},
    {M::Is, {"bingdai"}, "bingdai_guanka3.png", false, 0, 0, false, 0, E::None, P::Tail},
    {M::Is, {"xiaoyanpenji"}, "xiaoyanpenji_guanka3.png", false, 0, 0, false, 0, E::None, P::Tail},
    {M::Is, {"pentou"}, "dapentou_guanka3.png", false, 0, 0, true, 40, E::None, P::Tail},
    {M::Is, {"zhenxian"}, "zhen_guanka3.png", true, 9, 0, false, 0, E::TurnNeedle, P::Tail},
    {M::Is, {"maojin"}, "maojinkai_guanka4.png", false, 0, 0, false, 0, E::None, P::Tail},
    {M::Is, {"dress"}, "hao_dress_teacher.png", false, 0, 0, false, 0, E::GrowDress,
     P::FingerKeepScale},
    {M::Is, {"yangqizhao"}, "yangqizhao_zawu_guanka4.png", false, 0, 0, false, 0, E::None, P::Tail},
    {M::Is, {"button_qianzi"}, nullptr, false, 0, 0, false, 0, E::None, P::Tail},
    {M::Is, {"button_xguangpian"}, "xguangpian_guanka6.png", false, 0, 0, false, 0, E::None,
     P::Tail},
    {M::Is, {"button_yanyaoshui"}, "zhengchang_yanyaoshui.png", false, 0, 0, false, 0, E::None,
     P::Tail},
    {M::Is, {"button_maoshua"}, "maoshua_guanka6.png", false, 0, 0, true, -25, E::BrushSound,
     P::Tail},
    {M::Is, {"button_huluobo", "food_huluobo"}, "huluobo_guanka6.png", true, 1, 0, false, 0,
     E::None, P::Tail},
    {M::Is, {"food_xilanhua"}, "xilanhua_guanka6.png", true, 1, 0, false, 0, E::None, P::Tail},
    {M::Is, {"food_xihongshi"}, "xihongshi_guanka6.png", true, 1, 0, false, 0, E::None, P::Tail},
    {M::Is, {"food_tudou"}, "tudou_guanka6.png", true, 1, 0, false, 0, E::None, P::Tail},
    {M::Is, {"food_qiezi"}, "qiezi_guanka6.png", true, 1, 0, false, 0, E::None, P::Tail},
    {M::Is, {"kou1_anquandai"}, nullptr, true, 0.5f, 0.5f, true, 0, E::None, P::Tail},
    {M::Is, {""}, nullptr, false, 0, 0, false, 0, E::None, P::OwnZ},
    {M::Is, {"tuopan_panneiwupin"}, nullptr, false, 0, 0, false, 0, E::None, P::Tail},
    {M::Contains, {"_yingbi"}, nullptr, true, 40, 0, false, 0, E::None, P::Tail},
    {M::Is, {"xguangpian_guanka6"}, nullptr, true, 0.5f, 0.5f, false, 0, E::None, P::Tail},
    // Everything else hangs from the finger by its bottom-right corner.
    {M::Contains, {""}, nullptr, true, 1, 0, false, 0, E::None, P::Tail},
};

bool matches(const DropIconRule& rule, std::string_view name) {
  for (const char* candidate : rule.names) {
    if (!candidate) break;
    const bool hit = rule.match == M::Is ? name == candidate
                                         : name.find(candidate) != std::string_view::npos;
    if (hit) return true;
  }
  return false;
}

}  // namespace

const DropIconRule& findDropIconRule(std::string_view name) {
  for (const DropIconRule& rule : Rules) {
    if (matches(rule, name)) return rule;
  }
  return Rules[sizeof Rules / sizeof Rules[0] - 1];
}
