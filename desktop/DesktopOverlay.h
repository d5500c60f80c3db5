// What the desktop draws over the game in place of the phone's advertisements and its quit
// message: a banner strip, a full-window interstitial or reward video that closes itself after
// a few seconds or at any tap (each says it is an advertisement and has a large close button),
// and the quit dialog (quit / keep playing). An advertisement's "learn more" (its button, or a
// tap on the banner) waits behind the parental gate.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Math.h"

namespace eng {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Scene;
}  // namespace eng

namespace desktop {

class DesktopOverlay {
 public:
  enum class Modal { None, Interstitial, RewardVideo, QuitDialog };

  DesktopOverlay();
  ~DesktopOverlay();
  DesktopOverlay(const DesktopOverlay&) = delete;
  DesktopOverlay& operator=(const DesktopOverlay&) = delete;

  void showBanner();
  void hideBanner();
  bool isBannerShown() const;
  // Replaces any modal panel; `seconds` 0 keeps it until tapped.
  void showInterstitial(float seconds);
  void showRewardVideo(float seconds, std::function<void()> closed);
  void showQuitDialog();
  // A saved photo: a short white flash over the window, then a small picture of the saved
  // file in a corner for a moment. A file that does not load gives the flash and one line.
  void showPhotoTaken(const std::string& picturePath);
  Modal modal() const { return _modal; }
  // The layer drawn above the running scene (it travels with every scene switch).
  eng::Node* root() const { return _root.get(); }

 private:
  void follow(eng::Scene* scene);
  void openModal(Modal kind, const char* picture, float seconds);
  // A button on the open sheet at `at` design points from the window centre.
  void addSheetButton(const char* picture, const char* name, eng::Vec2 at);
  // An advertisement's "learn more", behind the parental gate.
  static void learnMore();
  void closeModal();
  // A tap while a modal panel is up; the game underneath never sees it.
  bool onTap(eng::Vec2 point);
  // The back key (Escape) on the quit dialog means "play on", as its keep button does.
  bool onKey(int keyCode, bool pressed);

  eng::RefPtr<eng::Node> _root;
  eng::WeakRef<eng::Node> _banner;
  eng::WeakRef<eng::Node> _panel;
  eng::RefPtr<eng::EventListenerTouchOneByOne> _listener;
  eng::RefPtr<eng::EventListenerKeyboard> _keys;
  // The key whose press closed the dialog: its release is no back key for the game either.
  int _swallowRelease = -1;
  Modal _modal = Modal::None;
  std::function<void()> _onVideoClosed;
  int _sceneListener = 0;
};

}  // namespace desktop
