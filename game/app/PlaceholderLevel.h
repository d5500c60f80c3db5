// Stands in for a level that is not built yet: a card that says which house this is and that it
// is coming soon. The back key returns to the map as a real level's does.
#pragma once

#include <string>

#include "game/framework/GameDropMediator.h"

class PlaceholderLevel : public GameDropMediator {
 public:
  static PlaceholderLevel* create(int houseType);
  int getHouseIndex() const { return _houseIndex; }
  // "placeholder_house3.png": the card's picture for a house.
  static std::string cardPicture(int houseType);

  void onKeyReleased(int keyCode, eng::Event* event) override;

 protected:
  explicit PlaceholderLevel(int houseType) : _houseIndex(houseType) {}
  void onRun() override;

 private:
  int _houseIndex;
};
