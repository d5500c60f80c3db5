#include "engine/base/AllocationCount.h"

namespace eng {

namespace {
// Zero-initialised and trivially destroyed, so reaching it from operator new needs no set-up
// of its own, even on a thread that is just starting.
thread_local std::uint64_t tAllocations = 0;
bool gCounting = false;
}  // namespace

std::uint64_t allocationsOnThisThread() { return tAllocations; }

bool isCountingAllocations() { return gCounting; }

namespace detail {
void noteAllocation() noexcept { ++tAllocations; }
void markAllocationCounting() noexcept { gCounting = true; }
}  // namespace detail

}  // namespace eng
