// Stands in for the city map until it is built: one button per station, A to G, each loading
// the level of its station, so the game can be walked through.
#pragma once

#include <string>

#include "game/framework/GameDropMediator.h"

class PlaceholderMap : public GameDropMediator {
 public:
  static constexpr int StationCount = 7;
  // Station 0 is A. The houses the map opens, in station order.
  static constexpr int StationHouses[StationCount] = {1, 5, 6, 7, 8, 9, 10};
  // The map's own wait before the level is built.
  static constexpr int LoadingSeconds = 2;

  static PlaceholderMap* create(int houseType);
  // "station_A" ... "station_G": the names of the buttons, and "placeholder_station_a.png" ...
  static std::string stationName(int station);
  static std::string stationPicture(int station);
  bool isLoading() const { return _isLoading; }

  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
  void onKeyReleased(int keyCode, eng::Event* event) override;

 protected:
  PlaceholderMap() = default;
  void onRun() override;

 private:
  // The station under the point, or -1.
  int stationAt(const eng::Vec2& point) const;
  void chooseStation(int station);

  int _pressedStation = -1;
  bool _isLoading = false;
};
