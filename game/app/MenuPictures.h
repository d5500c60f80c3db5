// The pictures and sounds of the in-game menu (anniu: button).
#pragma once

namespace menupictures {

constexpr const char* Menu = "anniu3.png";
constexpr const char* MenuOpen = "anniu4.png";
// The sound pictures show the present state, not what a press will do: SoundOn is up while
// StartScene::isSound is true.
constexpr const char* SoundOn = "anniu5.png";
constexpr const char* SoundOff = "anniu6.png";
constexpr const char* Replay = "anniu7.png";
constexpr const char* Photo = "anniu8.png";
constexpr const char* Star = "anniu9.png";
constexpr const char* Home = "anniu10.png";
constexpr const char* Back = "anniu11.png";
constexpr const char* Finish = "anniu_right.png";

// StartScene preloads both sounds by file name, so a renamed file must change there too.
constexpr const char* ClickSound = "buttonup.mp3";
constexpr const char* PhotoSound = "takephotos.mp3";

}  // namespace menupictures
