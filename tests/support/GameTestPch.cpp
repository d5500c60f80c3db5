// Only here so the game tests' precompiled header has a target of its own to be made in.
