// The net under the whole program: an exception that nothing below caught becomes one line on
// standard error and an exit code, never an abort with a core dump in front of the player.
#pragma once

#include <cstdio>
#include <functional>

namespace program {

// sysexits' "internal software error": the game stopped on a fault of its own.
constexpr int ExitUnexpected = 70;

// Runs `body` and returns its exit code; on an exception writes "schooltrip: <what> stopped on
// an unexpected error: <reason>" to `err` and returns ExitUnexpected.
int runGuarded(const char* what, const std::function<int()>& body, std::FILE* err = stderr);

}  // namespace program
