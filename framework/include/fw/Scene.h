#pragma once

#include "fw/Node.h"

namespace fw {

// The root of what the director shows; the size of the window.
class Scene : public Node {
  public:
    Scene();
    static Scene* create();
    bool init() override;
};

}  // namespace fw
