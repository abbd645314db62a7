/*
 * Builds and tears down the state that a screen test runs on. The constructor drops the progress
 * singletons before it sets the resource directory and the language, and the destructor drops them
 * again, so tests in one process do not hand progress on to each other. Shown scenes go to the
 * director, and the sprite helpers find what those scenes draw by comparing with the loaded
 * sheet's frames.
 */
#include "SceneStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "data/UserDefault.h"
#include "scenes/TitleScene.h"

namespace {

// What a new run of the app starts without.
void forgetProgress() {
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    LocalizedString::destroyInstance();
}

}  // namespace

SceneStage::SceneStage(fw::Size frame, const std::string& language) : h(frame) {
    forgetProgress();
    fw::Files::getInstance()->addSearchDir(REVERSI_RESOURCES_DIR);
    fw::Device::setLanguageOverride(language);
    // The recorder hears only what reaches the sound device.
    EXPECT_TRUE(fw::Audio::getInstance()->hasDevice()) << "the dummy audio driver did not open";
}

SceneStage::~SceneStage() {
    // The scenes go before the progress they read.
    fw::Director::destroyInstance();
    forgetProgress();
}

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
    // The name may hold folders, which an output stream does not create by itself.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a scene reads it.
    std::ofstream(path) << text;
}

std::vector<std::string> SceneStage::soundNames() const {
    std::vector<std::string> names;
    for (const PlayedSound& s : sounds) names.push_back(s.name);
    return names;
}

bool showsFrame(const fw::Sprite* sprite, const std::string& frameName) {
    fw::SpriteFrame* frame = fw::SpriteFrameCache::getInstance()->getFrame(frameName);
    // Frames of one sheet share a texture, so the rectangle has to match too. An unknown frame
    // name gives false.
    return frame && sprite->getTexture() == frame->getTexture() &&
           sprite->getTextureRect() == frame->getRect();
}

std::vector<fw::Sprite*> spritesOf(fw::Node* root, const std::string& frameName) {
    std::vector<fw::Sprite*> found;
    for (fw::Sprite* sprite : fw::Harness::findAll<fw::Sprite>(root))
        if (showsFrame(sprite, frameName)) found.push_back(sprite);
    return found;
}
