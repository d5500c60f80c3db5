/*
 * Takes a photo of the game by filling a render queue by hand and drawing it off screen, then
 * keeps the pixels so that saving and mailing can share them. printScreen must run before either
 * request, because it supplies the pixels that writePhoto puts in the file. Both requests record
 * what is wanted in _request and meet in beginSavePrintScreen, which writes at most one file per
 * photo and calls the phone after a short wait.
 */
#include "game/core/PrintScreenManager.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/BridgeRegistry.h"
#include "engine/render/Snapshot.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/LevelHost.h"
#include "game/core/ParentalGate.h"
#include "game/core/PlatformClasses.h"

namespace {

constexpr const char* PhotoTextureName = "printscreen";
// Behind the scene the photo shows what the window shows there.
constexpr eng::Color4B PhotoClear{0, 0, 0, 255};

struct RequestMethod {
  int request;
  const char* method;
};
constexpr RequestMethod RequestMethods[] = {
    {PrintScreenManager::SaveToPictures, "savePrintScreen"},
    {PrintScreenManager::SendByEmail, "sendEmailPrintScreen"},
};

// Null for a value without a row, such as NoRequest; beginSavePrintScreen then makes no call to
// the phone.
const char* methodFor(int request) {
  for (const RequestMethod& entry : RequestMethods) {
    if (entry.request == request) return entry.method;
  }
  return nullptr;
}

// Rounded down to whole pixels: a window 1136.6 wide gives a photo 1136 wide.
eng::Size windowPixels() {
  eng::Size win = eng::Director::getInstance()->getWinSize();
  return {std::floor(win.width), std::floor(win.height)};
}

}  // namespace

PrintScreenManager* PrintScreenManager::getInstance() {
  // Lives to the end of the process, as its render texture does.
  static PrintScreenManager* instance = new PrintScreenManager();
  return instance;
}

PrintScreenManager::PrintScreenManager() = default;

eng::Sprite* PrintScreenManager::printScreen() {
  // The old photo is dropped before the new one is drawn, so if drawing fails writePhoto finds no
  // pixels and cannot write the previous picture under the new request.
  _saved = false;
  _photo.reset();
  const eng::Size size = windowPixels();
  LevelHost* levelHost = LevelHost::get();
  eng::Node* menu = levelHost ? levelHost->menuLayer() : nullptr;
  eng::Node* host = levelHost ? levelHost->hostLayer() : nullptr;
  // Remembered so that a menu already hidden before the photo is still hidden after it.
  const bool menuShown = menu && menu->isVisible();
  if (menu) menu->setVisible(false);
  eng::RenderQueue queue;
  if (eng::Node* background = levelHost ? levelHost->backgroundLayer() : nullptr) {
    eng::Node* parent = background->getParent();
    // The walk starts at the background itself, so its parent's transform has to be passed in;
    // without it the background would lose the place and scale its ancestors give it.
    background->visit(queue,
                      parent ? parent->getNodeToWorldTransform() : eng::Affine::identity(), 255,
                      eng::Color3B::white());
  }
  if (host) host->visit(queue, eng::Affine::identity(), 255, eng::Color3B::white());
  // The queue is filled by now, so the menu can come back before the drawing, and the early return
  // below cannot leave it hidden.
  if (menu) menu->setVisible(menuShown);

  std::string error;
  std::optional<eng::Image> drawn = eng::Snapshot::shared().drawQueue(
      queue, int(size.width), int(size.height), PhotoClear, error);
  if (!drawn) {
    eng::log("printScreen: no photo taken: %s", error.c_str());
    return eng::Sprite::create();
  }
  // The pixels are moved, not copied, and shared: the texture is made from the same image that
  // _photo keeps for writePhoto.
  auto photo = std::make_shared<const eng::Image>(std::move(*drawn));
  _photo = photo;
  return eng::Sprite::createWithTexture(eng::Texture::create(PhotoTextureName, photo));
}

void PrintScreenManager::savePrintScreen() {
  _request = SaveToPictures;
  beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen() {
  // A photo leaves the phone only once a grown-up has answered the gate; until then nothing is
  // written and nothing is asked of the phone.
  ParentalGate::ask([](bool passed) {
    if (!passed) return;
    PrintScreenManager* manager = getInstance();
    // Set only after the gate is passed, so a refusal leaves the earlier request as it was. It
    // must come before beginSavePrintScreen, which reads it.
    manager->_request = SendByEmail;
    manager->beginSavePrintScreen();
  });
}

bool PrintScreenManager::writePhoto() {
  const std::optional<std::string> path = eng::BridgeRegistry::getInstance().callStaticStringMethod(
      platform::UtilityClass, "getSDPictures", platform::StringSignature);
  if (!path || path->empty()) {
    eng::log("printScreen: no file written: the phone gave no path for the photo");
    return false;
  }
  if (!_photo || _photo->empty()) {
    eng::log("printScreen: no file written to %s: there is no photo", path->c_str());
    return false;
  }
  if (!_photo->save(*path)) {
    eng::log("printScreen: no file written: %s cannot be written", path->c_str());
    return false;
  }
  return true;
}

void PrintScreenManager::beginSavePrintScreen() {
  // A photo that could not be written is tried again at the next request.
  if (!_saved) _saved = writePhoto();
  // The request is fixed now: a second button pressed within the wait asks for its own.
  const char* method = methodFor(_request);
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!method || !scene) return;
  // The callback runs after this method has returned. It can hold the bare pointer because method
  // points to a string literal in RequestMethods, which lasts as long as the program.
  scene->runAction(eng::Sequence::create(
      eng::DelayTime::create(RequestDelaySeconds), eng::CallFunc::create([method] {
        eng::BridgeRegistry::getInstance().callStaticVoidMethod(platform::UtilityClass, method,
                                                                platform::VoidSignature);
      })));
}

void PrintScreenManager::reset() {
  _saved = false;
  _request = NoRequest;
  _photo.reset();
}
