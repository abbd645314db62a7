// Draws the game's images and sprite sheets:
//   reversi_art OUTPUT_DIR [--preview FILE]
//   reversi_art --icon FILE SIZE [--full-bleed]
// writes rect%d.png and frame%d.png for every box step, game.pvr.ccz (the encrypted atlas of
// every frame) with its list game.plist, and Game.plist, the game scene's list over the same
// atlas. --preview also writes a mock-up of the frames as the screens tint and place them.
// OUTPUT_DIR is made (with its parents) when it is missing.

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fw/TextureArchive.h"
#include "Drawing.h"
#include "Png.h"
#include "Sheet.h"
#include "reversi/TextureKey.h"

namespace {

// Goes into the PNG text chunk and into an XML comment in the property lists, so it must not
// contain two hyphens in a row.
constexpr const char* kGenerator = "reversi_art (tools/art)";
// Transparent texels between neighbouring frames and along the texture's edge.
constexpr int kPadding = 2;

// Owns an image surface and the context that draws on it. The surface must stay declared before
// the context, because members are initialised in that order and cairo_create needs the surface.
// Copying is disabled since two owners would release the same objects twice. A new surface starts
// fully transparent.
struct Surface {
    cairo_surface_t* surface;
    cairo_t* cr;
    Surface(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
          cr(cairo_create(surface)) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    }
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// Empty data counts as a failed encoding: it is reported like a failed write, and no file is
// touched.
bool save(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || !art::writeFile(path, bytes)) {
        std::fprintf(stderr, "reversi_art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Writes a filled and an outlined image per step, for instance rect32.png and frame32.png. The
// first failure ends the run and leaves the files already written in place.
bool writeBoxes(const std::string& dir) {
    for (int step : art::boxSteps()) {
        for (bool outline : {false, true}) {
            Surface s(step, step);
            art::drawBox(s.cr, step, outline);
            std::string name = std::string(outline ? "frame" : "rect") + std::to_string(step);
            if (!save(dir + "/" + name + ".png", art::encodePng(s.surface, kGenerator)))
                return false;
        }
    }
    return true;
}

// The atlas has to be packed from allFrames() itself: packing stores each placement at the index
// of its input frame, whatever order it used for the shelves, and this loop relies on that.
void drawAtlas(cairo_t* cr, const art::Atlas& atlas) {
    const auto& frames = art::allFrames();
    for (size_t i = 0; i < frames.size(); ++i) {
        const art::Placement& p = atlas.frames[i];
        cairo_save(cr);
        // The clip is set in atlas coordinates, hence before the translation. It keeps soft edges
        // such as a disc's shadow out of the padding and the neighbouring frames. The restore
        // below undoes clip, origin, colours and pen together.
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_clip(cr);
        cairo_translate(cr, p.x, p.y);
        frames[i].draw(cr, p.width, p.height);
        cairo_restore(cr);
    }
}

bool writeSheets(const std::string& dir) {
    // With the present frames the shelves of a 256-pixel-wide texture end at y = 202, which is
    // rounded up to 256, so the atlas is 256 x 256.
    const art::Atlas atlas = art::packFrames(art::allFrames(), kPadding);
    Surface s(atlas.width, atlas.height);
    drawAtlas(s.cr, atlas);
    std::vector<uint8_t> png = art::encodePng(s.surface, kGenerator);
    // Must be tested before sealing: save sees only the sealed bytes, so its own test for empty
    // data would not notice a failed encoding.
    if (png.empty()) return false;
    if (!save(dir + "/game.pvr.ccz",
              fw::TextureArchive::seal(png, reversi::TEXTURE_KEY, fw::TextureArchive::contentNonce(png))))
        return false;

    std::vector<std::string> all;
    for (const auto& f : art::allFrames()) all.push_back(f.name);
    auto bytes = [](const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    // Both lists describe the same atlas and name the same texture; the second merely holds fewer
    // frames. It is not written when the first one fails.
    return save(dir + "/game.plist",
                bytes(art::sheetPropertyList(atlas, all, "game.pvr.ccz", kGenerator))) &&
           save(dir + "/Game.plist", bytes(art::sheetPropertyList(atlas, art::gameSceneFrames(),
                                                                  "game.pvr.ccz", kGenerator)));
}

// A frame drawn at (x, y) (its centre), optionally multiplied by a tint as the screens do.
void stamp(cairo_t* cr, const std::string& name, double x, double y, double tr = 1, double tg = 1,
           double tb = 1, double zoom = 1) {
    // The frame is drawn on a surface of its own first, so that tinting cannot affect what is
    // already on the target. A name that is not in the table draws nothing.
    for (const auto& f : art::allFrames()) {
        if (f.name != name) continue;
        Surface img(f.width, f.height);
        f.draw(img.cr, f.width, f.height);
        Surface tinted(f.width, f.height);
        cairo_set_source_surface(tinted.cr, img.surface, 0, 0);
        cairo_paint(tinted.cr);
        // Multiplying by an opaque colour also fills the transparent pixels with that colour.
        // DEST_IN below then scales the result by the frame's own alpha, which brings back its
        // outline.
        cairo_set_operator(tinted.cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(tinted.cr, tr, tg, tb);
        cairo_paint(tinted.cr);
        cairo_set_operator(tinted.cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(tinted.cr, img.surface, 0, 0);
        cairo_paint(tinted.cr);
        cairo_save(cr);
        // Half the zoomed size is taken off to turn the centre into a corner: a 70-pixel disc at x
        // = 115 with zoom 3 covers 10 to 220.
        cairo_translate(cr, x - zoom * f.width / 2.0, y - zoom * f.height / 2.0);
        cairo_scale(cr, zoom, zoom);
        cairo_set_source_surface(cr, tinted.surface, 0, 0);
        // Nearest-neighbour sampling keeps enlarged pixels as sharp squares instead of blurring
        // them.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// Here (x, y) is the top-left corner, while stamp takes the centre.
void box(cairo_t* cr, double x, double y, double w, double h, bool pressed = false) {
    // The 64 step as a nine-slice box would show it: corners of 16 pixels.
    if (pressed)
        cairo_set_source_rgb(cr, 160 / 255.0, 192 / 255.0, 160 / 255.0);
    else
        cairo_set_source_rgb(cr, 1, 1, 1);
    double r = 16;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5708);
    cairo_arc(cr, x + r, y + h - r, r, 1.5708, 3.14159);
    cairo_arc(cr, x + r, y + r, r, 3.14159, 4.71239);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Lays the frames out at fixed positions on one 720 x 760 image. It draws them afresh from the
// table and does not read the atlas or the files written before.
bool writePreview(const std::string& path) {
    const double ink[3] = {36 / 255.0, 58 / 255.0, 36 / 255.0};
    const double line[3] = {9 / 255.0, 173 / 255.0, 113 / 255.0};
    Surface s(720, 760);
    cairo_t* cr = s.cr;
    cairo_set_source_rgb(cr, line[0], line[1], line[2]);
    cairo_paint(cr);
    // A corner of the board: 4x4 cells of 74 with lines of 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            cairo_set_source_rgb(cr, 37 / 255.0, 203 / 255.0, 146 / 255.0);
            cairo_rectangle(cr, 10 + x * 76, 10 + y * 76, 74, 74);
            cairo_fill(cr);
        }
    // Centre of column or row i. Cells repeat every 74 + 2 = 76 pixels, so cell(1) is 10 + 76 + 37
    // = 123.
    auto cell = [](int i) { return 10 + i * 76 + 37.0; };
    stamp(cr, "disk_black.png", cell(1), cell(1));
    stamp(cr, "disk_white.png", cell(2), cell(1));
    stamp(cr, "disk_white.png", cell(1), cell(2));
    stamp(cr, "disk_black.png", cell(2), cell(2));
    stamp(cr, "flip.png", cell(0), cell(1), line[0], line[1], line[2]);
    stamp(cr, "flip.png", cell(3), cell(2), line[0], line[1], line[2]);
    // Cell 1 ends at 160 and cell 2 starts at 162, so 161 is the middle of the line between them.
    stamp(cr, "circle.png", 10 + 2 * 76 - 1, 10 + 2 * 76 - 1, line[0], line[1], line[2]);
    // Counters and buttons on white boxes.
    box(cr, 410, 10, 180, 72);
    stamp(cr, "disk_count_black.png", 450, 46);
    box(cr, 410, 92, 180, 72);
    stamp(cr, "disk_count_white.png", 450, 128);
    const char* icons[] = {"icon_home.png", "icon_undo.png", "icon_arrow.png", "icon_tweet.png"};
    for (int i = 0; i < 4; ++i) {
        // Two columns 94 apart and two rows 102 apart; the last button, at (504, 276), is shown
        // pressed.
        double x = 410 + (i % 2) * 94, y = 174 + (i / 2) * 102;
        box(cr, x, y, 84, 92, i == 3);
        stamp(cr, icons[i], x + 42, y + 92 - 56, ink[0], ink[1], ink[2]);
    }
    box(cr, 610, 10, 84, 84);
    stamp(cr, "se_on.png", 652, 52, ink[0], ink[1], ink[2]);
    box(cr, 610, 104, 84, 84);
    stamp(cr, "se_off.png", 652, 146, ink[0], ink[1], ink[2]);
    // Level cells: locked, and one to three stars.
    for (int i = 0; i < 4; ++i) {
        double x = 10 + i * 96, y = 330;
        box(cr, x, y, 88, 92);
        // The lock is a white shape and takes the ink tint. The stars carry their own colours, so
        // they are stamped without one; i doubles as the star count in the name.
        if (i == 0)
            stamp(cr, "icon_lock.png", x + 44, y + 46, ink[0], ink[1], ink[2]);
        else
            stamp(cr, "star" + std::to_string(i) + ".png", x + 44, y + 92 - 16);
    }
    // The nine-slice boxes themselves.
    double x = 10;
    for (int step : {32, 64, 96}) {
        for (bool outline : {false, true}) {
            Surface b(step, step);
            art::drawBox(b.cr, step, outline);
            // The context keeps a reference to this source, so the surface outlives b for as long
            // as it is needed.
            cairo_set_source_surface(cr, b.surface, x, 440);
            cairo_paint(cr);
            x += step + 10;
        }
    }
    // Pixels up close.
    stamp(cr, "disk_black.png", 115, 650, 1, 1, 1, 3);
    stamp(cr, "disk_white.png", 330, 650, 1, 1, 1, 3);
    box(cr, 450, 560, 180, 190);
    stamp(cr, "disk_count_white.png", 540, 655, 1, 1, 1, 3);
    return save(path, art::encodePng(s.surface, kGenerator));
}

bool writeIcon(const std::string& path, const std::string& sizeText, art::IconShape shape) {
    int size = std::atoi(sizeText.c_str());
    // Turning the number back into text rejects what atoi lets through: "64px" and "064" both read
    // as 64 but do not match "64".
    if (size < 16 || size > 1024 || std::to_string(size) != sizeText) {
        std::fprintf(stderr, "reversi_art: icon size %s is not 16..1024\n", sizeText.c_str());
        return false;
    }
    Surface s(size, size);
    art::drawAppIcon(s.cr, size, shape);
    return save(path, art::encodePng(s.surface, kGenerator));
}

}  // namespace

// Returns 0 on success, 1 when something cannot be made or written, and 2 for wrong arguments.
int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--icon") == 0) {
        const bool fullBleed = argc == 5 && std::strcmp(argv[4], "--full-bleed") == 0;
        if (argc == 5 && !fullBleed) {
            std::fprintf(stderr, "reversi_art: unknown icon option %s\n", argv[4]);
            return 2;
        }
        return writeIcon(argv[2], argv[3],
                         fullBleed ? art::IconShape::FullBleed : art::IconShape::Rounded)
                   ? 0
                   : 1;
    }
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) {
        std::fprintf(stderr, "usage: reversi_art OUTPUT_DIR [--preview FILE]\n"
                             "       reversi_art --icon FILE SIZE [--full-bleed]\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code error;
    // With an error code this overload reports failure instead of throwing, and a directory that
    // already exists is no error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "reversi_art: cannot make %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    // The preview comes last, so if it fails the game's images and sheets are already complete.
    if (!writeBoxes(dir) || !writeSheets(dir)) return 1;
    if (argc == 4 && !writePreview(argv[3])) return 1;
    return 0;
}
