/*
 * Draws a string as one textured picture. A change of text, font, alignment or spacing leads to
 * renderText(), which turns the string into white pixels on a surface and sets the content size
 * from them; draw() later moves those pixels into a texture and tints it with the node's displayed
 * colour and opacity. Labels share opened fonts through a cache that lasts until closeFonts(), and
 * hold no font themselves, so they fetch it again for each rendering.
 */
#include "fw/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "fw/Director.h"
#include "fw/Files.h"
#include "fw/Log.h"
#include "fw/Renderer.h"
#include "fw/Texture.h"

namespace fw {
namespace {

struct FontKey {
    std::string path;
    int size;
    // Spelled out: the web build's standard library has no three-way comparison of strings.
    bool operator<(const FontKey& o) const {
        return std::tie(path, size) < std::tie(o.path, o.size);
    }
};

std::map<FontKey, TTF_Font*>& fonts() {
    static std::map<FontKey, TTF_Font*> f;
    return f;
}

// Fonts already reported missing, so that a screen of labels logs it once.
std::set<std::string>& reportedMissing() {
    static std::set<std::string> r;
    return r;
}

// Returns the shared font for a file and size, or null when there is none. The cache keeps
// ownership, so callers must not close the result.
TTF_Font* openFont(const std::string& file, float size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("fonts: %s", TTF_GetError());
        return nullptr;
    }
    // Rounded to whole pixels and at least 1, so sizes 23.6 and 24.2 share one cache entry of 24,
    // and 0.3 becomes 1.
    int pixels = std::max(1, static_cast<int>(std::lround(size)));
    std::string path = Files::getInstance()->fullPath(file);
    if (path.empty()) {
        if (reportedMissing().insert(file).second) log("font %s: no such file", file.c_str());
        return nullptr;
    }
    FontKey key{path, pixels};
    if (auto it = fonts().find(key); it != fonts().end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) log("font %s: %s", file.c_str(), TTF_GetError());
    // A failed open is stored too, as null: the next label gets it from the cache without another
    // try or another log line.
    fonts()[key] = font;
    return font;
}

// The text's lines one by one, `spacing` pixels further apart than the font's line height;
// null when the surface cannot be made.
SDL_Surface* renderSpacedLines(TTF_Font* font, const std::string& text, float spacing,
                               TextAlignment alignment) {
    std::vector<SDL_Surface*> lines;
    // The <= lets a trailing newline count as a blank last line: "a\n" gives "a" and then an empty
    // line from start 2, before start 3 ends the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        // An empty line renders nothing: it keeps its place.
        lines.push_back(line.empty() ? nullptr
                                     : TTF_RenderUTF8_Blended(font, line.c_str(),
                                                              SDL_Color{255, 255, 255, 255}));
        start = end + 1;
    }
    const int step = TTF_FontLineSkip(font) + static_cast<int>(std::lround(spacing));
    int width = 0;
    for (SDL_Surface* line : lines)
        if (line) width = std::max(width, line->w);
    // Blank lines alone still take their height.
    width = std::max(width, 1);
    // The last line adds only the font's own height: three lines with a step of 34 and a font
    // height of 28 make 2 * 34 + 28 = 96 pixels.
    const int height = step * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    SDL_Surface* all =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    int y = 0;
    for (SDL_Surface* line : lines) {
        if (line && all) {
            int x = alignment == TextAlignment::Left    ? 0
                    : alignment == TextAlignment::Right ? width - line->w
                                                        : (width - line->w) / 2;
            SDL_Rect place{x, y, line->w, line->h};
            // Copied, not blended: the lines do not overlap and the rest stays clear.
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(line, nullptr, all, &place);
        }
        if (line) SDL_FreeSurface(line);
        y += step;
    }
    return all;
}

}  // namespace

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() {
    if (surface_) SDL_FreeSurface(surface_);
    if (texture_) texture_->release();
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* label = new Label();
    return finishCreate(label, label->initWithText(text, fontFile, fontSize));
}

// Succeeds even when the font is missing: the label then exists with an empty size and draws
// nothing.
bool Label::initWithText(const std::string& text, const std::string& fontFile, float fontSize) {
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    renderText();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    renderText();
}

void Label::setFont(const std::string& fontFile, float fontSize) {
    if (fontFile == fontFile_ && fontSize == fontSize_) return;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    renderText();
}

void Label::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    renderText();
}

void Label::setLineSpacing(float pixels) {
    if (pixels == lineSpacing_) return;
    lineSpacing_ = pixels;
    renderText();
}

void Label::renderText() {
    if (Director* director = Director::existing()) director->requestRedraw();
    // The old pixels go before new ones are made, so at most one of surface_ and texture_ is set
    // afterwards, and a failed rendering shows nothing rather than the old text.
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (texture_) texture_->release();
    texture_ = nullptr;
    TTF_Font* font = openFont(fontFile_, fontSize_);
    if (!font || text_.empty()) {
        // An empty text is zero wide but keeps the font's height; without a font both are zero.
        setContentSize({0, font ? static_cast<float>(TTF_FontHeight(font)) : 0.0f});
        return;
    }
    static const int aligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                 TTF_WRAPPED_ALIGN_RIGHT};
    // The font is shared through the cache, so another label may have left its own alignment on
    // it. The table is indexed by the enum's value and must follow its order.
    TTF_SetFontWrappedAlign(font, aligns[static_cast<int>(alignment_)]);
    if (lineSpacing_ != 0 && text_.find('\n') != std::string::npos) {
        surface_ = renderSpacedLines(font, text_, lineSpacing_, alignment_);
    } else {
        // A wrap length of 0 breaks lines at newlines only.
        surface_ =
            TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    }
    ++renderCount_;
    if (!surface_) {
        log("label '%s': %s", text_.c_str(), TTF_GetError());
        setContentSize({0, 0});
        return;
    }
    setContentSize({static_cast<float>(surface_->w), static_cast<float>(surface_->h)});
}

void Label::draw(Renderer& renderer, const Transform& transform) {
    if (!texture_) {
        // The texture is made at the first draw, when a renderer surely exists; the pixels
        // then live in it alone.
        if (!surface_) return;
        texture_ = Texture::createFromSurface(surface_);
        // On failure the surface stays, so the next draw tries again.
        if (!texture_) return;
        texture_->retain();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    Size size = getContentSize();
    renderer.drawTexture(*texture_, transform, Rect({0, 0}, size), Rect({0, 0}, size),
                         Rgba(getDisplayedColor(), getDisplayedOpacity()));
}

// Labels rendered later open their fonts anew, and a missing file is reported again.
void Label::closeFonts() {
    for (auto& [key, font] : fonts())
        if (font) TTF_CloseFont(font);
    fonts().clear();
    reportedMissing().clear();
}

}  // namespace fw
