/*
 * Draws textures, rectangles and circles through an SDL renderer, onto a stack of render targets
 * whose bottom entry is the window. beginFrame resets the stack, while pushTarget and popTarget
 * keep SDL's current target equal to its top entry. Each entry carries a transform that flips y,
 * because SDL counts rows downwards. Quads that stay axis-aligned are sent as blits or fills;
 * other quads, and circles, become triangles in drawTriangles. drawCalls_ counts what was
 * submitted since beginFrame.
 */
#include "fw/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fw/Texture.h"

namespace fw {
namespace {

// Maps y to height - y: on a target 600 high, y = 0 lands on the bottom edge 600 and y = 600 on
// the top edge 0.
Transform flipFor(Size size) {
    return {1, 0, 0, -1, 0, size.height};
}

SDL_Color toSdl(Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

// Reused by every dot: a page indicator draws several each frame.
struct CircleBuffers {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// The vectors keep their capacity between calls, so a circle no larger than an earlier one
// allocates nothing. Their contents last only until the next circle.
CircleBuffers& circleBuffers() {
    static CircleBuffers buffers;
    return buffers;
}

// Width and height start at 0, so a failed query yields an empty size instead of garbage.
Size outputSize(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
    Size size = outputSize(renderer);
    // A null texture stands for the window. This entry also makes targets_ non-empty, which
    // popTarget relies on.
    targets_.push_back({nullptr, size, flipFor(size)});
}

void Renderer::beginFrame(Rgba clearColor) {
    // Drops targets that were pushed but not popped in the last frame.
    targets_.resize(1);
    // The size is read afresh each frame, so that the flip follows a resized window.
    Size size = outputSize(renderer_);
    targets_[0] = {nullptr, size, flipFor(size)};
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
    drawCalls_ = 0;
}

void Renderer::pushTarget(SDL_Texture* target, Size size) {
    targets_.push_back({target, size, flipFor(size)});
    SDL_SetRenderTarget(renderer_, target);
}

void Renderer::popTarget() {
    // The window entry is never popped, so back() stays valid and one pop too many just selects
    // the window again.
    if (targets_.size() > 1) targets_.pop_back();
    SDL_SetRenderTarget(renderer_, targets_.back().texture);
}

// The vertices must really be SDL_Vertex, as the cast is unchecked, with positions already
// transformed to target pixels.
void Renderer::drawTriangles(SDL_Texture* texture, const void* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    SDL_BlendMode mode = blending_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    // SDL takes the blend mode of textured geometry from the texture, and that of plain geometry
    // from the renderer.
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, texture, static_cast<const SDL_Vertex*>(vertices), vertexCount,
                       indices, indexCount);
    ++drawCalls_;
}

namespace {

// Pixel edges of an axis-aligned quad: each edge rounded on its own, so that quads sharing an
// edge (the nine parts of a box) neither overlap nor leave a gap, as the triangle rasteriser's
// pixel-centre rule would have it.
bool pixelRect(Vec2 a, Vec2 b, SDL_Rect& out) {
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    out = {x0, y0, x1 - x0, y1 - y0};
    return out.w > 0 && out.h > 0;
}

// The comparison is exact, so even a tiny rotation takes the triangle path, and so does a quarter
// turn.
bool isAxisAligned(const Transform& t) {
    return t.b == 0 && t.c == 0;
}

// A blit takes its source as integers, which would cut off fractions; triangles can address parts
// of a texel.
bool isWholeTexels(Rect r) {
    return r.minX() == std::floor(r.minX()) && r.minY() == std::floor(r.minY()) &&
           r.size.width == std::floor(r.size.width) && r.size.height == std::floor(r.size.height);
}

}  // namespace

void Renderer::drawTexture(const Texture& texture, const Transform& transform, Rect source,
                           Rect destination, Rgba tint) {
    SDL_Texture* sdlTexture = texture.getSdlTexture();
    if (tint.a == 0 || !sdlTexture) return;
    Transform t = transform;
    // Destination y grows upwards, texels downwards: the top of the image is at maxY.
    Vec2 p[4] = {t.apply({destination.minX(), destination.maxY()}),
                 t.apply({destination.maxX(), destination.maxY()}),
                 t.apply({destination.maxX(), destination.minY()}),
                 t.apply({destination.minX(), destination.minY()})};

    // Nearly everything is drawn unrotated: a blit is several times faster than two
    // triangles in the software renderer. It tints through the texture's colour modulation,
    // which blits honour (geometry does not).
    if (isAxisAligned(t) && isWholeTexels(source)) {
        SDL_Rect dst;
        if (!pixelRect(p[0], p[2], dst)) return;  // edge-on (a disc mid-flip) or empty
        SDL_Rect src{static_cast<int>(source.minX()), static_cast<int>(source.minY()),
                     static_cast<int>(source.size.width), static_cast<int>(source.size.height)};
        // pixelRect sorts the corners and so loses any mirroring; the flags bring it back. A
        // negative x scale, for example, puts p[0] to the right of p[1].
        int flip =
            (p[0].x > p[1].x ? SDL_FLIP_HORIZONTAL : 0) | (p[0].y > p[3].y ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureBlendMode(sdlTexture, blending_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(sdlTexture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(sdlTexture, tint.a);
        SDL_RenderCopyEx(renderer_, sdlTexture, &src, &dst, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
        // The modulation is stored in the texture, which other draws share, so it is set back to
        // neutral.
        SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdlTexture, 255);
        ++drawCalls_;
        return;
    }

    // Geometry wants texture coordinates from 0 to 1: texels 64 to 128 of a texture 256 wide
    // become 0.25 to 0.5.
    float tw = static_cast<float>(texture.getPixelsWide());
    float th = static_cast<float>(texture.getPixelsHigh());
    float u0 = source.minX() / tw, u1 = source.maxX() / tw;
    float v0 = source.minY() / th, v1 = source.maxY() / th;
    SDL_Color c = toSdl(tint);
    SDL_Vertex v[4] = {{{p[0].x, p[0].y}, c, {u0, v0}},
                       {{p[1].x, p[1].y}, c, {u1, v0}},
                       {{p[2].x, p[2].y}, c, {u1, v1}},
                       {{p[3].x, p[3].y}, c, {u0, v1}}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(sdlTexture, v, 4, indices, 6);
}

void Renderer::drawRect(const Transform& transform, Rect rect, Rgba color) {
    // With blending off a fully transparent colour still matters, since it overwrites the pixels
    // beneath. drawTexture, in contrast, skips zero alpha in both modes.
    if (color.a == 0 && blending_) return;
    Vec2 p[4] = {
        transform.apply({rect.minX(), rect.minY()}), transform.apply({rect.maxX(), rect.minY()}),
        transform.apply({rect.maxX(), rect.maxY()}), transform.apply({rect.minX(), rect.maxY()})};
    if (isAxisAligned(transform)) {
        SDL_Rect dst;
        if (!pixelRect(p[0], p[2], dst)) return;
        SDL_SetRenderDrawBlendMode(renderer_, blending_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &dst);
        ++drawCalls_;
        return;
    }
    SDL_Color c = toSdl(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, c, {0, 0}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(nullptr, v, 4, indices, 6);
}

// Builds a fan of triangles around the centre. No transform is passed in, so centre and radius are
// in the coordinates of the root transform.
void Renderer::drawSolidCircle(Vec2 center, float radius, int segments, Rgba color) {
    if (segments < 3) return;
    const Transform& root = getRootTransform();
    CircleBuffers& buffers = circleBuffers();
    std::vector<SDL_Vertex>& v = buffers.vertices;
    std::vector<int>& indices = buffers.indices;
    v.resize(static_cast<size_t>(segments) + 1);
    indices.clear();
    SDL_Color c = toSdl(color);
    Vec2 mid = root.apply(center);
    v[0] = {{mid.x, mid.y}, c, {0, 0}};
    for (int i = 0; i < segments; ++i) {
        float angle =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 p =
            root.apply({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
        v[static_cast<size_t>(i) + 1] = {{p.x, p.y}, c, {0, 0}};
        // The modulo closes the fan: with 8 segments the last triangle is 0, 8, 1. Index 0 is the
        // centre, so rim points start at 1.
        indices.insert(indices.end(), {0, i + 1, (i + 1) % segments + 1});
    }
    drawTriangles(nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                  static_cast<int>(indices.size()));
}

// The command runs at once and is not queued, so its drawing falls between the calls made before
// and after it.
void Renderer::addCommand(const DrawCommand& command) {
    if (command.draw) command.draw(*this);
}

}  // namespace fw
