/*
 * Builds the level choice screen and carries the choice on to the game. The pages sit in one page
 * view and hand a tapped level to selectLevel, while the home button and the back key both end in
 * goHome. Both ways out give Director::replaceScene a function that builds the next scene, so the
 * sound and the new current level come only with a change that is taken. Progress is refreshed
 * before the pages are built, because each page reads the highest open level while it is being
 * built.
 */
#include "scenes/LevelSelectScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "data/Utility.h"
#include "fw/ColorLayer.h"
#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/Label.h"
#include "fw/Menu.h"
#include "fw/MenuItem.h"
#include "fw/NineSliceSprite.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "fw/KeyListener.h"
#include "scenes/GameScene.h"
#include "scenes/GameSound.h"
#include "scenes/Layout.h"
#include "scenes/LevelSelectLayer.h"
#include "scenes/TitleScene.h"
#include "widgets/PageView.h"

namespace {

// Has to match the five by five grid of LevelSelectLayer, whose cells run from stage + 1 to stage
// + 25.
constexpr int LEVELS_PER_PAGE = 25;
// A view this far from its page's rest is sliding or still snapping.
constexpr float REST_TOLERANCE = 5;

// The home button's face: box, house and caption.
fw::Node* homeFace(float u, bool pressed) {
    fw::Size size{84 * u, 92 * u};
    fw::Node* face = fw::NineSliceSprite::create(Utility::getInstance()->getRectFilename(80 * u));
    if (face) {
        static_cast<fw::NineSliceSprite*>(face)->setPreferredSize(size);
        face->setColor(pressed ? layout::PRESSED : layout::WHITE);
    } else {
        // A plain node of the same size keeps the icon and caption in place when the box art is
        // missing.
        face = fw::Node::create();
        face->setContentSize(size);
    }
    if (fw::Sprite* icon = fw::Sprite::createWithFrameName("icon_home.png")) {
        icon->setPosition(42 * u, 56 * u);
        icon->setColor(layout::INK);
        icon->setScale(u);
        face->addChild(icon);
    }
    fw::Label* caption =
        fw::Label::create(LocalizedString::getInstance()->getValueForKey("home"), layout::FONT, 16 * u);
    caption->setColor(layout::INK);
    caption->setPosition(42 * u, 12 * u);
    face->addChild(caption);
    return face;
}

}  // namespace

fw::Scene* LevelSelectScene::createScene() {
    fw::Scene* scene = fw::Scene::create();
    if (LevelSelectScene* layer = create()) scene->addChild(layer);
    return scene;
}

LevelSelectScene* LevelSelectScene::create() {
    auto* layer = new LevelSelectScene();
    return fw::finishCreate(layer, layer->init());
}

bool LevelSelectScene::init() {
    if (!Layer::init()) return false;
    // Another window or tab may have played on since: its levels are open here too.
    GameData::getInstance()->refresh();
    fw::Director* director = fw::Director::getInstance();
    float u = director->getFrameSize().width / 640;
    fw::Size visible = director->getVisibleSize();
    float w = visible.width, h = visible.height;
    // Screens squarer than 1.7 move the heading and home button down by 20 units: 3:2 gives 1.5
    // and so -20, 16:9 gives about 1.78 and so 0.
    float f = h / w < 1.7f ? -20 : 0;

    addChild(fw::ColorLayer::create(fw::Rgba{layout::BACKGROUND, 255}));

    fw::Label* heading = fw::Label::create(
        LocalizedString::getInstance()->getValueForKey("level_select"), layout::FONT, 50 * u);
    heading->setPosition(w / 2 + 20 * u, h / 2 + (370 + f) * u);
    addChild(heading);

    std::vector<fw::Layer*> pages;
    for (int stage = 0; stage < 100; stage += LEVELS_PER_PAGE) {
        LevelSelectLayer* page =
            LevelSelectLayer::create(stage, [this](int level) { selectLevel(level); });
        if (!page) return false;
        pages.push_back(page);
    }
    pageView = PageView::createWithLayers(pages, 0);
    if (!pageView) return false;
    pageView->setIndicatorRadius(static_cast<int>(6 * u));
    pageView->setPagesIndicatorPosition({w / 2, h / 2 - 370 * u});
    int highest = std::clamp(GameData::getInstance()->highestLevel, 1, 100);
    // Level 25 gives 24 / 25 = page 0 and level 26 gives 25 / 25 = page 1; the clamp above keeps
    // the result within pages 0 to 3.
    pageView->selectPage((highest - 1) / LEVELS_PER_PAGE);
    addChild(pageView);

    fw::MenuItem* home = fw::MenuItem::create(homeFace(u, false), homeFace(u, true),
                                              [this](fw::MenuItem*) { goHome(); });
    home->setPosition(-222 * u, (365 + f) * u);
    addChild(fw::Menu::create({home}));

    return true;
}

void LevelSelectScene::onEnter() {
    Layer::onEnter();
    keys.listen(this, fw::KeyListener::create([this](fw::KeyCode key, fw::Event* e) {
        onKeyReleased(key, e);
    }));
}

void LevelSelectScene::onExit() {
    keys.stop();
    Layer::onExit();
}

void LevelSelectScene::onKeyReleased(fw::KeyCode keyCode, fw::Event*) {
    if (keyCode == fw::KeyCode::Back) goHome();
}

void LevelSelectScene::selectLevel(int level) {
    // The cells let touches through to the page view, so the release of a swipe can also arrive
    // here as a tap. Only a view less than 5 pixels from its page's rest counts as still: 4 off
    // starts the level, 5 off does nothing.
    fw::Vec2 rest = pageView->positionForPageWithNumber(pageView->getCurrentScreen());
    if (std::abs(pageView->getPositionX() - rest.x) >= REST_TOLERANCE) return;
    // The level is set only by the change that is taken: the first request of a frame.
    fw::Director::getInstance()->replaceScene([level] {
        GameData::getInstance()->currentLevel = level;
        GameSound::play(GameSound::DECIDE);
        return layout::fadeTo(GameScene::createScene());
    });
}

// Has no check for a sliding page, unlike selectLevel, so home works in mid-swipe too.
void LevelSelectScene::goHome() {
    fw::Director::getInstance()->replaceScene([] {
        GameSound::play(GameSound::DECIDE);
        return layout::fadeTo(TitleScene::createScene());
    });
}
