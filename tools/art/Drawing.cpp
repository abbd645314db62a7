/*
 * Draws the sprite frames, the nine-slice boxes and the app icon as cairo vector shapes. A table
 * ties a file name and a pixel size to a drawing function; the caller provides a target of that
 * size, puts the origin at its top-left corner and calls the function through the pointer. Small
 * helpers build paths or set the pen, and the frame functions fill or stroke them. Source and line
 * style stay changed on the context afterwards, so drawing several frames on one context needs a
 * save and restore around each. The icon functions ignore the size passed in: their coordinates
 * are fixed for the size in the table.
 */
#include "Drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {
namespace {

constexpr double kPi = std::numbers::pi;

struct Rgb {
    double r, g, b;
};

// Icons are white: the screens tint them with the ink colour.
void white(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
}

// Adds a closed path and leaves filling or stroking to the caller. The arcs run clockwise from the
// top right corner, and cairo joins the end of one to the start of the next with a straight line,
// which makes the sides. The radius is capped at half the shorter side so that neighbouring
// corners cannot overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    // Drops the current point; otherwise a line would join the first arc to whatever was drawn
    // before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first is an
// outer one at -90 degrees, which is straight up because y grows downwards.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        double radius = i % 2 ? inner : outer;
        double angle = -kPi / 2 + i * kPi / 5;
        double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// A disc with a soft drop shadow, a gentle radial shading lit from the top left, a glossy
// highlight and a thin rim that keeps a white disc visible on a white box.
void disc(cairo_t* cr, double cx, double cy, double r, bool isWhite) {
    // The shadow is centred 0.05 r low and fades out at 1.08 r, so it ends 1.13 r below the disc's
    // centre. For the board disc of radius 31.5 in a 70-pixel frame that is 34.5 + 35.6 = 70.1,
    // right at the lower edge; the half pixel by which the callers raise the centre makes room for
    // it.
    const double drop = r * 0.05;
    cairo_pattern_t* shadow =
        cairo_pattern_create_radial(cx, cy + drop, r * 0.86, cx, cy + drop, r * 1.08);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0.05, 0.2, 0.1, 0.38);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0.05, 0.2, 0.1, 0);
    cairo_set_source(cr, shadow);
    cairo_arc(cr, cx, cy + drop, r * 1.08, 0, 2 * kPi);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this drops only ours.
    cairo_pattern_destroy(shadow);

    const Rgb light = isWhite ? Rgb{1, 1, 1} : Rgb{0.38, 0.43, 0.39};
    const Rgb mid = isWhite ? Rgb{0.95, 0.96, 0.94} : Rgb{0.16, 0.19, 0.17};
    const Rgb edge = isWhite ? Rgb{0.79, 0.83, 0.80} : Rgb{0.07, 0.09, 0.08};
    // The gradient starts at a point up and left of the centre, 0.57 r away. That point has to
    // stay within the outer circle, or the gradient would no longer cover the whole disc.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 0.38 * r, cy - 0.42 * r, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(body, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, body);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    cairo_save(cr);
    // A unit circle is stretched into an ellipse with half axes of 0.66 r and 0.40 r, and the
    // gradient with it. At the upper left it reaches about 0.97 r from the disc's centre, so it
    // stays inside the disc.
    cairo_translate(cr, cx - 0.14 * r, cy - 0.46 * r);
    cairo_scale(cr, 0.66 * r, 0.40 * r);
    cairo_pattern_t* gloss = cairo_pattern_create_radial(0, -0.15, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, isWhite ? 0.75 : 0.30);
    cairo_pattern_add_color_stop_rgba(gloss, 0.5, 1, 1, 1, isWhite ? 0.35 : 0.14);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gloss);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    // The stretch has to end before the rim is drawn: cairo applies the current scale to the pen,
    // and the line would come out uneven.
    cairo_restore(cr);

    // Stroking at r - rim / 2 puts the outer edge of the line exactly on r. A radius of 31.5 gives
    // a rim of 1.31; a radius of 21 would give 0.875 and is raised to 1.
    const double rim = std::max(1.0, r / 24);
    cairo_set_line_width(cr, rim);
    if (isWhite)
        cairo_set_source_rgba(cr, 0.30, 0.40, 0.32, 0.55);
    else
        cairo_set_source_rgba(cr, 0, 0.03, 0.01, 0.6);
    cairo_arc(cr, cx, cy, r - rim / 2, 0, 2 * kPi);
    cairo_stroke(cr);
}

