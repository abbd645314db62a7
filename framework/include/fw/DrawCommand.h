#pragma once

#include <functional>

namespace fw {

// Drawing of one's own, queued from a node's draw(). It runs in drawing order with the
// renderer's view transform (scene coordinates), not the node's.
struct DrawCommand {
    float globalZOrder = 0;
    std::function<void()> func;

    void init(float z) { globalZOrder = z; }
};

}  // namespace fw
