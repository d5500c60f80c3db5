/*
 * Holds the constant description of every house and looks it up by index. Shared layouts and maker
 * functions are defined first, and the rows of Houses then refer to them. GameScene takes music,
 * menu flags and content from a row, while HousePrefetch takes the background and shared layout
 * files to read ahead. A new house therefore needs a row, and a maker for its content.
 */
#include "game/app/HouseTable.h"

#include "game/levels/dressup/DressUpMediator.h"
#include "game/levels/rescue/LevelFive.h"
#include "game/levels/rescue/LevelFour.h"
#include "game/levels/rescue/LevelSix.h"
#include "game/levels/supermarket/DaMa.h"
#include "game/levels/supermarket/FuKuan.h"
#include "game/levels/supermarket/LevelOne.h"
#include "game/levels/supermarket/SaoMa.h"
#include "game/levels/trip/LevelThree.h"
#include "game/levels/trip/LevelTwo.h"
#include "game/map/SelectScene.h"

namespace {

// Scale modes of GameReaderManager: 0 small, 1 big, 2 width, 4 stretched to the window.
constexpr int SmallScale = 0;
constexpr int BigScale = 1;
constexpr int WidthScale = 2;
// Used for the map's background alone; every level background takes BigScale.
constexpr int Stretched = 4;

// The supermarket's cart stays in view; the four shoppers wait hidden until the level calls
// them in (chaoshi: supermarket, gouwuche: shopping cart, renwu: character).
constexpr SharedLayout SupermarketLayouts[] = {
    {MainLayout::Cart, "guanka1_chaoshi_gouwuche.csb", "bottom", SmallScale, false},
    {MainLayout::Teacher, "guanka4.csb", "bottom", SmallScale, true},
    {MainLayout::Boy, "guanka3.csb", "bottom", SmallScale, true},
    {MainLayout::FirstGirl, "girl1_renwu.csb", "bottom", SmallScale, true},
    {MainLayout::SecondGirl, "dressup.csb", "bottom", SmallScale, true},
};
// guanka: level; each of these levels takes over its own shared layout.
constexpr SharedLayout BusRideLayouts[] = {{MainLayout::Level, "guanka2.csb", "center", SmallScale, false}};
// The same file can serve two houses in different roles: guanka3.csb is the whole level here, but
// the hidden Boy in the supermarket. Code should ask for a layout by its role, not by its file.
constexpr SharedLayout FirstAidLayouts[] = {{MainLayout::Level, "guanka3.csb", "center", SmallScale, false}};
constexpr SharedLayout FireRescueLayouts[] = {{MainLayout::Level, "guanka4.csb", "center", WidthScale, false}};
constexpr SharedLayout RabbitLayouts[] = {{MainLayout::Level, "guanka6.csb", "center", SmallScale, false}};
constexpr SharedLayout DressUpLayouts[] = {{MainLayout::Level, "dressup.csb", "center", SmallScale, false}};

// These wrappers give each create() the one signature ContentMaker needs, as a function returning
// a derived pointer does not convert to it. They ignore the index, and the caller must add the
// autoreleased node to a parent to keep it.
eng::Node* makeMap(int) { return SelectScene::create(); }
eng::Node* makeFireRescue(int) { return LevelFour::create(); }
eng::Node* makeSaoMa(int) { return SaoMa::create(); }
eng::Node* makeShopping(int) { return LevelOne::create(); }
eng::Node* makeLabelling(int) { return DaMa::create(); }
eng::Node* makePaying(int) { return FuKuan::create(); }
eng::Node* makeFirstAid(int) { return LevelThree::create(); }
eng::Node* makeBusRide(int) { return LevelTwo::create(); }
eng::Node* makePicnic(int) { return LevelFive::create(); }
eng::Node* makeRabbit(int) { return LevelSix::create(); }
eng::Node* makeDressUp(int) { return DressUpMediator::create(); }

// Houses 2 to 4 name no music: arriving from the shopping level its music carries on.
// (dama: price gun, saoma: scanning, zhaoqian: giving change, dressp: dress-up.)
constexpr HouseEntry Houses[] = {
    {House::Map, "bg_map.csb", Stretched, "map.mp3", false, false, {}, makeMap},
    {House::Shopping, "bg_chaoshi.csb", BigScale, "bg_makeup.mp3", false, true, SupermarketLayouts, makeShopping},
    {House::Labelling, "bg_dama.csb", BigScale, nullptr, false, true, {}, makeLabelling},
    {House::Scanning, "bg_saoma.csb", BigScale, nullptr, false, true, {}, makeSaoMa},
    {House::Paying, "bg_zhaoqian.csb", BigScale, nullptr, false, true, {}, makePaying},
    {House::BusRide, "bg_guanka2.csb", BigScale, "bg_makeup.mp3", false, true, BusRideLayouts, makeBusRide},
    {House::FirstAid, "bg_guanka3.csb", BigScale, "bg_makeup.mp3", false, true, FirstAidLayouts, makeFirstAid},
    {House::FireRescue, "bg_guanka4.csb", BigScale, "bg_makeup.mp3", false, true, FireRescueLayouts, makeFireRescue},
    {House::Picnic, "bg_guanka5.csb", BigScale, "bg_makeup.mp3", false, true, {}, makePicnic},
    {House::Rabbit, "bg_guanka6.csb", BigScale, "bg_makeup.mp3", false, true, RabbitLayouts, makeRabbit},
    {House::DressUp, "bg_dressp.csb", BigScale, "bg_makeup.mp3", true, true, DressUpLayouts, makeDressUp},
};
// The array takes its length from its rows, so raising House::Count without adding a row, or the
// reverse, stops the build.
static_assert(std::size(Houses) == House::Count);

}  // namespace

// Compares the stored index instead of using it as a position, so the order of rows is free. The
// pointer leads into constant data and stays valid for the whole run.
const HouseEntry* HouseTable::find(int houseType) {
  for (const HouseEntry& entry : Houses) {
    if (entry.houseType == houseType) return &entry;
  }
  // On null GameScene falls back to the map, and HousePrefetch leaves out the background and
  // shared layouts.
  return nullptr;
}
