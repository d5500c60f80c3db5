// The in-game menu on a headless host: touches handed to it as the screens hand them on, the
// buttons found by their pictures, and the phone's screenshot services answered by the test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/app/MenuLayer.h"
#include "game/core/GameData.h"
#include "game/core/PlatformClasses.h"
#include "game/core/PrintScreenManager.h"
#include "tests/game/app_fixture.h"

namespace menutest {

class MenuFixture : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    GameStatics::isSound = true;
    GameData::getInstance()->reset();
    PrintScreenManager::getInstance()->reset();
    MenuLayer::setDressUpLevel(nullptr);
  }
  void TearDown() override {
    auto& bridge = eng::BridgeRegistry::getInstance();
    for (const char* method : {"getSDPictures", "savePrintScreen", "sendEmailPrintScreen"}) {
      bridge.unregisterMethod(platform::UtilityClass, method,
                              method[0] == 'g' ? platform::StringSignature
                                               : platform::VoidSignature);
    }
    MenuLayer::setDressUpLevel(nullptr);
    GameStatics::isSound = true;
    AppFixture::TearDown();
  }

  MenuLayer* menu() const {
    GameScene* host = GameScene::gameScene.get();
    return host ? host->getMenuLayer() : nullptr;
  }
  // A touch-down handed to the menu as a screen does (passedOn: setMenuLayerTouch).
  bool touchMenu(eng::Vec2 point, bool passedOn = false) {
    eng::Touch touch;
    touch.start(0, point);
    GameScene* host = GameScene::gameScene.get();
    return menu()->menuButton(&touch, passedOn, host->getMenuFirstFlag(),
                              host->getMenuSecondFlag());
  }
  bool touchButton(const eng::WeakRef<eng::Sprite>& button, bool passedOn = false) {
    EXPECT_TRUE(button) << "the button is not there";
    return button && touchMenu(centreOf(button.get()), passedOn);
  }
  void unfold() {
    ASSERT_TRUE(touchButton(MenuLayer::XMenuSprite));
    ASSERT_TRUE(MenuLayer::isUnfolded());
    stepSeconds(MenuLayer::UnfoldSeconds);
  }
  static std::string pictureOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
  // A child of `parent` (the host, by default) showing this picture.
  eng::Node* childWithPicture(const std::string& picture, eng::Node* parent = nullptr) const {
    if (!parent) parent = GameScene::gameScene.get();
    for (eng::Node* child : parent->getChildren()) {
      if (pictureOf(child) == picture) return child;
    }
    return nullptr;
  }

  // The phone's screenshot services, answered here: the path handed out and the requests.
  void answerScreenshots(std::optional<std::string> path) {
    auto& bridge = eng::BridgeRegistry::getInstance();
    if (path) {
      bridge.registerMethod(platform::UtilityClass, "getSDPictures", platform::StringSignature,
                            [this, path] {
                              ++_pathsHandedOut;
                              return *path;
                            });
    }
    for (const char* method : {"savePrintScreen", "sendEmailPrintScreen"}) {
      bridge.registerMethod(platform::UtilityClass, method, platform::VoidSignature,
                            [this, method] {
                              _requests.push_back(method);
                              return std::string();
                            });
    }
  }
  bool loggedStartingWith(const std::string& prefix) const {
    for (const std::string& line : _logs) {
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  int _pathsHandedOut = 0;
  std::vector<std::string> _requests;
};

}  // namespace menutest
