/*
 * Tests whether image bytes can be decoded, and saves surfaces as PNG whole or as JPEG cut to a
 * centred band. The band's height follows from a ratio shared by the whole process, which stays in
 * force for later JPEGs.
 */
#include "fw/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

#include "fw/Log.h"

namespace fw {
namespace {

float& jpegRatio() {
    static float ratio = 0;
    return ratio;
}

}  // namespace

bool Image::decodes(std::span<const uint8_t> file, std::string* error, int* width, int* height) {
    // The stream takes an int size; a larger file leaves it null, which also selects the error
    // text below.
    SDL_RWops* stream = file.size() <= static_cast<size_t>(INT32_MAX)
                            ? SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()))
                            : nullptr;
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        if (error) *error = stream ? IMG_GetError() : "too large";
        return false;
    }
    if (width) *width = surface->w;
    if (height) *height = surface->h;
    SDL_FreeSurface(surface);
    return true;
}

Image::Band Image::jpegBand(int width, int height, float ratio) {
    // A ratio of 0, the initial value, keeps the full height.
    if (ratio <= 0) return {0, height};
    int e = static_cast<int>(static_cast<float>(width) * ratio);
    // Made even, then capped at the image height: width 102 at ratio 0.5 gives 51, so 52, and in a
    // height of 100 the band starts at 24.
    if (e % 2) ++e;
    int band = std::min(height, e);
    return {(height - band) / 2, band};
}

void Image::setImageToJPGRate(float ratio) {
    jpegRatio() = ratio;
}
float Image::getImageToJPGRate() {
    return jpegRatio();
}

bool Image::saveJpeg(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    Band band = jpegBand(surface->w, surface->h, jpegRatio());
    // The band goes into a new surface without alpha, which JPEG can't store.
    SDL_Surface* cropped =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, band.height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!cropped) return false;
    SDL_Rect source{0, band.top, surface->w, band.height};
    SDL_BlitSurface(surface, &source, cropped, nullptr);
    bool ok = IMG_SaveJPG(cropped, path.c_str(), 90) == 0;
    if (!ok) log("cannot save %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(cropped);
    return ok;
}

bool Image::savePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log("cannot save %s: %s", path.c_str(), IMG_GetError());
    return ok;
}

}  // namespace fw
