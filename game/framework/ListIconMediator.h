// One icon cell of a scrolling list: a small layer that draws an icon picture (tag 111), maybe a
// badge (121, or 1221 for the reward badge "getfree.png"), a caption and a label, and receives
// its share of the list's touches. The touch operations do nothing here; GameListIconMediator
// reports them to a level.
#pragma once

#include <string>

#include "game/framework/GameMediator.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

class ListIconMediator : public GameMediator {
 public:
  static constexpr int PictureTag = 111;
  static constexpr int BadgeTag = 121;
  static constexpr int RewardBadgeTag = 1221;
  static constexpr int TickTag = 222;
  static constexpr const char* RewardBadge = "getfree.png";
  static constexpr const char* TickPicture = "dui.png";

  static ListIconMediator* create();

  // The finger starts pulling the icon out / moves it / lets go.
  virtual void onBeginTouch(eng::Touch* touch);
  virtual void onMoveTouch(eng::Touch* touch);
  virtual void onEndTouch(eng::Touch* touch);
  // The finger went down on the icon (the layer's own touch handler keeps its name too).
  using GameMediator::onTouchBegan;
  virtual void onTouchBegan(eng::Touch* touch);
  // The finger moved in a vertical pull-out strip without pulling.
  virtual void onDropBeginTouch(eng::Touch* touch);
  // The touch that went down on the icon ended (dropEnabled: the strip lets icons out).
  virtual void onClick(bool dropEnabled);
  // The name of the picture the icon shows.
  virtual const std::string& getFileName() const { return _fileName; }
  virtual void setFileName(const std::string& name) { _fileName = name; }

  // Builds the icon from a copy of `source`; empty names add no badge, caption or label.
  void addFileName(eng::Sprite* source, const std::string& badge, const std::string& caption,
                   const std::string& label);
  // A plain icon: the picture centred in a layer of its size, an optional overlay on top.
  void addFadeFileNmae(const std::string& picture, const std::string& overlay);
  // The selection tick in the bottom-right corner, and its removal.
  void addClickIcon();
  void noClickIcon();
  // The picture hidden, faint, or back to normal.
  void onClickVisi();
  void onClickAlpha();
  void onNoClick();

  // The picture (tag 111), and the badge (121) when there is one.
  eng::Sprite* getPicture() const;
  eng::Sprite* getBadge() const;

  // Icons hear their touches through their list, never through listeners of their own: a
  // strip of twelve icons must not add twelve swallowing listeners in front of the level.
  void onEnter() override;

 protected:
  ListIconMediator() = default;

 private:
  std::string _fileName;
};
