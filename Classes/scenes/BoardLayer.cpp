/*
 * Builds an 8x8 grid of tappable cells once, then shows discs and marks on it as child sprites
 * that later calls find again by tag. Initialisation turns the requested size into whole-pixel
 * cells and fills cellCenters, which places the dots at once and each new disc or mark later, so
 * it must run before setDisk and setCanFlip. Taps go the other way: the pressed item's tag is the
 * cell index handed to the callback.
 */
#include "scenes/BoardLayer.h"

#include <vector>

#include "fw/Call.h"
#include "fw/ColorLayer.h"
#include "fw/Delay.h"
#include "fw/FadeTo.h"
#include "fw/Menu.h"
#include "fw/MenuItem.h"
#include "fw/ScaleTo.h"
#include "fw/Sequence.h"
#include "fw/Sprite.h"
#include "scenes/Layout.h"

BoardLayer* BoardLayer::create(fw::Rgba cellColor, fw::Rgba lineColor, fw::Size size,
                               float lineWidth, Callback callback) {
    auto* board = new BoardLayer();
    return fw::finishCreate(
        board, board->initWithSize(cellColor, lineColor, size, lineWidth, std::move(callback)));
}

bool BoardLayer::initWithSize(fw::Rgba cellColor, fw::Rgba lineColor, fw::Size size,
                              float lineWidth, Callback callback) {
    if (!Node::init()) return false;
    this->callback = std::move(callback);
    this->lineColor = lineColor;
    setContentSize(size);

    const float u = layout::unit();
    const fw::Size window = layout::window();
    // Rounds to the nearest pixel, but keeps at least one so that the grid lines do not vanish at
    // a small scale.
    int lw = static_cast<int>(0.5f + lineWidth * u);
    if (lw == 0) lw = 1;
    const int sw = static_cast<int>(u * size.width);
    const int sh = static_cast<int>(u * size.height);
    // An eighth of what seven lines leave, rounded up.
    const int cw = static_cast<int>((sw - 7 * lw + 7) * 0.125);
    const int ch = static_cast<int>((sh - 7 * lw + 7) * 0.125);
    this->lineWidth = lw;
    cellSize = {static_cast<float>(cw), static_cast<float>(ch)};
    // Replaces the requested size, since rounding the cells up can add as much as 7 pixels each
    // way: sw 600 with lw 2 leaves 586, so cells are 74 and the board is 606.
    setContentSize({static_cast<float>(8 * cw + 7 * lw), static_cast<float>(8 * ch + 7 * lw)});

    // Bottom row first; the gaps stay empty and show what lies behind as grid lines.
    std::vector<fw::MenuItem*> items;
    float py = 0;
    for (int y = 7; y >= 0; --y) {
        float px = 0;
        for (int x = 0; x < 8; ++x) {
            fw::ColorLayer* cell = fw::ColorLayer::create(cellColor, cellSize);
            fw::MenuItem* item = fw::MenuItem::create(cell, [this](fw::MenuItem* tapped) {
                if (this->callback) this->callback(tapped->getTag());
            });
            item->setAnchorPoint({0, 0});
            item->setTag(y * 8 + x);
            // The menu sits at the window centre of the board's coordinates.
            item->setPosition(px - window.width / 2, py - window.height / 2);
            cellCenters[y * 8 + x] = {px + cw / 2.0f, py + ch / 2.0f};
            items.push_back(item);
            px = static_cast<float>(static_cast<int>(px + cw + lw));
        }
        py = static_cast<float>(static_cast<int>(py + ch + lw));
    }

    // On the grid crossings at the corners of the central 4x4 block.
    for (int cell : {42, 46, 10, 14}) {
        fw::Sprite* dot = fw::Sprite::createWithFrameName("circle.png");
        if (!dot) continue;
        // Half a cell plus half a line, left and down from the centre: cell 42 (column 2, row 5)
        // gives the crossing of columns 1 and 2 with rows 5 and 6.
        dot->setPosition(cellCenters[cell] - fw::Vec2((cw + lw) / 2.0f, (ch + lw) / 2.0f));
        dot->setScale(u);
        dot->setColor(lineColor.rgb());
        addChild(dot, 1);
    }

    addChild(fw::Menu::create(items), 0);
    return true;
}

void BoardLayer::setDisk(int x, int y, int color, bool flip) {
    // x and y must be 0 to 7. Disc tags then run from 10 to 73 and mark tags from 100 to 163, so
    // the two never collide.
    const int tag = x + 8 * y + DISK_TAG;
    auto* disk = dynamic_cast<fw::Sprite*>(getChildByTag(tag));
    if (color != 0 && color != 2) {
        if (disk) removeChild(disk, true);
        return;
    }
    const char* frame = color == 2 ? "disk_white.png" : "disk_black.png";
    const float u = layout::unit();
    if (disk) {
        // A turn still under way would switch the frame back when it ends.
        disk->stopAllActions();
        // A turn stopped halfway leaves the disc narrowed, so its full width is restored first.
        disk->setScale(u);
        if (flip) {
            // Edge-on and back: 0.3 s in all.
            std::string name = frame;
            // The face changes at zero width, where the swap cannot be seen. The old colour is not
            // compared, so flip plays the turn even when the face stays the same.
            disk->runAction(fw::Sequence::create({
                fw::Delay::create(FLIP_DELAY),
                fw::ScaleTo::create(FLIP_HALF, 0.0f, u),
                fw::Call::create([disk, name] { disk->setFrame(name); }),
                fw::ScaleTo::create(FLIP_HALF, u, u),
            }));
        } else {
            disk->setFrame(frame);
        }
        return;
    }
    disk = fw::Sprite::createWithFrameName(frame);
    if (!disk) return;
    disk->setPosition(cellCenters[y * 8 + x]);
    disk->setScale(u);
    addChild(disk, 2, tag);
}

void BoardLayer::setCanFlip(int x, int y, bool can, bool animate) {
    const int tag = x + 8 * y + MARK_TAG;
    auto* mark = dynamic_cast<fw::Sprite*>(getChildByTag(tag));
    if (mark) {
        mark->setVisible(can);
        if (!can) return;
    } else {
        if (!can) return;
        mark = fw::Sprite::createWithFrameName("flip.png");
        if (!mark) return;
        mark->setPosition(cellCenters[y * 8 + x]);
        mark->setScale(layout::unit());
        mark->setColor(lineColor.rgb());
        addChild(mark, 2, tag);
    }
    // An earlier fade may still be running, even on a mark hidden meanwhile, and would go on
    // changing the opacity set below.
    mark->stopAllActions();
    if (animate) {
        // Transparent through the delay, the mark starts to fade in after 0.2 s, when a disc
        // turned at the same moment starts to widen again, and both end at 0.3 s.
        mark->setOpacity(0);
        mark->runAction(fw::Sequence::create(
            {fw::Delay::create(MARK_DELAY), fw::FadeTo::create(MARK_FADE, 255)}));
    } else {
        mark->setOpacity(255);
    }
}
