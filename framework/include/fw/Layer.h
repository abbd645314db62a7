#pragma once

#include "fw/Node.h"

namespace fw {

// A node the size of the window, placed by its lower-left corner: a layer at (0, 0) covers
// the screen, and a layer placed at a point makes that point the origin of its children.
class Layer : public Node {
  public:
    Layer();
    static Layer* create();
    bool init() override;
};

}  // namespace fw
