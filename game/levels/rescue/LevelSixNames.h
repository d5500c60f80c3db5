// Names of the rabbit level's layouts and of the nodes and pictures inside them, shared by the
// level's files (guanka: level; shen shang za wu: things on the body).
#pragma once

#include "engine/scene/Node.h"

namespace levelsix {

inline constexpr const char* RabbitLayoutName = "guanka6";
inline constexpr const char* ToolBoxFile = "guanka6_ui1.csb";
inline constexpr const char* FoodPanelFile = "guanka6_ui2.csb";
inline constexpr const char* TrayFile = "guanka6_ui3.csb";
inline constexpr const char* CentreAnchor = "center";
inline constexpr int SmallScaleMode = 0;

// The rabbit layout.
inline constexpr const char* RabbitWinkName = "rabbit";
inline constexpr const char* Body = "shenshangzawu";
inline constexpr const char* ClosedEyeGroup = "biyan";
inline constexpr const char* ClosedEye = "biyan1_rabbit";
inline constexpr const char* EyebrowGroup = "eyebrow";
inline constexpr const char* Eyebrows = "tongku_eyebrows";
inline constexpr const char* MouthGroup = "mouth_rabbit_guanka6";
inline constexpr const char* Mouth = "tongku_mouth";
inline constexpr const char* MouthArrowPoint = "chidongxi_mouth";
inline constexpr const char* PliersArrow = "jiantou_guanka6";
inline constexpr const char* EatenFood = "chidongxi";
inline constexpr const char* EatenFoodSprite = "falyfood";
// bu shou jia: the trap; gu jia: the bones; bang tui: the leg in a splint; hong yan: red eyes;
// shu zhi: burrs (their child shuzhi4 is where the brush hint points).
inline constexpr const char* Trap = "bushoujia";
inline constexpr const char* Plate = "xguangpian_guanka6";
inline constexpr const char* Bones = "gujia";
inline constexpr const char* Leg = "bangtui";
inline constexpr const char* FittedSplint = "bangtui_zawu_guanka6";
// Inside it: the picture of the splint being fitted, which slides off as the fitted one slides on.
inline constexpr const char* FittingSplint = "bangtui_zawu";
inline constexpr const char* DoneSplint = "bangtui_wancheng";
inline constexpr const char* RedEyes = "hongyan";
inline constexpr const char* LeftEye = "hongyan_zuo";
inline constexpr const char* RightEye = "hongyan_you";
inline constexpr const char* Burrs = "shuzhi";
inline constexpr const char* BrushHintBurr = "shuzhi4";
// yan yao shui: eye drops; where a drop lands on the left and the right eye.
inline constexpr const char* LeftEyeMark = "yanyaoshui1";
inline constexpr const char* RightEyeMark = "yanyaoshui2";

// The tool box (gong ju kuang).
inline constexpr const char* ToolBox = "gongjukuang";
inline constexpr const char* PliersButton = "button_qianzi";
inline constexpr const char* XrayButton = "button_xguangpian";
inline constexpr const char* DropsButton = "button_yanyaoshui";
inline constexpr const char* BrushButton = "button_maoshua";
inline constexpr const char* CarrotButton = "button_huluobo";
inline constexpr const char* PliersInHand = "qianzi";
inline constexpr const char* Bottle = "zhengchang_yanyaoshui";
inline constexpr const char* LeftDrop = "shuidi_yanyaoshui1";
inline constexpr const char* RightDrop = "shuidi_yanyaoshui2";
inline constexpr const char* LeftTapHint = "dianji1";
inline constexpr const char* RightTapHint = "dianji2";
// Falling drops and tap hints are pictures, not tools a finger can take.
inline constexpr const char* DropPrefix = "shuidi_";
inline constexpr const char* TapHintPrefix = "dianji";

// The food panel (zi gong ju kuang: the panel's box).
inline constexpr const char* PanelBox = "zigongjukuang";
inline constexpr const char* PanelClose = "button";
inline constexpr const char* Broccoli = "food_xilanhua";
inline constexpr const char* Potato = "food_tudou";
inline constexpr const char* FoodMark = "food";
inline constexpr const char* FoodPrefix = "food_";

// The tray layout (tuo pan: tray).
inline constexpr const char* Tray = "tuopan";
inline constexpr const char* TraySplint = "bangtui_gongju_guanka6";
inline constexpr const char* WorkingPliers = "qianzi";
inline constexpr const char* Film = "xguangpian";

// Pictures.
inline constexpr const char* BottlePicture = "zhengchang_yanyaoshui.png";
inline constexpr const char* SqueezedPicture = "jiya_yanyaoshui.png";
inline constexpr const char* BonesPicture = "gujia_zawu_guanka6.png";
inline constexpr const char* RedSpotPicture = "hongdian_zawu_guanka6.png";
inline constexpr const char* BonePicture = "gutou_zawu_guanka6.png";
inline constexpr const char* EatingEyebrows = "chidongxi_eyebrows_rabbit.png";
inline constexpr const char* EatingMouth = "chidongxi_mouth_rabbit.png";

// Action tags on the mouth: a face's pulse, and the chewing (which a face leaves alone).
inline constexpr int FaceActionTag = 6601;
inline constexpr int ChewTag = 6602;

// Sounds.
inline constexpr const char* TouchSound = "tiedongxi.mp3";
inline constexpr const char* PliersSound = "banshou.mp3";
inline constexpr const char* BrushLoop = "goushumao.mp3";
inline constexpr const char* EatSound = "eat.mp3";

// A direct child by name; null for a missing parent.
inline eng::Node* childOf(eng::Node* parent, const char* name) {
  return parent ? parent->getChildByName(name) : nullptr;
}

}  // namespace levelsix
