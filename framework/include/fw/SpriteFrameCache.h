#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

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
    // are replaced. A sheet is read once: adding it again puts back the frames it gave
    // (until removeAll), without reading or decoding anything; a failed one is tried again.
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

    using SheetFrames = std::vector<std::pair<std::string, SpriteFrame*>>;

    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, SheetFrames> sheets_;  // by list and texture asked for; retained
};

}  // namespace fw
