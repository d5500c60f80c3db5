// How much of anything an asset file may ask for. Every asset parser checks what it reads
// against these; beyond a limit it logs the file, line and column and loads as far as it is
// sound.
#pragma once

#include <cmath>
#include <cstddef>

namespace eng::limits {

// Brackets or elements inside one another (a layout's children, a skeleton's bones).
constexpr int MaxNesting = 64;
// The particles one emitter keeps alive at once.
constexpr int MaxParticles = 10000;
// Any coordinate, size, speed or duration an asset gives; beyond it a value is refused.
constexpr double MaxMagnitude = 1e6;
// An asset file read as text.
constexpr std::size_t MaxTextBytes = std::size_t(16) << 20;
// Any file read whole (a picture, a sound's bytes): beyond it the file is refused unread.
constexpr std::size_t MaxFileBytes = std::size_t(256) << 20;

// Lines of problems one file gets in the log; past them, one line says more were left out
// (finding each problem's line and column reads the file again).
constexpr int MaxReportedProblems = 32;

// A number an asset may hold: finite and within MaxMagnitude.
inline bool isSaneNumber(double value) {
  return std::isfinite(value) && std::fabs(value) <= MaxMagnitude;
}

}  // namespace eng::limits
