// The bus ride on a real scene host with its illustration closed, and the gestures a child makes
// there: a buckle dragged to its slot, a snack or drink dragged onto a girl, a button tapped.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameSoundManager.h"
#include "game/core/Houses.h"
#include "game/levels/trip/LevelTwo.h"
#include "tests/game/level_fixture.h"

namespace bustest {

class BusFixture : public leveltest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    ADManager::_isRewardCacheDone = false;
  }
  void TearDown() override {
    ADManager::_isRewardCacheDone = false;
    LevelFixture::TearDown();
  }

  LevelTwo* open() {
    LevelTwo* level = openLevel<LevelTwo>(House::BusRide);
    EXPECT_NE(level, nullptr);
    EXPECT_TRUE(closeChaHua());
    _audio->clearEvents();
    return level;
  }
  static LevelTwo* level() { return LevelTwo::getInstance.get(); }

  static eng::Node* find(eng::Node* root, std::initializer_list<const char*> path) {
    eng::Node* node = root;
    for (const char* name : path) node = node ? node->getChildByName(name) : nullptr;
    return node;
  }
  static eng::Node* role(std::initializer_list<const char*> path) { return find(level()->getRoleNode(), path); }
  static eng::Node* holder(int girl, const char* name) {
    return role({girl == 1 ? "anquandai_girl1" : "anquandai_girl2", name});
  }
  static eng::Node* slot(int girl) { return holder(girl, girl == 1 ? "Lieft" : "Right"); }
  static eng::Node* buckle(int girl) { return holder(girl, girl == 1 ? "kou1_anquandai" : "kou2_anquandai"); }
  static eng::Sprite* mouth(int girl) {
    return dynamic_cast<eng::Sprite*>(girl == 1 ? role({"girl1_guanka2", "mouth_girl1_guanka2", "mouth_nanguo_biaoqing_girl1"})
                                                : role({"girl2_guanka2", "mouth_girl2_guanka2", "mouth_nanguo_biaoqing_girl2"}));
  }
  static eng::Sprite* brows(int girl) {
    return dynamic_cast<eng::Sprite*>(girl == 1 ? role({"girl1_guanka2", "eyebrows_girl1_guanka2", "eyebrows_nanguo_biaoqing_girl1"})
                                                : role({"girl2_guanka2", "eyebrows_girl2_guanka2", "nanguo_eyebrows_gir2"}));
  }
  static eng::Node* plate(int girl) { return role({girl == 1 ? "tiandian_guanka2" : "tiandian1_guanka2"}); }
  static eng::Node* cup(int girl) { return role({"yinliao", girl == 1 ? "yinliao2_guanka2" : "yinliao_guanka2"}); }
  static eng::Node* bar(std::initializer_list<const char*> path) { return find(level()->getButtonBar(), path); }
  static eng::Node* snack(int n) { return bar({"button1_guanka2", "liuzhongtiandian_button1", ("tiandian" + std::to_string(n) + "_button1").c_str()}); }
  static eng::Node* drink(int n) { return bar({"button2_guanka2", "liuzhongyinliao", ("yinliao" + std::to_string(n) + "_button2").c_str()}); }
  static eng::Node* snackButton() { return bar({"button1_guanka2", "meihuanxin"}); }
  static eng::Node* drinkButton() { return bar({"button2_guanka2", "button2"}); }
  static eng::Node* bowTieButton() { return bar({"button3_guanka2"}); }
  static eng::Node* musicButton() { return bar({"button4_guanka2"}); }
  static eng::Node* player(std::initializer_list<const char*> path) { return find(find(level()->getMusicLayer(), {"mp3_guanka2"}), path); }
  static eng::Node* playerButton(const char* name) { return player({"button_mp3", name}); }
  static eng::Node* box(std::initializer_list<const char*> path) { return find(find(level()->getBowTieLayer(), {"hudiejiexiaokuang"}), path); }
  static std::string picture(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
  static std::string firstChildPicture(eng::Node* node) {
    return node && !node->getChildren().empty() ? picture(node->getChildren().front()) : "";
  }
  static eng::Vec2 worldOf(eng::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
  }

  // Down on the loose buckle, a short wait, then `moves` even steps to `to`; the finger stays down.
  void dragBuckleTo(int girl, eng::Vec2 to, int moves = 10) {
    const eng::Vec2 from = centreOf(holder(girl, "kou_anquandaiTouMing"));
    touchDown(from);
    stepSeconds(0.15);
    for (int i = 1; i <= moves; ++i) touchMove(from + (to - from) * (float(i) / moves));
  }
  // The whole gesture: the buckle carried to the middle of its slot's open part and let go.
  void fasten(int girl) {
    const eng::Vec2 to = slotPoint(girl);
    dragBuckleTo(girl, to);
    touchUp(to);
  }
  // The middle of the part of the slot the hit test looks at (its rightmost 50 points are not).
  static eng::Vec2 slotPoint(int girl) {
    eng::Node* s = slot(girl);
    const eng::Size size = s->getContentSize();
    return s->convertToWorldSpace(eng::Vec2((size.width - 50) / 2, size.height / 2));
  }
  // Both belts fastened and the bar grown in.
  void openBar() {
    fasten(1);
    // No touch is taken while a buckle snaps in.
    stepSeconds(LevelTwo::SnapSeconds + Frame);
    fasten(2);
    stepSeconds(0.6);
  }
  void tapNode(eng::Node* node) { tap(centreOf(node)); }
  // Taps a button of the bar and lets its panel pop in.
  void press(eng::Node* button) {
    tapNode(button);
    stepSeconds(0.8);
  }

  // Where the finger goes so that the snack's copy (hung from its bottom-right corner) is
  // tested over the plate's open part.
  // The plate's home is taken: after a meal it waits at the mouth until the next snack is lifted.
  static eng::Vec2 fingerForSnack(int girl, eng::Node* item) {
    eng::Node* p = plate(girl);
    const eng::Vec2 home = girl == 1 ? eng::Vec2(144.5f, 454.5f) : eng::Vec2(594.94f, 437.74f);
    // The open part's middle lies 25 points left of the plate's centre.
    const eng::Vec2 over = p->getParent()->convertToWorldSpace(home - eng::Vec2(25, 0));
    const eng::Size icon = item->getContentSize();
    return over + eng::Vec2(icon.width / 2, -icon.height / 2);
  }
  // Press on the item, hold until it lifts, then carry it in a few steps to `to`.
  void carry(eng::Node* item, eng::Vec2 to, bool release = true) {
    const eng::Vec2 from = centreOf(item);
    touchDown(from);
    stepSeconds(0.15);
    for (int i = 1; i <= 5; ++i) touchMove(from + (to - from) * (i / 5.0f));
    if (release) touchUp(to);
  }
  void serveSnack(int n, int girl) { carry(snack(n), fingerForSnack(girl, snack(n))); }
  void serveDrink(int n, int girl) { carry(drink(n), centreOf(cup(girl))); }

  int effectCount(const std::string& file) const {
    int count = 0;
    for (const auto& e : _audio->events()) count += e.kind == "effect" && e.text.rfind("play " + file + " ", 0) == 0;
    return count;
  }
  // The music started since the events were last cleared, in order.
  std::vector<std::string> musicPlayed() const {
    std::vector<std::string> files;
    for (const auto& e : _audio->events()) {
      if (e.kind == "music" && e.text.rfind("play ", 0) == 0) files.push_back(e.text.substr(5, e.text.find(' ', 5) - 5));
    }
    return files;
  }
  // Level children that are drag copies (named like a buckle, snack or drink).
  int dragCopies() const {
    int count = 0;
    for (eng::Node* child : level()->getChildren()) {
      const std::string& n = child->getName();
      count += n.find("anquandai") != std::string::npos || n.find("tiandian") != std::string::npos ||
               n.find("yinliao") != std::string::npos;
    }
    return count;
  }
};

}  // namespace bustest
