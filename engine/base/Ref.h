// Intrusive reference counting, end-of-frame release, and weak references that go null.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class Ref;

namespace detail {
// Shared between an object and its weak references; outlives the object while weak refs exist.
struct WeakControl {
  Ref* object = nullptr;
  int weakCount = 0;
};
// Drops one weak reference; frees the control once the object and the last weak ref are gone.
// Out of line: inlined into chains of destructors it misleads the compiler's use-after-free check.
void dropWeak(WeakControl* control);
}  // namespace detail

// Base of every engine object. A new object has count 1; `autorelease` hands that count to the
// pool, which drops it at the end of the frame. Destruction happens when the count reaches 0.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain() { ++_refCount; }
  // Inline for the common case of a count that stays above 0: walks over many objects retain
  // and release each one.
  void release() {
    assert(_refCount > 0);
    if (--_refCount == 0) destroy();
  }
  // Queue one release for the end of the frame.
  Ref* autorelease();
  int getReferenceCount() const { return _refCount; }

 protected:
  Ref() = default;
  virtual ~Ref();

 private:
  template <class T>
  friend class WeakRef;
  detail::WeakControl* weakControl();
  // Out of line, like dropWeak, for the compiler's use-after-free check.
  void destroy();

  // The count last: a derived class's first small field fills the four bytes after it, and a
  // walk that retains an object and writes its first fields reaches one cache line.
  detail::WeakControl* _weak = nullptr;
  int _refCount = 1;
};

// The objects waiting for their end-of-frame release.
class AutoreleasePool {
 public:
  static void add(Ref* r);
  // Releases everything queued, including objects queued while draining.
  static void drain();
  static std::size_t pending();
};

// Owning pointer: retains while it holds the object.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : RefPtr(o._p) {}
  RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
  ~RefPtr() { if (_p) _p->release(); }
  RefPtr& operator=(RefPtr o) noexcept { std::swap(_p, o._p); return *this; }
  T* get() const { return _p; }
  T* operator->() const { return _p; }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }
  void reset() { RefPtr().swapWith(*this); }

 private:
  void swapWith(RefPtr& o) { std::swap(_p, o._p); }
  T* _p = nullptr;
};

// Non-owning pointer that reads as null once the object is destroyed.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* p) { assign(p); }  // NOLINT: implicit by design
  WeakRef(const WeakRef& o) : _c(o._c) { if (_c) ++_c->weakCount; }
  WeakRef& operator=(const WeakRef& o) {
    if (this != &o) { drop(); _c = o._c; if (_c) ++_c->weakCount; }
    return *this;
  }
  WeakRef& operator=(T* p) { drop(); assign(p); return *this; }
  ~WeakRef() { drop(); }
  T* get() const { return _c ? static_cast<T*>(_c->object) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { drop(); }

 private:
  void assign(T* p) {
    if (!p) return;
    _c = static_cast<Ref*>(p)->weakControl();
    ++_c->weakCount;
  }
  void drop() {
    if (_c) detail::dropWeak(_c);
    _c = nullptr;
  }
  detail::WeakControl* _c = nullptr;
};

}  // namespace eng
