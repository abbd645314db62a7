#include "fw/SpriteFrameCache.h"

#include <cstdio>

#include "fw/Director.h"
#include "fw/Log.h"
#include "fw/PropertyList.h"
#include "fw/SpriteFrame.h"
#include "fw/Texture.h"
#include "fw/TextureCache.h"

namespace fw {
namespace {

SpriteFrameCache*& instance() {
    static SpriteFrameCache* p = nullptr;
    return p;
}

bool parseRect(const std::string& text, Rect& rect) {
    float x, y, w, h;
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4)
        return false;
    rect = {x, y, w, h};
    return true;
}

bool parsePair(const std::string& text, float& a, float& b) {
    return std::sscanf(text.c_str(), " { %f , %f }", &a, &b) == 2;
}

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
    Value sheet;
    std::string error;
    if (!PropertyList::load(plist, sheet, &error)) {
        log("sprite sheet %s: %s", plist.c_str(), error.c_str());
        return false;
    }
    const Value* frames = sheet.find("frames");
    if (!frames || frames->getType() != Value::Type::Dictionary) {
        log("sprite sheet %s: no frames dictionary", plist.c_str());
        return false;
    }
    std::string textureName;
    if (textureFile) {
        textureName = *textureFile;
    } else if (const Value* meta = sheet.find("metadata"); meta && meta->find("textureFileName")) {
        textureName = siblingPath(plist, meta->find("textureFileName")->asString());
    } else {
        size_t dot = plist.rfind('.');
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture* texture = Director::getInstance()->getTextureCache()->load(textureName);
    if (!texture) {
        log("sprite sheet %s: texture %s did not load", plist.c_str(), textureName.c_str());
        return false;
    }
    for (const auto& [name, entry] : frames->asMap()) {
        Rect rect;
        const Value* frameText = entry.find("frame");
        if (!frameText || !parseRect(frameText->asString(), rect)) {
            log("sprite sheet %s: frame %s has no valid rectangle", plist.c_str(), name.c_str());
            continue;
        }
        if (const Value* rotated = entry.find("rotated"); rotated && rotated->asBool()) {
            log("sprite sheet %s: frame %s is rotated, which is not supported", plist.c_str(),
                name.c_str());
            continue;
        }
        Vec2 offset;
        Size original = rect.size;
        if (const Value* v = entry.find("offset")) parsePair(v->asString(), offset.x, offset.y);
        if (const Value* v = entry.find("sourceSize"))
            parsePair(v->asString(), original.width, original.height);
        addFrame(SpriteFrame::create(texture, rect, original, offset), name);
    }
    return true;
}

void SpriteFrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->retain();
    auto [it, inserted] = frames_.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::getFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeAll() {
    for (auto& [name, frame] : frames_) frame->release();
    frames_.clear();
}

}  // namespace fw
