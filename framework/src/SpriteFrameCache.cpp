/*
 * Loads sprite sheets and hands out their frames by name. frames_ holds the frame currently valid
 * for each name, and sheets_ the frames made from each sheet; both keep their own references. When
 * two sheets share a frame name, the one added last wins.
 */
#include "fw/SpriteFrameCache.h"

#include "fw/Director.h"
#include "fw/Log.h"
#include "fw/PropertyList.h"
#include "fw/SpriteSheet.h"
#include "fw/SpriteFrame.h"
#include "fw/Texture.h"
#include "fw/TextureCache.h"

namespace fw {
namespace {

SpriteFrameCache*& instance() {
    static SpriteFrameCache* p = nullptr;
    return p;
}

// "ui/menu.plist" and "menu.png" give "ui/menu.png".
std::string siblingPath(const std::string& of, const std::string& name) {
    size_t slash = of.rfind('/');
    return slash == std::string::npos ? name : of.substr(0, slash + 1) + name;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance()) instance() = new SpriteFrameCache();
    return instance();
}

void SpriteFrameCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeAll();
}

bool SpriteFrameCache::addSheet(const std::string& plist) {
    return addFrames(plist, nullptr);
}

bool SpriteFrameCache::addSheet(const std::string& plist, const std::string& textureFile) {
    return addFrames(plist, &textureFile);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const std::string* textureFile) {
    // The texture is part of the key, so one plist used with two textures makes two sheets.
    const std::string key = textureFile ? plist + '\n' + *textureFile : plist;
    if (auto known = sheets_.find(key); known != sheets_.end()) {
        // Nothing is read again, but the names are registered anew, which takes back any that
        // another sheet has claimed since.
        for (const auto& [name, frame] : known->second) addFrame(frame, name);
        return true;
    }
    Value list;
    SpriteSheet sheet;
    std::string error;
    if (!PropertyList::load(plist, list, &error) || !SpriteSheet::read(list, sheet, &error)) {
        log("sprite sheet %s: %s", plist.c_str(), error.c_str());
        return false;
    }
    // An explicit file is used as given, a name from the sheet is relative to the plist, and
    // otherwise "ui/menu.plist" leads to "ui/menu.png".
    std::string textureName;
    if (textureFile) {
        textureName = *textureFile;
    } else if (!sheet.textureFileName.empty()) {
        textureName = siblingPath(plist, sheet.textureFileName);
    } else {
        size_t dot = plist.rfind('.');
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture* texture = Director::getInstance()->getTextureCache()->load(textureName);
    if (!texture) {
        log("sprite sheet %s: texture %s did not load", plist.c_str(), textureName.c_str());
        return false;
    }
    for (const auto& [name, why] : sheet.unusable) {
        log("sprite sheet %s: frame %s %s", plist.c_str(), name.c_str(), why.c_str());
    }
    // The entry is made only after the texture has loaded, so a failed sheet is tried afresh next
    // time.
    SheetFrames& made = sheets_[key];
    for (const auto& [name, frame] : sheet.frames) {
        SpriteFrame* frameMade =
            SpriteFrame::create(texture, frame.rect, frame.original, frame.offset);
        if (!frameMade) continue;
        // This reference belongs to sheets_; addFrame takes another for frames_.
        frameMade->retain();
        made.emplace_back(name, frameMade);
        addFrame(frameMade, name);
    }
    return true;
}

void SpriteFrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old frame is released, since both may be the same one when a sheet is
    // added again.
    frame->retain();
    auto [it, inserted] = frames_.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// The caller gets a borrowed pointer and must retain it to keep it past removeAll.
SpriteFrame* SpriteFrameCache::getFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeAll() {
    for (auto& [name, frame] : frames_) frame->release();
    frames_.clear();
    for (auto& [key, frames] : sheets_) {
        for (auto& [name, frame] : frames) frame->release();
    }
    sheets_.clear();
}

}  // namespace fw
