// Small objects carved from contiguous slabs by size class, for objects that are made and
// dropped by the thousand and walked every frame (the actions).
//
// Objects made one after another sit side by side, with no allocator header between them and
// apart from everything else on the heap, so a walk over them in the order they were made
// reads memory in order. Freed cells go on their class's free list and are handed out again
// first; slabs are kept for the life of the pool. Single-threaded, like the rest of the engine.
#pragma once

#include <cstddef>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SCHOOLTRIP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCHOOLTRIP_ASAN 1
#endif
#endif

namespace eng {

class SlabPool {
 public:
  // Cells are multiples of this; every cell is aligned to it.
  static constexpr std::size_t Granule = 8;
  // Larger requests go to the global operator new.
  static constexpr std::size_t Largest = 256;
  static constexpr std::size_t SlabBytes = 64 * 1024;

  SlabPool() = default;
  ~SlabPool();
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  void* allocate(std::size_t size);
  // `size` is the one given to allocate.
  void deallocate(void* p, std::size_t size) noexcept;

  // Cells handed out and not yet given back (requests above Largest not counted).
  std::size_t cellsInUse() const { return _inUse; }
  std::size_t slabCount() const { return _slabs.size(); }
  // The size of the cell a request of `size` gets.
  static constexpr std::size_t cellSize(std::size_t size) {
    return size == 0 ? Granule : (size + Granule - 1) / Granule * Granule;
  }

 private:
  struct FreeCell {
    FreeCell* next;
  };
  struct SizeClass {
    FreeCell* free = nullptr;
    char* bump = nullptr;  // the unused rest of the class's newest slab
    char* end = nullptr;
  };
  static constexpr std::size_t ClassCount = Largest / Granule;
  void* refill(SizeClass& c, std::size_t cell);

  SizeClass _classes[ClassCount];
  std::vector<void*> _slabs;
  std::size_t _inUse = 0;
};

// The pool the actions come from; never destroyed, so an action released by a static's
// destructor at exit still has its pool.
SlabPool& actionPool();

}  // namespace eng
