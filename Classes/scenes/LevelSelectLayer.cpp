#include "scenes/LevelSelectLayer.h"

#include <vector>

#include "data/GameData.h"
#include "data/Utility.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/MenuItem.h"
#include "fw/Sprite.h"
#include "fw/String.h"
#include "scenes/Layout.h"
#include "widgets/TouchMenu.h"

namespace {

// Grid points relative to the screen centre, in layout units.
constexpr float COLUMN_X[5] = {-220, -110, 0, 110, 220};
constexpr float ROW_Y[5] = {178, 64, -50, -164, -278};
constexpr float CELL_WIDTH = 88;
constexpr float CELL_HEIGHT = 92;

// The box art stretched to a cell; null when the art is missing.
fw::Sprite* cellBox(float u) {
    fw::Sprite* box = fw::Sprite::create(Utility::getInstance()->getRectFilename(80 * u));
    if (!box) return nullptr;
    fw::Size art = box->getContentSize();
    if (art.width > 0 && art.height > 0)
        box->setScale(CELL_WIDTH * u / art.width, CELL_HEIGHT * u / art.height);
    return box;
}

// The face of an open level: box, number and the stars of its best win.
fw::Node* levelFace(int level, float u, float numberLift, bool pressed) {
    fw::Node* face = fw::Node::create();
    face->setContentSize({CELL_WIDTH * u, CELL_HEIGHT * u});
    face->setAnchorPoint({0.5f, 0.5f});
    if (fw::Sprite* box = cellBox(u)) {
        box->setAnchorPoint({0, 0});
        box->setPosition(0, 0);
        if (pressed) box->setColor(layout::PRESSED);
        face->addChild(box);
    }
    fw::Label* number = fw::Label::create(fw::formatString("%d", level), layout::FONT, 46 * u);
    number->setColor(layout::INK);
    number->setPosition(44 * u, (46 + numberLift) * u);
    // Three digits are squeezed to stay inside the box.
    if (level > 99) number->setScaleX(0.9f);
    face->addChild(number);
    int stars = GameData::getInstance()->getStar(level);
    if (stars > 0) {
        if (fw::Sprite* star =
                fw::Sprite::createWithFrameName(fw::formatString("star%d.png", stars))) {
            star->setPosition(44 * u, 16 * u);
            star->setScale(u);
            face->addChild(star);
        }
    }
    return face;
}

}  // namespace

LevelSelectLayer* LevelSelectLayer::create(int stage, const SelectCallback& callback) {
    auto* layer = new LevelSelectLayer();
    return fw::finishCreate(layer, layer->initWithStage(stage, callback));
}

bool LevelSelectLayer::initWithStage(int stage, const SelectCallback& callback) {
    if (!Layer::init()) return false;
    this->stage = stage;
    this->callback = callback;

    fw::Director* director = fw::Director::getInstance();
    float u = director->getFrameSize().width / 640;
    fw::Size visible = director->getVisibleSize();
    fw::Vec2 centre{visible.width / 2, visible.height / 2};
    int highest = GameData::getInstance()->highestLevel;
    // When the page's first level is the only one open, its number sits lower.
    float numberLift = highest == stage + 1 ? 0 : 4;

    std::vector<fw::MenuItem*> items;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            int level = stage + row * 5 + column + 1;
            fw::Vec2 offset{COLUMN_X[column] * u, ROW_Y[row] * u};
            if (level > highest) {
                if (fw::Sprite* box = cellBox(u)) {
                    box->setPosition(centre + offset);
                    addChild(box);
                }
                if (fw::Sprite* lock = fw::Sprite::createWithFrameName("icon_lock.png")) {
                    lock->setScale(u);
                    lock->setColor(layout::INK);
                    lock->setPosition(centre + offset);
                    addChild(lock);
                }
                continue;
            }
            fw::MenuItem* item = fw::MenuItem::create(levelFace(level, u, numberLift, false),
                                                      levelFace(level, u, numberLift, true),
                                                      [this, level](fw::MenuItem*) {
                                                          if (this->callback) this->callback(level);
                                                      });
            item->setPosition(offset);
            items.push_back(item);
        }
    }
    my::Menu* menu = my::Menu::createWithArray(items);
    if (!menu) return false;
    // The page view underneath must hear the same touch, so a swipe can start on a button.
    menu->setSwallowTouches(false);
    addChild(menu);
    return true;
}
