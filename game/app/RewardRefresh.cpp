/*
 * Ties each reward screen to the function that refreshes its level. install hands the table to
 * ADManager, which keeps the functions by screen, so ADManager itself needs no level headers.
 */
#include "game/app/RewardRefresh.h"

#include "game/core/ADManager.h"
#include "game/levels/dressup/DressUpMediator.h"
#include "game/levels/rescue/LevelFour.h"
#include "game/levels/rescue/LevelSix.h"
#include "game/levels/trip/LevelThree.h"
#include "game/levels/trip/LevelTwo.h"

namespace {

using Screen = ADManager::RewardScreen;

// A plain function pointer is enough because the lambdas capture nothing, which also lets the
// table be constexpr.
struct Refresher {
  Screen screen;
  void (*refresh)();
};
// The level is looked up when a refresh runs, not at install, so installing before any level
// exists works.
constexpr Refresher Refreshers[] = {
    {Screen::BusRide, [] { if (LevelTwo* level = LevelTwo::getInstance.get()) level->addRewardIcon(); }},
    {Screen::FirstAid, [] { if (LevelThree* level = LevelThree::gameLevelThree.get()) level->addRewardIcon(); }},
    {Screen::FireRescue, [] { if (LevelFour* level = LevelFour::gameLevelFour.get()) level->addRewardIcon(); }},
    {Screen::Rabbit, [] { if (LevelSix* level = LevelSix::gameLevelSix.get()) level->addRewardIcon(); }},
    {Screen::DressUp, [] {
       if (DressUpMediator* level = DressUpMediator::dressupMediatorInstance.get()) {
         level->listRewardIconRefresh();
       }
     }},
};

}  // namespace

namespace rewardrefresh {

void install() {
  for (const Refresher& r : Refreshers) ADManager::setRewardRefresher(r.screen, r.refresh);
}

}  // namespace rewardrefresh
