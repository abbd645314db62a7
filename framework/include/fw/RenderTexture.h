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
    // Writes the captured picture into the writable directory after the next frame has
    // been drawn (JPEG: quality 90, cropped by Image's ratio at that moment), then calls
    // back with the file's full path, or with an empty path when writing failed, so that
    // whoever waits for the file always hears the outcome. False, with no callback, when
    // nothing was captured or the name is not a plain file name (no directories).
    bool saveToFile(const std::string& filename, ImageFormat format,
                    SavedCallback callback = nullptr);
    static bool isPlainFileName(const std::string& name);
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
