// Heap allocations made on the calling thread, for the frame-cost figures a play script reads.
// The count moves only in a program that links the counting operator new (the game's own
// executable does); elsewhere it stays at 0 and isCounting() says so.
#pragma once

#include <cstdint>

namespace eng {

// Allocations by operator new on this thread since it started.
std::uint64_t allocationsOnThisThread();
// Whether the counting operator new is linked into this program.
bool isCountingAllocations();

namespace detail {
// Called by the counting operator new, for every allocation; allocates nothing itself.
void noteAllocation() noexcept;
// Called once by the counting operator new's file when the program starts.
void markAllocationCounting() noexcept;
}  // namespace detail

}  // namespace eng
