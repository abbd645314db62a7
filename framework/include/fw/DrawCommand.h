#pragma once

#include <functional>

namespace fw {

class Renderer;

// Drawing of a node's own, handed to the renderer from the node's draw(). Nodes are drawn
// in order as they are visited, so the command runs at once, in its node's place in the
// drawing order; its primitives use the renderer's view transform (scene coordinates), not
// the node's.
struct DrawCommand {
    std::function<void(Renderer&)> draw;
};

}  // namespace fw
