// Only here so the engine tests' precompiled header has a target of its own to be made in.
