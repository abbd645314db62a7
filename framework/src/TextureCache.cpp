/*
 * Loads image files into textures and keeps one per resolved path. load returns the cached texture
 * if there is one, and otherwise reads, unseals, decodes and uploads the file, storing only a
 * finished texture, so a failed load is tried afresh next time. The cache holds one reference to
 * each entry until clear, which the destructor also calls.
 */
#include "fw/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>

#include "fw/Files.h"
#include "fw/Log.h"
#include "fw/Texture.h"
#include "fw/TextureArchive.h"

namespace fw {
namespace {

bool isArchiveName(const std::string& name) {
    // The length test comes first, as size() - 4 would wrap on shorter names.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".ccz") == 0;
}

}  // namespace

TextureCache::~TextureCache() {
    clear();
}

Texture* TextureCache::load(const std::string& filename) {
    std::string path = Files::getInstance()->fullPath(filename);
    if (path.empty()) {
        log("texture %s: no such file", filename.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;

    std::vector<uint8_t> bytes = Files::getInstance()->readBytes(path);
    // An archive is known by its name, so that a damaged one is reported as such instead of
    // being handed to the image decoder.
    if (isArchiveName(filename)) {
        std::vector<uint8_t> image;
        TextureArchive::Result result =
            TextureArchive::hasKey() ? TextureArchive::open(bytes, TextureArchive::getKey(), image)
                                     : TextureArchive::Result::NoKey;
        if (result != TextureArchive::Result::Ok) {
            logTagged(LogPriority::Error, "texture", "%s: %s", filename.c_str(),
                      TextureArchive::describe(result));
            return nullptr;
        }
        bytes = std::move(image);
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    // The stream reads straight from `bytes`, which must therefore outlive the decoding; the 1
    // makes IMG_Load_RW close the stream even on failure.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        log("texture %s: cannot decode: %s", filename.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture* texture = Texture::createFromSurface(surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        log("texture %s: cannot create: %s", filename.c_str(), SDL_GetError());
        return nullptr;
    }
    // The texture arrives autoreleased, so without this the map would keep a pointer to a freed
    // object once the pool drains.
    texture->retain();
    textures_[path] = texture;
    return texture;
}

Texture* TextureCache::find(const std::string& filename) const {
    std::string path = Files::getInstance()->fullPath(filename);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::clear() {
    for (auto& [path, texture] : textures_) texture->release();
    textures_.clear();
}

}  // namespace fw
