// The 8x8 board of the game screen: 64 cell buttons with gaps between them for grid lines,
// four dots, the discs and the marks of legal moves. It keeps no game state: the owner says
// what each square shows. Squares are (x, y), row 0 at the top; cell index y*8 + x.
#pragma once

#include <functional>

#include "fw/Color.h"
#include "fw/Geometry.h"
#include "fw/Node.h"

class BoardLayer : public fw::Node {
  public:
    using Callback = std::function<void(int cell)>;

    static constexpr int DISK_TAG = 10;   // + x + 8y
    static constexpr int MARK_TAG = 100;  // + x + 8y
    static constexpr float FLIP_DELAY = 0.1f;
    static constexpr float FLIP_HALF = 0.1f;
    static constexpr float MARK_DELAY = 0.2f;
    static constexpr float MARK_FADE = 0.1f;

    // size and lineWidth as they would be on a 640-pixel-wide frame; the board scales them.
    static BoardLayer* create(fw::Rgba cellColor, fw::Rgba lineColor, fw::Size size,
                              float lineWidth, Callback callback);
    bool initWithSize(fw::Rgba cellColor, fw::Rgba lineColor, fw::Size size, float lineWidth,
                      Callback callback);

    // Colour 0 (black) or 2 (white) shows that disc; anything else removes it. flip turns an
    // existing disc over; a new disc is placed at once.
    void setDisk(int x, int y, int color, bool flip);
    // Marks are created on first use and then only shown or hidden; animate fades one in.
    void setCanFlip(int x, int y, bool can, bool animate);

    fw::Vec2 getCellCenter(int cell) const { return cellCenters[cell]; }
    fw::Size getCellSize() const { return cellSize; }
    int getLineWidth() const { return lineWidth; }

  private:
    Callback callback;
    fw::Vec2 cellCenters[64];
    fw::Size cellSize;
    fw::Rgba lineColor;
    int lineWidth = 1;
};
