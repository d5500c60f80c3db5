// A delegate pointer that reads as null once its object is gone, when that object is a Ref.
#pragma once

#include "engine/base/Ref.h"

namespace eng::detail {

// A list's delegate is often a node elsewhere in the tree (a level delegating for a view in its
// background layer), so the view must not call into it after it has been destroyed.
template <class T>
class DelegateRef {
 public:
  void set(T* delegate) {
    _delegate = delegate;
    Ref* life = dynamic_cast<Ref*>(delegate);
    _tracked = life != nullptr;
    _life = life;
  }
  T* get() const {
    if (_tracked && !_life.get()) return nullptr;
    return _delegate;
  }

 private:
  T* _delegate = nullptr;
  WeakRef<Ref> _life;
  bool _tracked = false;
};

}  // namespace eng::detail
