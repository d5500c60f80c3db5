// The node names, pictures, sounds and timings the first-aid level's files share.
#pragma once

#include <string>

#include "engine/base/Math.h"

namespace levelthree {

// Layouts: the boy (shared with the shopping levels), the tool box, the tray's home.
constexpr const char* ToolBoxLayout = "guanka3_ui1.csb";
constexpr const char* TrayLayout = "guanka3_ui2.csb";

// renwu: character; shenshangzawu: things on his body.
constexpr const char* Boy = "boy";
constexpr const char* BoyRenwu = "boy_renwu";
constexpr const char* BodyItems = "shenshangzawu";
// yifu: clothes; the torn ones he wears on the trip, hidden in the shopping levels.
constexpr const char* TripClothes = "yifu_guanka3";
constexpr const char* MouthGroup = "mouth_boy_renwu";
constexpr const char* Mouth = "nanguo_mouth";
constexpr const char* EyebrowGroup = "eyebrows_boy_renwu";
constexpr const char* Eyebrows = "nanguo_eyebrows";

// mifengci: bee stings; bao: bumps (and the bandages kept hidden among them); shangkou: wounds;
// wuni: mud; podong: holes.
constexpr const char* Stings = "mifengci";
constexpr const char* Bumps = "bao";
constexpr const char* BandageWord = "bingdai";
constexpr const char* Wounds = "shangkou";
constexpr const char* Mud = "wuni";
// Its arrow sits 30 points higher, clear of the shoe.
constexpr const char* RaisedMudSpot = "wuni1";
constexpr float RaisedMudArrow = 30;
constexpr const char* Holes = "podong";

// The numbered ones: "mifengci1" .. "mifengci3", "bingdai1" .. "bingdai3", "podong1", "podong2".
inline std::string numbered(const char* word, int number) { return word + std::to_string(number); }

// tuopan: tray; gongju: tools; gongjukuang: the box's frame.
constexpr const char* Tray = "tuopan_guanka3";
constexpr const char* TrayHome = "tuopan_gongju";
constexpr const char* ToolBox = "gongju";
constexpr const char* ToolFrame = "gongjukuang";

constexpr const char* Tweezers = "niezi";
// The tweezers in the hand, and on them the tip's touch box (pengzhuang: collision) and the
// empty tips (xiceng) that show while they hold nothing.
constexpr const char* TweezersInHand = "niezi2";
constexpr const char* TweezerTip = "niezipengzhuang";
constexpr const char* TweezerTips = "xiceng";
constexpr const char* Bandage = "bingdai";
constexpr const char* Spray = "xiaoyanpenji";
constexpr const char* Shower = "pentou";
constexpr const char* Needle = "zhenxian";

constexpr const char* RewardLock = "RewardLock";
constexpr int NeedleRewardSlot = 1;
constexpr eng::Vec2 BadgePosition{30, 50};

// baci: pull out; tiedongxi: stick something on; penshui: spray water.
constexpr const char* PullSound = "baci.mp3";
constexpr const char* StickSound = "tiedongxi.mp3";
constexpr const char* SprayLoop = "penshui.mp3";
// The particle files, by the platform's name: penyao (spray medicine), penshui (spray water).
constexpr const char* SprayParticle = "penyao";
constexpr const char* WaterParticle = "penshui";

constexpr float FlightSeconds = 0.3f;
// A tag for the icon's flight home, so a second release does not start a second one.
constexpr int FlightTag = 3301;
constexpr int FadeTag = 3302;
constexpr int FaceBounceTag = 3303;

}  // namespace levelthree
