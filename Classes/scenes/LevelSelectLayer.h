// One page of the level select: 25 levels in five rows of five, from the top left. Levels up
// to the highest unlocked one are buttons with their number and stars; the rest show a lock.
#pragma once

#include <functional>

#include "fw/Layer.h"

class LevelSelectLayer : public fw::Layer {
  public:
    using SelectCallback = std::function<void(int level)>;

    // stage: the number of levels before the page's first (0, 25, 50 or 75). Null when the
    // page cannot be built.
    static LevelSelectLayer* create(int stage, const SelectCallback& callback);
    bool initWithStage(int stage, const SelectCallback& callback);

    int getStage() const { return stage; }

  private:
    int stage = 0;
    SelectCallback callback;
};
