#pragma once

#include <vector>

#include "fw/Color.h"
#include "fw/DrawCommand.h"
#include "fw/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace fw {

class Texture;

// Draws into the view's SDL renderer (or into a render texture while one is begun).
// Everything is drawn as triangles so that any node transform, including a scale to zero,
// is honoured; tints go through vertex colours because the software renderer ignores a
// texture's colour modulation for geometry.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // From scene coordinates (y up) to the pixels of the current target (y down).
    const Transform& getRootTransform() const { return targets_.back().root; }
    Size getTargetSize() const { return targets_.back().size; }

    void beginFrame(Rgba clearColor);
    // Redirects drawing into a texture created with SDL_TEXTUREACCESS_TARGET.
    void pushTarget(SDL_Texture* target, Size size);
    void popTarget();

    // A rectangle of the texture (in texels) drawn onto `destination` in node coordinates.
    void drawTexture(const Texture& texture, const Transform& transform, Rect source,
                     Rect destination, Rgba tint);
    void drawRect(const Transform& transform, Rect rect, Rgba color);
    // Primitive drawing in scene coordinates, for custom commands.
    void drawSolidCircle(Vec2 center, float radius, int segments, Rgba color);
    void setBlending(bool enabled) { blending_ = enabled; }
    bool isBlending() const { return blending_; }
    void addCommand(const DrawCommand& command);

    // Triangles drawn since beginFrame; the benchmark prints it.
    int getDrawCalls() const { return drawCalls_; }

  private:
    struct Target {
        SDL_Texture* texture;
        Size size;
        Transform root;
    };
    void drawTriangles(SDL_Texture* texture, const void* vertices, int vertexCount,
                       const int* indices, int indexCount);

    SDL_Renderer* renderer_;
    std::vector<Target> targets_;
    bool blending_ = true;
    int drawCalls_ = 0;
};

}  // namespace fw
