// Layout node types of the effects module.
#pragma once

namespace eng {

// Registers with the layout reader:
// - "ParticleSystem": field "file" names the particle file;
// - "Skeleton": field "file" names the skeleton file, "atlas" its atlas (default: the same stem
//   with ".atlas"), "skeletonScale" (default 1), and "animation" an animation to loop from the start.
// Called once at start-up by the game and by tests, before any layout that uses them is read.
void registerEffectsLayoutTypes();

}  // namespace eng
