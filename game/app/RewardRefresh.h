// Which screens a ready reward video refreshes: the badged tools of the bus ride, the first aid,
// the fire rescue and the rabbit, then the dress-up lists. Installed once by the scene host;
// each refresh reaches its level only through the level's instance pointer, so a level that is
// not on stage is left alone.
#pragma once

namespace rewardrefresh {

void install();

}  // namespace rewardrefresh
