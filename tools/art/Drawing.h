#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace art {

// One image of the sprite sheets, drawn at the size it has on a 640-pixel-wide screen
// (the game scales every frame by the layout unit).
struct FrameArt {
    std::string name;
    int width;
    int height;
    void (*draw)(cairo_t* cr, double width, double height);
};

// Every frame of the game, in a fixed order.
const std::vector<FrameArt>& allFrames();

// The frames the game scene's own sheet lists.
const std::vector<std::string>& gameSceneFrames();

// The nine-slice boxes: a filled rounded square ("rect") or its outline ("frame") of
// step x step pixels, white so that tints colour them.
void drawBox(cairo_t* cr, int step, bool outline);

// The size steps of the boxes.
const std::vector<int>& boxSteps();

// The app's icon, size x size pixels: the start position's four discs on board cells, on a
// rounded square in the background colour (desktop menus, a page's tab), or on the whole
// square with the board inside the circle a launcher may cut it to (a phone's home screen).
enum class IconShape { Rounded, FullBleed };
void drawAppIcon(cairo_t* cr, int size, IconShape shape = IconShape::Rounded);

}  // namespace art
