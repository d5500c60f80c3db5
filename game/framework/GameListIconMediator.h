// A list icon that reports to the level showing its list: its index within its category, and
// the touches of its strip. The dress-up studio (which lets icons be pulled out) is asked first;
// the picnic only hears taps.
#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/DelegateRef.h"
#include "game/framework/ListIconClient.h"
#include "game/framework/ListIconMediator.h"

class GameListIconMediator : public ListIconMediator {
 public:
  static constexpr int HeldZ = 1119;
  static constexpr int RestoredZ = 1120;

  static GameListIconMediator* create();
  // An icon of `source` with index `number`; the caller's list keeps it (it holds a reference).
  static GameListIconMediator* initSprite(int number, eng::Sprite* source, const std::string& badge,
                                          const std::string& caption, const std::string& label);

  virtual int getnum() const { return _num; }
  virtual void setnum(int number) { _num = number; }
  virtual bool getisvertical() const { return _isVertical; }
  virtual void setisvertical(bool vertical) { _isVertical = vertical; }
  virtual eng::Node* getparentNode() const { return _parentNode.get(); }
  virtual void setparentNode(eng::Node* node) { _parentNode = node; }

  void onBeginTouch(eng::Touch* touch) override;
  void onMoveTouch(eng::Touch* touch) override;
  void onEndTouch(eng::Touch* touch) override;
  void onTouchBegan(eng::Touch* touch) override;
  void onDropBeginTouch(eng::Touch* touch) override;
  void onClick(bool dropEnabled) override;

  // Gives the held picture back its own frame and lets it go (nothing when none is held or it
  // was already given back).
  static void setSpriteRecoverTexture(eng::Sprite* picture);

  // The levels that hear their lists, registered while they are on stage (null clears). They
  // read as null once the level has gone.
  static void setDressUpLevel(ListIconClient* level) { _dressUp.set(level); }
  static void setPicnicLevel(ListIconClient* level) { _picnic.set(level); }
  static ListIconClient* getDressUpLevel() { return _dressUp.get(); }
  static ListIconClient* getPicnicLevel() { return _picnic.get(); }

 protected:
  GameListIconMediator() = default;

 private:
  // The badge when there is one, else the picture.
  eng::Sprite* touchPicture() const;

  int _num = 0;
  bool _isVertical = false;
  eng::WeakRef<eng::Node> _parentNode;
  static inline eng::detail::DelegateRef<ListIconClient> _dressUp;
  static inline eng::detail::DelegateRef<ListIconClient> _picnic;
};
