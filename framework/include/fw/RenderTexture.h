#pragma once

#include <functional>
#include <string>

#include "fw/Node.h"

struct SDL_Surface;

namespace fw {

class Texture;

enum class ImageFormat { JPEG, PNG };

// An off-screen picture to draw nodes into: begin(), visit what is to be captured, end().
// As a node it draws the captured picture.
class RenderTexture : public Node {
public:
    using SavedCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;

    RenderTexture();
    ~RenderTexture() override;
    static RenderTexture* create(int width, int height);
    bool init() override { return false; }
    bool initWithSize(int width, int height);

    void begin();
    void end();
    // Writes the captured picture under the writable directory after the next frame has
    // been drawn, then calls back with the file's full path (JPEG: quality 90, cropped to
    // Image's ratio). False when nothing was captured.
    bool saveToFile(const std::string& filename, ImageFormat format,
                    SavedCallback callback = nullptr);
    // The picture of the last end(); null before. Owned by the render texture.
    SDL_Surface* getCapturedSurface() const { return captured_; }

    void draw(Renderer& renderer, const Transform& transform) override;

private:
    Texture* texture_ = nullptr;
    SDL_Surface* captured_ = nullptr;
    int width_ = 0, height_ = 0;
    bool begun_ = false;
};

}  // namespace fw
