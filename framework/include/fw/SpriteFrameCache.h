#pragma once

#include <map>
#include <string>

namespace fw {

class SpriteFrame;
class Texture;

// Named frames of sprite sheets: property lists in the form SpriteSheet reads, whose
// "metadata"/"textureFileName" names the texture when the caller does not.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // False (logged) when the list or its texture cannot be loaded; frames of the same name
    // are replaced.
    bool addSheet(const std::string& plist);
    bool addSheet(const std::string& plist, const std::string& textureFile);
    void addFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has that name.
    SpriteFrame* getFrame(const std::string& name) const;
    void removeAll();
    size_t size() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool addFrames(const std::string& plist, const std::string* textureFile);

    std::map<std::string, SpriteFrame*> frames_;
};

}  // namespace fw
