// The game's frame animations, by kind.
#include <cstdio>
#include <string>

#include "engine/actions/Animation.h"
#include "engine/scene/Node.h"
#include "game/core/GameOther.h"

namespace {

struct AnimationKind {
  // printf pattern with one %d, or a plain name when `count` is 0.
  const char* pattern;
  int first, last;  // frame numbers, counting down when first > last
  const char* tail;  // a last frame after the numbered ones, or null
  float delay;
  bool restore;
  unsigned loops;
};

// tishi: hint; jiantou: arrow; wuqi: spray mist; biyan: closed eyes; gaodugan: height bar.
constexpr AnimationKind Kinds[] = {
    {"tishi%d_gongju.png", 1, 2, nullptr, 0.2f, true, 2},
    {"jiantou_qingli.png", 0, 0, nullptr, 0.2f, true, 4},
    {"wuqi%d_gongju.png", 2, 1, "touming.png", 1.0f, false, eng::RepeatEndless},
    {"biyan%d_girl_guanka6_2.png", 1, 3, "touming.png", 0.1f, false, 1},
    {"gaodugan%d_guanka6_1.png", 1, 3, nullptr, 0.3f, false, 1},
};
constexpr AnimationKind Unknown{nullptr, 0, 0, nullptr, 0.3f, false, 1};

}  // namespace

eng::Animation* GameOther::createAnimation(int kind) {
  constexpr int KindCount = static_cast<int>(sizeof Kinds / sizeof Kinds[0]);
  const AnimationKind& k = kind >= 0 && kind < KindCount ? Kinds[kind] : Unknown;
  eng::Animation* animation = eng::Animation::create();
  if (k.pattern && k.first == 0) {
    animation->addSpriteFrameWithFile(k.pattern);
  } else if (k.pattern) {
    const int step = k.first <= k.last ? 1 : -1;
    for (int n = k.first;; n += step) {
      char name[64];
      std::snprintf(name, sizeof name, k.pattern, n);
      animation->addSpriteFrameWithFile(name);
      if (n == k.last) break;
    }
  }
  if (k.tail) animation->addSpriteFrameWithFile(k.tail);
  animation->setDelayPerUnit(k.delay);
  animation->setRestoreOriginalFrame(k.restore);
  animation->setLoops(k.loops);
  return animation;
}
