// The background of the host's current house (tag 1111); levels add pictures behind their
// characters through it.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class GameBGLayer : public eng::Layer {
 public:
  static GameBGLayer* create(int houseType);
  bool init() override;

  eng::Node* getBackgroundNode() const { return _backgroundNode.get(); }

  // The background layer of the latest build.
  static inline eng::WeakRef<GameBGLayer> gameBGLayer;
  // The house index the latest one was built for.
  static inline int _houseIndex = 0;

 protected:
  GameBGLayer() = default;

 private:
  eng::WeakRef<eng::Node> _backgroundNode;
};
