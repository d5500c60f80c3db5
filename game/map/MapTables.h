// The fixed data of the city map: stations, the road's route, where the animations stand and
// which house each station opens. Positions are points of the 768 x 1024 portrait design.
#pragma once

#include <array>
#include <string_view>

#include "game/core/Houses.h"

namespace maptables {

struct DesignPoint {
  float x;
  float y;
};

inline constexpr int StationCount = 7;
inline constexpr float DesignWidth = 768;
inline constexpr float DesignHeight = 1024;
inline constexpr DesignPoint DesignCentre = {DesignWidth / 2, DesignHeight / 2};

inline constexpr std::array<std::string_view, StationCount> StationNames = {"A", "B", "C", "D",
                                                                          "E", "F", "G"};

// The house each station opens, by station index.
inline constexpr std::array<int, StationCount> StationHouses = {
    House::Shopping, House::BusRide, House::FirstAid, House::FireRescue,
    House::Picnic,   House::Rabbit,  House::DressUp};

// The road in driving order from A to G: letters are stops, digits are bends (guai: bend).
// There is no bend between E and F, so the digits skip 5.
inline constexpr int RouteLength = 12;
inline constexpr std::array<std::string_view, RouteLength> RouteNames = {
    "A", "1", "B", "2", "C", "3", "D", "4", "E", "F", "6", "G"};

// Where each route point comes from: a stop of "ting" (ting: stop) or a bend of "guai", by
// its child index in the map layout.
enum class RoutePointKind { Stop, Bend };
struct RoutePointSource {
  RoutePointKind kind;
  int index;
};
inline constexpr int BendCount = 5;
inline constexpr std::array<RoutePointSource, RouteLength> RouteSources = {{
    {RoutePointKind::Stop, 0},
    {RoutePointKind::Bend, 0},
    {RoutePointKind::Stop, 1},
    {RoutePointKind::Bend, 1},
    {RoutePointKind::Stop, 2},
    {RoutePointKind::Bend, 2},
    {RoutePointKind::Stop, 3},
    {RoutePointKind::Bend, 3},
    {RoutePointKind::Stop, 4},
    {RoutePointKind::Stop, 5},
    {RoutePointKind::Bend, 4},
    {RoutePointKind::Stop, 6},
}};
// The first bend continues the road's direction; the car turns at every other bend.
inline constexpr int BendWithoutTurn = 1;

// The car drives this many design points per second.
inline constexpr float CarSpeed = 275.0f;

// The rear car faces the way its next leg goes; standing at these stations that is mirrored.
inline constexpr std::array<bool, StationCount> RearCarMirroredAt = {true,  true,  false, true,
                                                                    false, false, true};

// A skeleton animation of the map at its design position (bottom-left corner of its pictures).
struct Placement {
  std::string_view name;
  DesignPoint position;
};

// guanka: level; each station is the building of its level, in station order.
inline constexpr std::array<Placement, StationCount> Stations = {{
    {"guanka1", {452, 81}},
    {"guanka2", {287, 122}},
    {"guanka3", {45, 261}},
    {"guanka4", {178, 399}},
    {"guanka5", {68, 544}},
    {"guanka6", {563, 596}},
    {"guanka7", {199, 740}},
}};

// guanmu: tree, guanmucong: bush. Decorations only; they are never chosen.
inline constexpr std::array<Placement, 6> Trees = {{
    {"guanmu1", {671, 306}},
    {"guanmucong3", {158, -7}},
    {"guanmu2", {-16, 395}},
    {"guanmucong4", {692, 23}},
    {"guanmu5", {671, 504}},
    {"guanmucong6", {128, 878}},
}};

// The car seen from behind (houmian) drives away from the viewer, toward G; the one seen from
// the front (zhengmian) drives back toward A.
inline constexpr std::string_view RearCarName = "xiaochehoumian";
inline constexpr std::string_view FrontCarName = "xiaochezhengmian";

// Two more level-four buildings stand on the map itself, in window fractions of the design.
// They are scenery round the fire station, not a second station: drawn from an atlas of their
// own (jingse: scenery) and behind the stations, so station D and its selection stay in sight.
inline constexpr std::string_view ExtraBuildingName = "guanka4";
inline constexpr std::string_view ExtraBuildingAtlas = "guanka4_jingse.atlas";
inline constexpr std::array<DesignPoint, 2> ExtraBuildings = {{{178, 399}, {344, 439}}};
inline constexpr int ExtraBuildingZ = -1;

}  // namespace maptables
