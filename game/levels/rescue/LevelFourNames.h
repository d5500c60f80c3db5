// The names the fire rescue finds its nodes, pictures and sounds by (pinyin, as the layouts and
// the asset pack name them). The few looked up on every move of a drag that are too long for a
// short string are strings already, so a move allocates nothing.
#pragma once

#include <string>

namespace levelfour {

// Layouts: the tool box and the large syringe (gongjuda: big tool).
inline constexpr const char* ToolBoxLayout = "guanka4_ui1.csb";
inline constexpr const char* BigToolLayout = "guanka4_ui2.csb";

// The tools in the box (miehuoqi: extinguisher, yangqizhao: oxygen mask, maojin: towel,
// zhentong: syringe), the box itself, and the two tools as they are held in the hand.
inline constexpr const char* ToolBox = "gongjukuang";
inline constexpr const char* ExtinguisherTool = "miehuoqi";
inline constexpr const char* MaskTool = "yangqizhao";
inline constexpr const char* TowelTool = "maojin";
inline constexpr const char* SyringeTool = "zhentong";
inline constexpr const char* DressTool = "dress";
inline constexpr const char* ExtinguisherInHand = "miehuoqi2";
inline constexpr const char* SyringeInHand = "zhentong2";
// Parts of the extinguisher in hand: bottle (pingzi), nozzle (miehuo), the two spray pictures.
inline const std::string Bottle = "pingzi_miehuoqi_guanka4";
inline constexpr const char* Nozzle = "miehuo";
inline const std::string SprayIdle = "donghua1_miehuoqi_guanka4";
inline const std::string SprayJet = "donghua2_miehuoqi_guanka4";
inline constexpr const char* PlainExtinguisherPicture = "_miehuoqi_guanka4.png";
// The rear (hou) of the syringe in hand.
inline const std::string SyringeRear = "hou_zhentong_guanka4";
// The large syringe: its press area (quyu: area), plunger (huosai), liquid (yeti), hint host.
inline constexpr const char* BigSyringe = "zhentong_gongjuda";
inline constexpr const char* PressArea = "quyu_zhenguan";
inline constexpr const char* Plunger = "huosai_zhentong";
inline constexpr const char* Liquid = "yeti_zhentong";
inline constexpr const char* SyringeHint = "tishi";

// The fires of the background layout and their hit areas in the character layout.
inline constexpr const char* Fires[] = {"Particle_fire1", "Particle_fire2"};
inline constexpr const char* FireAreas[] = {"firesize1", "firesize2"};
// The host of the arrow hint (tishi: hint).
inline constexpr const char* HintHost = "TiShi";

// The teacher (renwu: character) and what she wears and carries (shenshangzawu: things on the
// body; huichen: dust; shuipao: blisters; chaohong: flush; wuqi: mist).
inline constexpr const char* TeacherCharacter = "techer";
inline constexpr const char* DressSlot = "dress_teacher";
inline const std::string MendedDress = "hao_dress_teacher";
inline constexpr const char* MendedDressPicture = "hao_dress_teacher.png";
inline constexpr const char* TornDressPicture = "po_dress_teacher.png";
inline constexpr const char* MouthHolder = "mouth_teacher_renwu";
inline constexpr const char* MouthSprite = "xiao_mouth";
inline constexpr const char* EyebrowHolder = "eyebrows_teacher_renwu";
inline constexpr const char* EyebrowSprite = "xiao_eyebrows";
inline constexpr const char* BodyThings = "shenshangzawu";
inline constexpr const char* MaskArea = "_yangqizhao";
inline constexpr const char* MaskOnFace = "yangqizhao";
inline constexpr const char* MaskPicture = "yangqizhao";
inline constexpr const char* Mist = "wuqi_yangqizhao";
inline constexpr const char* MistPictures[] = {"wuqi1_1_zawu_guanka4.png",
                                               "wuqi1_2_zawu_guanka4.png"};
inline constexpr const char* DustHolder = "huichen";
inline constexpr const char* BlisterHolder = "shuipao";
inline constexpr const char* Flush = "chaohong";

// Sounds: the extinguisher's and the towel's loops, the spray-gun loop other levels leave behind,
// and the effects.
inline constexpr const char* ExtinguisherLoop = "miehuoqi.mp3";
inline constexpr const char* TowelLoop = "goushumao.mp3";
inline constexpr const char* SprayLoop = "penshui.mp3";
inline constexpr const char* Loops[] = {SprayLoop, ExtinguisherLoop, TowelLoop};
inline constexpr const char* StickSound = "tiedongxi.mp3";
inline constexpr const char* MaskSound = "yangqizhao.mp3";
// shachong: the spray's particles.
inline constexpr const char* SprayParticles = "shachong";

}  // namespace levelfour
