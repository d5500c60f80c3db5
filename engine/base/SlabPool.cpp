#include "engine/base/SlabPool.h"

#include <new>

#ifdef SCHOOLTRIP_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {

namespace {
// Slabs start on a cache line, so a class whose cells are a line's size never straddles two.
constexpr std::align_val_t SlabAlign{64};
}  // namespace

SlabPool::~SlabPool() {
  for (void* slab : _slabs) {
    POOL_UNPOISON(slab, SlabBytes);
    ::operator delete(slab, SlabAlign);
  }
}

void* SlabPool::allocate(std::size_t size) {
  if (size > Largest) return ::operator new(size);
  const std::size_t cell = cellSize(size);
  SizeClass& c = _classes[cell / Granule - 1];
  void* p;
  if (c.free) {
    POOL_UNPOISON(c.free, cell);
    p = c.free;
    c.free = c.free->next;
  } else if (c.bump != c.end) {
    p = c.bump;
    POOL_UNPOISON(p, cell);
    c.bump += cell;
  } else {
    p = refill(c, cell);
  }
  ++_inUse;
  return p;
}

void* SlabPool::refill(SizeClass& c, std::size_t cell) {
  _slabs.reserve(_slabs.size() + 1);  // may throw before the slab is taken, never after
  char* slab = static_cast<char*>(::operator new(SlabBytes, SlabAlign));
  _slabs.push_back(slab);
  c.bump = slab + cell;
  c.end = slab + SlabBytes / cell * cell;
  // The rest is poisoned until handed out, so a stray read past a live cell is caught too.
  POOL_POISON(c.bump, std::size_t(c.end - c.bump));
  return slab;
}

void SlabPool::deallocate(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > Largest) {
    ::operator delete(p);
    return;
  }
  const std::size_t cell = cellSize(size);
  SizeClass& c = _classes[cell / Granule - 1];
  auto* f = static_cast<FreeCell*>(p);
  f->next = c.free;
  c.free = f;
  POOL_POISON(p, cell);
  --_inUse;
}

SlabPool& actionPool() {
  static SlabPool& pool = *new SlabPool;
  return pool;
}

}  // namespace eng
