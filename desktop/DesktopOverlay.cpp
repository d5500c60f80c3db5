/*
 * Hangs one root node on the running scene and draws everything on it: the banner lowest, at most
 * one modal panel above it, then the photo flash and thumbnail. Every panel opens through
 * openModal, which first closes the old one, and the timer, a tap and the back key end in
 * closeModal, which clears the panel, its timer and its state together. Touches and keys are heard
 * ahead of the game's listeners but claimed only when they concern the overlay. The constructor
 * and destructor both use the Director, so it must outlive the overlay.
 */
#include "desktop/DesktopOverlay.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/assets/Image.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/ParentalGate.h"

namespace desktop {

namespace {

// Above anything a screen of the game puts in its scene.
constexpr int OverlayZ = 1 << 30;
// Asked before every listener of the game.
constexpr int ModalTouchPriority = -1000;
constexpr const char* CloseKey = "desktop.modal.close";
constexpr eng::Color4B Dim{0, 0, 0, 200};
// Sheets and buttons are placed in points of a 768 by 1024 page; fitScale converts them to window
// points.
constexpr float DesignWidth = 768.0f;
constexpr float DesignHeight = 1024.0f;

constexpr const char* BannerPicture = "desktop_banner.png";
constexpr const char* InterstitialPicture = "desktop_interstitial.png";
constexpr const char* RewardVideoPicture = "desktop_ad_video.png";
constexpr const char* CloseButtonPicture = "desktop_ad_close.png";
constexpr const char* LearnMorePicture = "desktop_ad_learn_more.png";
constexpr const char* QuitPicture = "desktop_quit_dialog.png";
constexpr const char* QuitButtonPicture = "desktop_quit_button.png";
constexpr const char* KeepButtonPicture = "desktop_keep_button.png";
constexpr const char* QuitButtonName = "quit";
constexpr const char* KeepButtonName = "keep";
constexpr const char* CloseButtonName = "ad_close";
constexpr const char* LearnMoreName = "ad_learn_more";
// Where the close and "learn more" buttons sit on an advertisement's sheet, in its own points
// from its centre: the close button on the top-right corner, big enough for any finger.
constexpr eng::Vec2 CloseButtonAt{240, 340};
constexpr eng::Vec2 LearnMoreAt{0, -320};
constexpr const char* FlashName = "photoFlash";
constexpr const char* ThumbnailName = "photoThumbnail";
constexpr const char* ThumbnailTexture = "desktop.photo.thumbnail";
constexpr float FlashSeconds = 0.35f;
constexpr float ThumbnailSeconds = 2.0f;
constexpr float ThumbnailFadeSeconds = 0.4f;
// The thumbnail's width as a share of the window's, and its margin from the corner.
constexpr float ThumbnailShare = 0.24f;
constexpr float ThumbnailMargin = 16.0f;

eng::Size window() { return eng::Director::getInstance()->getWinSize(); }

// The smaller ratio wins so that the whole page fits: a 1536 by 1024 window gives min(2, 1) = 1
// and leaves spare room at the sides.
float fitScale() {
  const eng::Size w = window();
  return std::min(w.width / DesignWidth, w.height / DesignHeight);
}

// The point is brought into the node's own space, so the unscaled content size is the right box
// whatever the node's scale or anchor. A null node counts as a miss, which lets callers pass a
// banner or button that is not there.
bool hits(eng::Node* node, eng::Vec2 point) {
  if (!node) return false;
  const eng::Size size = node->getContentSize();
  return eng::Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(point));
}

}  // namespace

DesktopOverlay::DesktopOverlay() : _root(eng::Node::create()) {
  eng::Director* director = eng::Director::getInstance();
  _root->setName("DesktopOverlay");
  _listener = eng::EventListenerTouchOneByOne::create();
  _listener->setSwallowTouches(true);
  // Claims the touch only under a modal panel or on the banner; any other touch returns false and
  // stays with the game.
  _listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
    return _modal != Modal::None || hits(_banner.get(), touch->getLocation());
  };
  // The tap counts where the finger lifts, so a touch that starts on the banner and slides off it
  // does nothing.
  _listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onTap(touch->getLocation()); };
  director->getEventDispatcher()->addEventListenerWithFixedPriority(_listener.get(),
                                                                    ModalTouchPriority);
  _keys = eng::EventListenerKeyboard::create();
  _keys->onKeyPressed = [this](int key, eng::Event* event) {
    if (onKey(key, true)) event->stopPropagation();
  };
  _keys->onKeyReleased = [this](int key, eng::Event* event) {
    if (onKey(key, false)) event->stopPropagation();
  };
  director->getEventDispatcher()->addEventListenerWithFixedPriority(_keys.get(),
                                                                    ModalTouchPriority);
  // Scene switches carry the root along; the call to follow below covers a scene that is already
  // running.
  _sceneListener =
      director->addSceneChangeListener([this](eng::Scene* scene, bool, float) { follow(scene); });
  follow(director->getRunningScene());
}

