// Layout node types of the effects module.
#pragma once

namespace eng {

// Registers "ParticleSystem" with the layout reader (its field "file" names the particle file).
// Called once at start-up by the game and by tests, before any layout that uses it is read.
void registerEffectsLayoutTypes();

}  // namespace eng
