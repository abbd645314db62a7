/*
 * Shows a title, the highest unlocked level and a play button, and starts the game from there.
 * init loads the sprite sheet before it builds anything; a tap then goes through play, which
 * stores the level in GameData and replaces the scene. The key listener is held by a counted
 * reference, taken in onEnter and given back in onExit.
 */
#include "scenes/StandInTitle.h"

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "data/Utility.h"
#include "fw/ColorLayer.h"
#include "fw/EventDispatcher.h"
#include "fw/FadeTransition.h"
#include "fw/KeyListener.h"
#include "fw/Label.h"
#include "fw/Menu.h"
#include "fw/MenuItem.h"
#include "fw/NineSliceSprite.h"
#include "fw/Scene.h"
#include "fw/SpriteFrameCache.h"
#include "fw/String.h"
#include "fw/TextureArchive.h"
#include "reversi/TextureKey.h"
#include "scenes/GameScene.h"
#include "scenes/GameSound.h"
#include "scenes/HostCalls.h"
#include "scenes/Layout.h"

namespace {

// The position is in the parent's coordinates: the window for the title and level lines, the box
// for the button's caption.
fw::Label* inkLabel(const std::string& s, float size, fw::Vec2 position) {
    fw::Label* label = fw::Label::create(s, layout::FONT, size);
    label->setColor(layout::INK);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    return label;
}

fw::Node* playImage(fw::Rgb tint) {
    const float u = layout::unit();
    fw::NineSliceSprite* box =
        fw::NineSliceSprite::create(Utility::getInstance()->getRectFilename(80 * u));
    if (!box) return nullptr;
    box->setPreferredSize({338 * u, 80 * u});
    box->setColor(tint);
    // Half of the 338u by 80u box, so the caption is centred in it.
    box->addChild(inkLabel(LocalizedString::getInstance()->getValueForKey("play"), 46 * u,
                           {169 * u, 40 * u}));
    return box;
}

}  // namespace

fw::Scene* StandInTitle::createScene() {
    fw::Scene* scene = fw::Scene::create();
    if (StandInTitle* layer = StandInTitle::create()) scene->addChild(layer);
    return scene;
}

StandInTitle* StandInTitle::create() {
    auto* title = new StandInTitle();
    return fw::finishCreate(title, title->init());
}

StandInTitle::~StandInTitle() {
    if (keyListener_) keyListener_->release();
}

bool StandInTitle::loadSheet() {
    // All four key parts have to be set before addSheet, which reads the packed texture.
    for (int part = 0; part < 4; ++part)
        fw::TextureArchive::setKeyPart(part, reversi::kTextureKey[static_cast<size_t>(part)]);
    return fw::SpriteFrameCache::getInstance()->addSheet("game.plist", "game.pvr.ccz");
}

bool StandInTitle::init() {
    if (!Layer::init()) return false;
    // The result is not checked: the screen is built even when the sheet did not load.
    loadSheet();
    const float u = layout::unit();
    const fw::Size window = layout::window();
    // Labels are placed from this point, as the layer's own origin stays at the window's corner.
    const fw::Vec2 centre(window.width / 2, window.height / 2);
    addChild(fw::ColorLayer::create(fw::Rgba(layout::BACKGROUND, 255), window));
    LocalizedString* strings = LocalizedString::getInstance();
    addChild(inkLabel(strings->getValueForKey("title"), 100 * u, centre + fw::Vec2(0, 290 * u)));
    addChild(inkLabel(fw::formatString(strings->getValueForKey("level").c_str(),
                                       GameData::getInstance()->highestLevel),
                      48 * u, centre + fw::Vec2(0, 90 * u)));
    fw::MenuItem* button = fw::MenuItem::create(playImage(layout::WHITE),
                                                playImage(layout::PRESSED),
                                                [this](fw::MenuItem*) { play(); });
    button->setPosition(0, 10 * u);
    addChild(fw::Menu::create({button}));
    return true;
}

void StandInTitle::play() {
    GameData* data = GameData::getInstance();
    // The level is stored before the game scene is created, because createScene takes no level of
    // its own.
    data->currentLevel = data->highestLevel;
    GameSound::play(GameSound::DECIDE);
    fw::Director::getInstance()->replaceScene(
        fw::FadeTransition::create(layout::SCENE_FADE, GameScene::createScene(), layout::BACKGROUND));
}

void StandInTitle::onEnter() {
    Layer::onEnter();
    keyListener_ = fw::KeyListener::create();
    // The reference keeps the listener alive for as long as the member points to it, so onExit can
    // still remove it.
    keyListener_->retain();
    keyListener_->onKeyReleased = [this](fw::KeyCode key, fw::Event* e) { onKeyReleased(key, e); };
    getEventDispatcher()->addListener(keyListener_, this);
}

void StandInTitle::onExit() {
    if (keyListener_) {
        getEventDispatcher()->removeListener(keyListener_);
        keyListener_->release();
        // Cleared after the release so that the destructor, which releases a listener left over
        // when onExit did not run, cannot release it twice.
        keyListener_ = nullptr;
    }
    Layer::onExit();
}

void StandInTitle::onKeyReleased(fw::KeyCode key, fw::Event*) {
    if (key == fw::KeyCode::Back) HostCalls::showAidExitAd();
}
