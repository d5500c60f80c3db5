// A frame animation's data: frames in order, the time each shows, loops, and whether the
// sprite gets back the frame it had before.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class SpriteFrame;

class Animation : public Ref {
 public:
  // Autoreleased; null frames are left out with a log line.
  static Animation* create();
  static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                           unsigned loops = 1);

  void addSpriteFrame(SpriteFrame* frame);
  // The whole picture of a file, through the texture cache.
  void addSpriteFrameWithFile(const std::string& file);
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }

  // Seconds each frame shows; negative and non-finite values become 0.
  void setDelayPerUnit(float delay);
  float getDelayPerUnit() const { return _delayPerUnit; }
  void setLoops(unsigned loops) { _loops = loops; }
  unsigned getLoops() const { return _loops; }
  void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
  bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
  // Frames x delay x loops.
  double getDuration() const;

 private:
  Animation() = default;
  std::vector<RefPtr<SpriteFrame>> _frames;
  float _delayPerUnit = 0;
  unsigned _loops = 1;
  bool _restoreOriginalFrame = false;
};

}  // namespace eng