// The listeners and the closing timer hold lambdas that capture this, so all of them must be gone
// before the members are destroyed.
DesktopOverlay::~DesktopOverlay() {
  eng::Director* director = eng::Director::getInstance();
  director->removeSceneChangeListener(_sceneListener);
  director->getEventDispatcher()->removeEventListener(_listener.get());
  director->getEventDispatcher()->removeEventListener(_keys.get());
  director->getScheduler()->unscheduleAllForTarget(_root.get());
  _root->removeFromParent();
}

// Does nothing without a scene or when the root already hangs there, so repeated reports of one
// scene are harmless.
void DesktopOverlay::follow(eng::Scene* scene) {
  if (!scene || _root->getParent() == scene) return;
  // Moved, not cleaned up: a panel's closing timer goes on in the new scene.
  _root->removeFromParentAndCleanup(false);
  scene->addChild(_root.get(), OverlayZ);
}

void DesktopOverlay::showBanner() {
  if (_banner) return;
  eng::Sprite* banner = eng::Sprite::create(BannerPicture);
  const eng::Size w = window();
  banner->setAnchorPoint({0.5f, 1.0f});
  banner->setPosition(w.width / 2, w.height);
  // Width and height scale separately: the strip always spans the window, while its height follows
  // the window's height. With the top-centre anchor it hangs from the upper edge.
  banner->setScale(w.width / banner->getContentSize().width, w.height / DesignHeight);
  _root->addChild(banner, 0);
  _banner = banner;
}

// Dropping the reference at once makes isBannerShown answer false and lets showBanner build a new
// banner. Without a banner this does nothing.
void DesktopOverlay::hideBanner() {
  if (eng::Node* banner = _banner.get()) banner->removeFromParent();
  _banner.reset();
}

bool DesktopOverlay::isBannerShown() const { return static_cast<bool>(_banner); }

void DesktopOverlay::showInterstitial(float seconds) {
  openModal(Modal::Interstitial, InterstitialPicture, seconds);
  addSheetButton(CloseButtonPicture, CloseButtonName, CloseButtonAt);
  addSheetButton(LearnMorePicture, LearnMoreName, LearnMoreAt);
}

void DesktopOverlay::showRewardVideo(float seconds, std::function<void()> closed) {
  openModal(Modal::RewardVideo, RewardVideoPicture, seconds);
  addSheetButton(CloseButtonPicture, CloseButtonName, CloseButtonAt);
  // Stored only after openModal, whose closeModal would otherwise see the new callback when one
  // video replaces another and run it too early.
  _onVideoClosed = std::move(closed);
}

// Needs a panel from openModal and does nothing without one. In a 384 by 512 window the scale is
// 0.5, so the close button at (240, 340) lands at 192 + 120 = 312 and 256 + 170 = 426.
void DesktopOverlay::addSheetButton(const char* picture, const char* name, eng::Vec2 at) {
  eng::Node* panel = _panel.get();
  if (!panel) return;
  const eng::Size w = window();
  const float scale = fitScale();
  eng::Sprite* button = eng::Sprite::create(picture);
  button->setName(name);
  button->setScale(scale);
  button->setPosition(w.width / 2 + at.x * scale, w.height / 2 + at.y * scale);
  panel->addChild(button, 2);
}

void DesktopOverlay::learnMore() {
  // Whatever an advertisement links to lies outside the game: a grown-up goes first.
  ParentalGate::ask([](bool passed) {
    if (passed) eng::log("ad: learn more (the stand-in has no page to open)");
  });
}

void DesktopOverlay::showQuitDialog() {
  // Zero seconds means no closing timer: the dialog waits for an answer.
  openModal(Modal::QuitDialog, QuitPicture, 0);
  const eng::Size w = window();
  const float scale = fitScale();
  const struct {
    const char* picture;
    const char* name;
    float x;
  } buttons[] = {{QuitButtonPicture, QuitButtonName, -130}, {KeepButtonPicture, KeepButtonName, 130}};
  for (const auto& b : buttons) {
    eng::Sprite* button = eng::Sprite::create(b.picture);
    button->setName(b.name);
    button->setScale(scale);
    // In a 768 by 1024 window the buttons sit at x 254 and 514, both at y 412. Their names are how
    // onTap finds them again.
    button->setPosition(w.width / 2 + b.x * scale, w.height / 2 - 100 * scale);
    _panel->addChild(button, 1);
  }
}

// Closing first cancels the old panel's timer and, if that panel was a reward video, runs its
// callback before the new panel exists. The buttons are added by the callers afterwards, above the
// sheet.
void DesktopOverlay::openModal(Modal kind, const char* picture, float seconds) {
  closeModal();
  const eng::Size w = window();
  // The dim sits behind the sheet, not above it in the tree: colour and opacity cascade, and
  // a black parent would darken the sheet and its buttons to nothing.
  eng::Node* panel = eng::Node::create();
  panel->addChild(eng::LayerColor::create(Dim, w.width, w.height));
  eng::Sprite* sheet = eng::Sprite::create(picture);
  sheet->setPosition(w.width / 2, w.height / 2);
  sheet->setScale(fitScale());
  panel->addChild(sheet);
  _root->addChild(panel, 1);
  _panel = panel;
  _modal = kind;
  if (seconds > 0) {
    // Keyed on the root rather than the panel, so closeModal can cancel it by name and it survives
    // a scene switch with the root.
    eng::Director::getInstance()->getScheduler()->schedule(
        [this](float) { closeModal(); }, _root.get(), 0, 0, seconds, false, CloseKey);
  }
}

