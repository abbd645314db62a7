#pragma once

#include <cstdint>
#include <span>
#include <string>

struct SDL_Surface;

namespace fw {

// Writing pictures to files, and checking that a picture file decodes.
class Image {
  public:
    // True when the bytes decode to a whole picture (every row read, every checksum of the
    // format right), with its size; otherwise false with the decoder's reason in `error`.
    static bool decodes(std::span<const uint8_t> file, std::string* error = nullptr,
                        int* width = nullptr, int* height = nullptr);

    // The rows a JPEG keeps: with a ratio r > 0 and an image of w x h pixels, the centred
    // band of min(h, e) rows, e being int(w * r) rounded up to an even number; with r <= 0
    // all rows.
    struct Band {
        int top;
        int height;
    };
    static Band jpegBand(int width, int height, float ratio);

    // The process-wide ratio applied by saveJpeg(); 0 writes whole images.
    static void setImageToJPGRate(float ratio);
    static float getImageToJPGRate();

    // Quality 90, cropped to jpegBand() of the current ratio.
    static bool saveJpeg(SDL_Surface* surface, const std::string& path);
    static bool savePng(SDL_Surface* surface, const std::string& path);
};

}  // namespace fw
