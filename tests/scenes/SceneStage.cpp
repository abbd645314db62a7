/*
 * Sets up fresh program state for a scene test and finds sprites by frame name. The constructor
 * drops the singletons before it adds the resource folder and the language, and the destructor
 * drops them again, so a test must set its data after construction.
 */
#include "SceneStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "scenes/TitleScene.h"

namespace {

void forgetSingletons() {
    GameData::destroyInstance();
    LocalizedString::destroyInstance();
    TitleScene::resetIconSetUp();
}

}  // namespace

SceneStage::SceneStage(fw::Size frame, const std::string& language) : h(frame) {
    forgetSingletons();
    fw::Files::getInstance()->addSearchDir(REVERSI_RESOURCES_DIR);
    fw::Device::setLanguageOverride(language);
}

SceneStage::~SceneStage() {
    forgetSingletons();
}

// A failed ASSERT leaves only this function; the calling test goes on and is marked as failed.
void SceneStage::loadSheet() {
    ASSERT_TRUE(TitleScene::loadSheet());
}

void SceneStage::show(fw::Scene* scene) {
    fw::Director* director = fw::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runScene(scene);
}

void SceneStage::writeAsset(const std::string& name, const std::string& text) const {
    std::filesystem::path path = h.assetsDir() + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A sprite is matched by texture and rectangle. A frame missing from the cache matches nothing, so
// the sheet must be loaded before spritesOf is used to count.
bool showsFrame(const fw::Sprite* sprite, const std::string& frameName) {
    fw::SpriteFrame* frame = fw::SpriteFrameCache::getInstance()->getFrame(frameName);
    return frame && sprite->getTexture() == frame->getTexture() &&
           sprite->getTextureRect() == frame->getRect();
}

std::vector<fw::Sprite*> spritesOf(fw::Node* root, const std::string& frameName) {
    std::vector<fw::Sprite*> found;
    for (fw::Sprite* sprite : fw::Harness::findAll<fw::Sprite>(root))
        if (showsFrame(sprite, frameName)) found.push_back(sprite);
    return found;
}