// Can be called with nothing open. The timer goes first, or one left over from a panel closed by a
// tap would later close whichever panel came next.
void DesktopOverlay::closeModal() {
  eng::Director::getInstance()->getScheduler()->unschedule(CloseKey, _root.get());
  if (eng::Node* panel = _panel.get()) panel->removeFromParent();
  _panel.reset();
  const bool wasVideo = _modal == Modal::RewardVideo;
  _modal = Modal::None;
  // Runs last, with the state already cleared, and the member is emptied before the call. The
  // callback can therefore open another panel or video without being run twice.
  if (wasVideo && _onVideoClosed) std::exchange(_onVideoClosed, nullptr)();
}

void DesktopOverlay::showPhotoTaken(const std::string& picturePath) {
  const eng::Size w = window();
  // Remnants of the previous photo go first, so quick shots do not pile up flashes and thumbnails.
  for (const char* name : {FlashName, ThumbnailName}) {
    if (eng::Node* old = _root->getChildByName(name)) old->removeFromParent();
  }
  eng::LayerColor* flash = eng::LayerColor::create({255, 255, 255, 255}, w.width, w.height);
  flash->setName(FlashName);
  flash->runAction(eng::Sequence::create(eng::FadeOut::create(FlashSeconds), eng::RemoveSelf::create()));
  _root->addChild(flash, 2);

  std::string error;
  // The flash is already running here, so a picture that fails to load costs only the thumbnail.
  // The width check also keeps the scale below from dividing by zero.
  std::optional<eng::Image> image = eng::Image::tryLoad(picturePath, error);
  if (!image || image->width <= 0) {
    eng::log("screenshots: no thumbnail of %s: %s", picturePath.c_str(),
             error.empty() ? "empty picture" : error.c_str());
    return;
  }
  eng::Texture* texture = eng::TextureCache::getInstance().addImage(ThumbnailTexture, std::move(*image));
  eng::Sprite* thumbnail = eng::Sprite::createWithTexture(texture);
  thumbnail->setName(ThumbnailName);
  // Sized by width alone, which keeps the picture's proportions: in a 768 wide window the
  // thumbnail is about 184 wide, so a 1536 wide picture is scaled by 0.12.
  const float scale = w.width * ThumbnailShare / thumbnail->getContentSize().width;
  thumbnail->setScale(scale);
  // Anchored at its own bottom-right corner, so the margin holds whatever the picture's size.
  thumbnail->setAnchorPoint({1.0f, 0.0f});
  thumbnail->setPosition(w.width - ThumbnailMargin * fitScale(), ThumbnailMargin * fitScale());
  thumbnail->runAction(eng::Sequence::create(eng::DelayTime::create(ThumbnailSeconds),
                                             eng::FadeOut::create(ThumbnailFadeSeconds),
                                             eng::RemoveSelf::create()));
  _root->addChild(thumbnail, 3);
}

// Returns true when the key is used up, and the listeners then stop the event. Only Back on the
// quit dialog qualifies, together with the release that belongs to it; other keys go on to the
// game.
bool DesktopOverlay::onKey(int keyCode, bool pressed) {
  if (!pressed) {
    if (keyCode != _swallowRelease) return false;
    _swallowRelease = -1;
    return true;
  }
  if (_modal != Modal::QuitDialog || keyCode != eng::KeyCode::Back) return false;
  closeModal();
  // Remembered because the dialog is gone by the time the key comes up, and _modal can no longer
  // tell that this release was ours.
  _swallowRelease = keyCode;
  return true;
}

// With no panel open only the banner can take the tap. A panel uses up every tap, hit or miss, so
// this returns true even when nothing happens.
bool DesktopOverlay::onTap(eng::Vec2 point) {
  eng::Node* panel = _panel.get();
  if (_modal == Modal::None) {
    if (!hits(_banner.get(), point)) return false;
    learnMore();
    return true;
  }
  if (_modal != Modal::QuitDialog) {
    // An advertisement never holds on: any tap closes it, and only its own button leads on.
    const bool more = panel && hits(panel->getChildByName(LearnMoreName), point);
    closeModal();
    if (more) learnMore();
    return true;
  }
  // A tap beside both buttons leaves the dialog open, unlike an advertisement, so nobody quits or
  // dismisses it by a stray touch.
  if (panel && hits(panel->getChildByName(QuitButtonName), point)) {
    closeModal();
    eng::Director::getInstance()->end();
  } else if (panel && hits(panel->getChildByName(KeepButtonName), point)) {
    closeModal();
  }
  return true;
}

}  // namespace desktop
