#pragma once

#include <map>
#include <string>

namespace fw {

class Texture;

// Textures by file, loaded once. Image files go through SDL_image; *.ccz files are texture
// archives opened with the key given to TextureArchive.
class TextureCache {
  public:
    // Null, with a log line saying why, when the file is missing, undecodable or an archive
    // that fails to open.
    Texture* load(const std::string& filename);
    Texture* find(const std::string& filename) const;
    void clear();
    size_t size() const { return textures_.size(); }

    ~TextureCache();

  private:
    std::map<std::string, Texture*> textures_;
};

}  // namespace fw
