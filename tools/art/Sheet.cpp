#include "Sheet.h"

#include <algorithm>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace art {
namespace {

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// Places the frames on shelves of a texture `width` wide; returns the height used, or -1
// when a frame is wider than the texture.
int shelfPack(const std::vector<FrameArt>& frames, const std::vector<size_t>& order, int width,
              int padding, std::vector<Placement>& out) {
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const FrameArt& f = frames[i];
        if (f.width + 2 * padding > width) return -1;
        if (x + f.width + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        out[i] = {f.name, x, y, f.width, f.height};
        x += f.width + padding;
        shelf = std::max(shelf, f.height);
    }
    return y + shelf + padding;
}

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

Atlas packFrames(const std::vector<FrameArt>& frames, int padding) {
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first (names break ties) keeps the shelves tight and the result stable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].height != frames[b].height) return frames[a].height > frames[b].height;
        return frames[a].name < frames[b].name;
    });
    for (int width = 32; width <= 4096; width *= 2) {
        Atlas atlas;
        atlas.frames.resize(frames.size());
        int used = shelfPack(frames, order, width, padding, atlas.frames);
        if (used < 0 || nextPowerOfTwo(used) > width) continue;
        atlas.width = width;
        atlas.height = nextPowerOfTwo(used);
        return atlas;
    }
    throw std::runtime_error("frames do not fit in a 4096 texture");
}

std::string sheetPropertyList(const Atlas& atlas, const std::vector<std::string>& names,
                              const std::string& textureFileName, const std::string& generator) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<!-- Made by " << escape(generator) << ". Do not edit: the build draws it anew. -->\n"
      << "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted) {
        auto it = std::find_if(atlas.frames.begin(), atlas.frames.end(),
                               [&](const Placement& p) { return p.name == name; });
        if (it == atlas.frames.end()) throw std::runtime_error("no frame named " + name);
        const Placement& p = *it;
        s << "\t\t<key>" << escape(name) << "</key>\n\t\t<dict>\n"
          << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << p.x << "," << p.y << "},{" << p.width
          << "," << p.height << "}}</string>\n"
          << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
          << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
          << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{" << p.width << ","
          << p.height << "}}</string>\n"
          << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << p.width << "," << p.height
          << "}</string>\n\t\t</dict>\n";
    }
    s << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
      << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
      << "\t\t<key>size</key>\n\t\t<string>{" << atlas.width << "," << atlas.height
      << "}</string>\n"
      << "\t\t<key>textureFileName</key>\n\t\t<string>" << escape(textureFileName)
      << "</string>\n\t</dict>\n</dict>\n</plist>\n";
    return s.str();
}

}  // namespace art