// Board discs: a 74-pixel cell holds a 63-pixel disc.
void diskBlack(cairo_t* cr, double w, double h) {
    disc(cr, w / 2, h / 2 - 0.5, 31.5, false);
}
void diskWhite(cairo_t* cr, double w, double h) {
    disc(cr, w / 2, h / 2 - 0.5, 31.5, true);
}
// Counter discs beside the counts, in boxes 72 pixels high.
void countBlack(cairo_t* cr, double w, double h) {
    disc(cr, w / 2, h / 2 - 0.5, 21, false);
}
void countWhite(cairo_t* cr, double w, double h) {
    disc(cr, w / 2, h / 2 - 0.5, 21, true);
}

// The legal-move mark: a small dot in the middle of the cell, tinted like the grid.
void flipMark(cairo_t* cr, double w, double h) {
    white(cr);
    cairo_arc(cr, w / 2, h / 2, 9.5, 0, 2 * kPi);
    cairo_fill(cr);
}

// The four dots on the grid crossings.
void gridDot(cairo_t* cr, double w, double h) {
    white(cr);
    cairo_arc(cr, w / 2, h / 2, 5.5, 0, 2 * kPi);
    cairo_fill(cr);
}

// The settings stay on the context until changed, so later strokes use them too. The round joins
// also soften the corners of shapes that are filled and then stroked.
void strokeStyle(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void iconHome(cairo_t* cr, double, double) {
    white(cr);
    strokeStyle(cr, 5);
    // Roof.
    cairo_move_to(cr, 6, 24);
    cairo_line_to(cr, 24, 7.5);
    cairo_line_to(cr, 42, 24);
    cairo_stroke(cr);
    // Walls with a door cut out.
    cairo_push_group(cr);
    white(cr);
    cairo_move_to(cr, 12, 22);
    cairo_line_to(cr, 24, 11.5);
    cairo_line_to(cr, 36, 22);
    cairo_line_to(cr, 36, 38);
    cairo_arc(cr, 33, 38, 3, 0, kPi / 2);
    cairo_line_to(cr, 15, 41);
    cairo_arc(cr, 15, 38, 3, kPi / 2, kPi);
    cairo_close_path(cr);
    cairo_fill(cr);
    // CLEAR inside the group cuts a hole in the walls alone and spares what is already on the
    // target. Popping the group also restores the state saved by the push, so the operator is back
    // to normal for cairo_paint; with CLEAR still set, the paint would wipe the target.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The door runs to y = 43, past the floor at 41, which leaves its lower rounded corners almost
    // wholly outside the walls.
    roundedRect(cr, 20, 29, 8, 14, 3);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void iconUndo(cairo_t* cr, double, double) {
    white(cr);
    strokeStyle(cr, 5);
    // A path that turns back: along the top, round to the right and back along the bottom.
    cairo_move_to(cr, 16, 15);
    cairo_line_to(cr, 27, 15);
    // 26.5 - 11.5 = 15 and 26.5 + 11.5 = 38, so the half circle meets both straight parts without
    // a step.
    cairo_arc(cr, 27, 26.5, 11.5, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 14, 38);
    cairo_stroke(cr);
    // Arrow head pointing left.
    strokeStyle(cr, 2.5);
    cairo_move_to(cr, 6.5, 15);
    cairo_line_to(cr, 18, 6.5);
    cairo_line_to(cr, 18, 23.5);
    cairo_close_path(cr);
    // The fill keeps the path for the stroke, which rounds the tips and grows the head by 1.25
    // pixels all round.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void iconArrow(cairo_t* cr, double, double) {
    white(cr);
    strokeStyle(cr, 6);
    cairo_move_to(cr, 8, 24);
    cairo_line_to(cr, 30, 24);
    cairo_stroke(cr);
    strokeStyle(cr, 3);
    // The head overlaps the shaft: the shaft's round cap ends at x = 33, where the head is still
    // almost 16 pixels high, so the joint does not show.
    cairo_move_to(cr, 42, 24);
    cairo_line_to(cr, 26, 10);
    cairo_line_to(cr, 26, 38);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// Sharing: a speech bubble with three dots.
void iconTweet(cairo_t* cr, double, double) {
    cairo_push_group(cr);
    white(cr);
    roundedRect(cr, 5, 8, 38, 26, 10);
    cairo_fill(cr);
    strokeStyle(cr, 2);
    // The tail's base lies at y = 31 and 32, above the bubble's lower edge at 34, so the two white
    // shapes merge.
    cairo_move_to(cr, 13, 31);
    cairo_line_to(cr, 10, 42);
    cairo_line_to(cr, 24, 32);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (double x : {15.0, 24.0, 33.0}) {
        cairo_arc(cr, x, 21, 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void iconLock(cairo_t* cr, double, double) {
    white(cr);
    strokeStyle(cr, 5);
    cairo_move_to(cr, 11, 22);
    cairo_line_to(cr, 11, 15.5);
    // From pi to 2 pi the arc runs over the top, from (11, 15.5) to (29, 15.5). The legs end at y
    // = 22, inside the body that starts at 20, which covers their ends.
    cairo_arc(cr, 20, 15.5, 9, kPi, 2 * kPi);
    cairo_line_to(cr, 29, 22);
    cairo_stroke(cr);
    cairo_push_group(cr);
    white(cr);
    roundedRect(cr, 5, 20, 30, 22, 5);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The keyhole is a circle with a narrower slot below it. The shackle is already on the target,
    // outside the group, so CLEAR cannot touch it.
    cairo_arc(cr, 20, 29, 3.5, 0, 2 * kPi);
    cairo_fill(cr);
    roundedRect(cr, 18.5, 29, 3, 7.5, 1.5);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Both sound icons share this shape, so the speaker stays put when one replaces the other. It is
// symmetric about y = 26, the middle of the 52-pixel frame and the centre line of the waves and
// the cross.
void speaker(cairo_t* cr) {
    white(cr);
    strokeStyle(cr, 2.5);
    cairo_move_to(cr, 7, 20);
    cairo_line_to(cr, 15, 20);
    cairo_line_to(cr, 26, 10);
    cairo_line_to(cr, 26, 42);
    cairo_line_to(cr, 15, 32);
    cairo_line_to(cr, 7, 32);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void soundOn(cairo_t* cr, double, double) {
    speaker(cr);
    strokeStyle(cr, 4);
    for (double r : {8.0, 15.5}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 28, 26, r, -kPi / 4, kPi / 4);
        cairo_stroke(cr);
    }
}

void soundOff(cairo_t* cr, double, double) {
    speaker(cr);
    strokeStyle(cr, 4.5);
    cairo_move_to(cr, 33, 20);
    cairo_line_to(cr, 45, 32);
    cairo_move_to(cr, 45, 20);
    cairo_line_to(cr, 33, 32);
    cairo_stroke(cr);
}

// Three star places, the first `lit` of them gold, the rest faint. They are not tinted.
void stars(cairo_t* cr, double w, double h, int lit) {
    // At 78 x 26 a star gets 26 pixels of width, an outer radius of 11.8 and an inner one of 5.31.
    const double pitch = w / 3, outer = h / 2 - 1.2, inner = outer * 0.45;
    for (int i = 0; i < 3; ++i) {
        // A five-pointed star reaches only 0.81 of its radius below the centre, so the centre is
        // set 0.6 low to balance it.
        double cx = pitch * (i + 0.5), cy = h / 2 + 0.6;
        strokeStyle(cr, 1.6);
        starPath(cr, cx, cy, outer - 0.6, inner);
        if (i < lit) {
            cairo_pattern_t* gold = cairo_pattern_create_linear(0, cy - outer, 0, cy + outer);
            cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.86, 0.36);
            cairo_pattern_add_color_stop_rgb(gold, 1, 0.96, 0.64, 0.10);
            cairo_set_source(cr, gold);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(gold);
            cairo_set_source_rgb(cr, 0.80, 0.52, 0.05);
            cairo_stroke(cr);
        } else {
            // The stroke overlaps the edge of the translucent fill, so a narrow band there is
            // denser: 1 - 0.78 * 0.78 = 0.39 instead of 0.22.
            cairo_set_source_rgba(cr, 36 / 255.0, 58 / 255.0, 36 / 255.0, 0.22);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        }
    }
}

// FrameArt holds a plain function pointer with no room for a star count, so each count has its own
// function.
void star1(cairo_t* cr, double w, double h) {
    stars(cr, w, h, 1);
}
void star2(cairo_t* cr, double w, double h) {
    stars(cr, w, h, 2);
}
void star3(cairo_t* cr, double w, double h) {
    stars(cr, w, h, 3);
}

}  // namespace

// The index matters: drawAtlas pairs entry i with placement i of the atlas. Names must be unique,
// since the sheets take the first match. The list is built on the first call and lives until the
// program ends, so references to it stay valid.
const std::vector<FrameArt>& allFrames() {
    static const std::vector<FrameArt> frames = {
        {"disk_black.png", 70, 70, diskBlack},
        {"disk_white.png", 70, 70, diskWhite},
        {"disk_count_black.png", 48, 48, countBlack},
        {"disk_count_white.png", 48, 48, countWhite},
        {"flip.png", 24, 24, flipMark},
        {"circle.png", 14, 14, gridDot},
        {"icon_home.png", 48, 48, iconHome},
        {"icon_undo.png", 48, 48, iconUndo},
        {"icon_arrow.png", 48, 48, iconArrow},
        {"icon_tweet.png", 48, 48, iconTweet},
        {"icon_lock.png", 40, 46, iconLock},
        {"star1.png", 78, 26, star1},
        {"star2.png", 78, 26, star2},
        {"star3.png", 78, 26, star3},
        {"se_on.png", 52, 52, soundOn},
        {"se_off.png", 52, 52, soundOff},
    };
    return frames;
}

// Each name has to occur in allFrames(), or sheetPropertyList throws. The order here is free,
// because that function sorts a copy.
const std::vector<std::string>& gameSceneFrames() {
    static const std::vector<std::string> names = {
        "circle.png",    "disk_black.png", "disk_white.png",       "flip.png",
        "icon_home.png", "icon_undo.png",  "disk_count_black.png", "disk_count_white.png",
    };
    return names;
}

const std::vector<int>& boxSteps() {
    static const std::vector<int> steps = {32, 64, 96, 128, 192, 256, 320, 384, 448, 512};
    return steps;
}

void drawBox(cairo_t* cr, int step, bool outline) {
    // Corners of a quarter of the side: they stay inside the nine-slice corner thirds.
    const double s = step, radius = s / 4;
    white(cr);
    if (outline) {
        const double line = std::max(2.0, s / 16);
        // A stroke lies half on each side of its path, so the path moves in by half the line and
        // its radius shrinks by the same. For step 64 the line is 4, the path runs from 2 to 62
        // with radius 14, and the outer edge is again a 64-pixel square with radius 16.
        roundedRect(cr, line / 2, line / 2, s - line, s - line, radius - line / 2);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    } else {
        roundedRect(cr, 0, 0, s, s, radius);
        cairo_fill(cr);
    }
}

void drawAppIcon(cairo_t* cr, int size, IconShape shape) {
    const double s = size, margin = s / 16, side = s - 2 * margin;
    cairo_set_source_rgb(cr, 9 / 255.0, 173 / 255.0, 113 / 255.0);
    if (shape == IconShape::Rounded) {
        roundedRect(cr, margin, margin, side, side, side / 5);
        cairo_fill(cr);
    } else {
        cairo_paint(cr);
    }
    // Two by two cells with the house's thin lines between them. A launcher may cut a full
    // square down to the circle of 80% of its side: the board's corners stay inside it.
    constexpr double kRoundedBoard = 0.76, kSafeCircle = 0.8;
    const double line = std::max(1.0, s / 64);
    // A square's diagonal is its side times the root of 2, so this is the largest square in the
    // circle: at size 64 the circle is 51.2 across and the board 36.2.
    const double board =
        shape == IconShape::Rounded ? side * kRoundedBoard : s * kSafeCircle / std::sqrt(2.0);
    // Two cells and the line fill the board exactly: Rounded at size 64 gives 20.78 + 1 + 20.78 =
    // 42.56.
    const double cell = (board - line) / 2, x0 = (s - board) / 2, y0 = (s - board) / 2;
    cairo_set_source_rgb(cr, 37 / 255.0, 203 / 255.0, 146 / 255.0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            cairo_rectangle(cr, x0 + x * (cell + line), y0 + y * (cell + line), cell, cell);
            cairo_fill(cr);
        }
    // White discs go to the top left and the bottom right. With a radius of 0.42 cells the shadow
    // ends 0.47 cells below the centre, inside the cell.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            disc(cr, x0 + x * (cell + line) + cell / 2, y0 + y * (cell + line) + cell / 2,
                 cell * 0.42, x == y);
}

}  // namespace art
