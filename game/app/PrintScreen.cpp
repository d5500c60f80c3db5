/*
 * Builds the photo panel in onRun, from back to front: shade, frame, card, photo, then the three
 * buttons. Places are worked out from the frame picture's stretch to the window, so the insets
 * follow the frame. The buttons are kept as weak references for the touch test, while the node
 * tree holds the sprites. The banner is hidden when the panel runs and shown again when it exits.
 */
#include "game/app/PrintScreen.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameOther.h"
#include "game/core/PrintScreenManager.h"

namespace {

// In design points of the frame picture, scaled with it to the window.
constexpr float CardInset = 30;
constexpr float ButtonInset = 60;
constexpr float ButtonBottom = 45;
// Lifts the photo above the centre, leaving more room for the buttons below it.
constexpr float PhotoRaise = 25;
constexpr float PhotoScale = 0.85f;

}  // namespace

PrintScreen* PrintScreen::create() {
  auto* panel = new PrintScreen();
  panel->init();
  panel->autorelease();
  return panel;
}

void PrintScreen::onRun() {
  ADManager::hideBanner();
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  const float w = win.width, h = win.height;

  auto* shade = eng::LayerColor::create(eng::Color4B{0, 0, 0, 255});
  shade->setName("noclick");
  // Starts clear despite the opaque colour, then fades to 122 of 255 in half a second.
  shade->setOpacity(0);
  shade->runAction(eng::FadeTo::create(ShadeSeconds, ShadeOpacity));
  addChild(shade);

  auto* frame = eng::Sprite::create("print_bg.png");
  frame->setAnchorPoint({0.5f, 0.5f});
  frame->setPosition(w / 2, h / 2);
  const eng::Size frameSize = frame->getContentSize();
  // Window points per frame point on each axis. A frame 768 wide in a window 1536 wide gives 2, so
  // an inset of 30 becomes 60. A picture without a size falls back to 1 and avoids dividing by
  // zero.
  const float bx = frameSize.width > 0 ? w / frameSize.width : 1;
  const float by = frameSize.height > 0 ? h / frameSize.height : 1;
  frame->setScale(bx, by);
  addChild(frame);

  // A one-point white picture stretched into the card the photo lies on.
  auto* card = eng::Sprite::create("print_white.png");
  card->setAnchorPoint({0.5f, 0.5f});
  card->setPosition(w / 2, h / 2);
  // With a one-point picture the scale is the size in points: a width of 1536 and a bx of 2 give
  // 1536 - 120 = 1416.
  card->setScale(w - 2 * CardInset * bx, h - 2 * CardInset * by);
  addChild(card);

  eng::Sprite* photo = PrintScreenManager::getInstance()->printScreen();
  photo->setName("printscreen");
  photo->setPosition(w / 2, h / 2 + PhotoRaise * by);
  photo->setScale(PhotoScale);
  addChild(photo);

  auto* close = eng::Sprite::create("print_close.png");
  close->setName("print_close");
  close->setPosition(w - CardInset * bx, h - CardInset * by);
  addChild(close);
  _closeButton = close;

  auto* email = eng::Sprite::create("print_email.png");
  email->setName("print_email");
  // Anchored by its lower left corner, and the photos button by its lower right, so the insets run
  // from the window's edges to the pictures' edges.
  email->setAnchorPoint({0, 0});
  email->setPosition(ButtonInset * bx, ButtonBottom * by);
  addChild(email);
  _emailButton = email;

  auto* photos = eng::Sprite::create("print_photos.png");
  photos->setName("print_photos");
  photos->setAnchorPoint({1, 0});
  photos->setPosition(w - ButtonInset * bx, ButtonBottom * by);
  addChild(photos);
  _photosButton = photos;
}

void PrintScreen::onExit() {
  // Also runs when the whole scene goes, so the banner returns however the panel is closed.
  ADManager::showBanner();
  GameMediator::onExit();
}

bool PrintScreen::onTouchBegan(eng::Touch* touch, eng::Event*) {
  const eng::Vec2 point = touch->getLocation();
  if (GameOther::getIsClickNode(_closeButton.get(), point)) {
    // Removal may free the panel, so no member may be used after this.
    removeFromParent();
  } else if (GameOther::getIsClickNode(_photosButton.get(), point)) {
    PrintScreenManager::getInstance()->savePrintScreen();
  } else if (GameOther::getIsClickNode(_emailButton.get(), point)) {
    PrintScreenManager::getInstance()->sendEmailPrintScreen();
  }
  // The game beneath never hears a touch while the panel is open.
  return true;
}
