/*
 * Shows text by rendering it in white to a surface and turning that into a texture at the first
 * draw. Colour and opacity are applied while drawing, so changing them needs no new rendering; a
 * new text, font or alignment does. At most one of surface and texture exists at a time, and the
 * content size keeps the measurements. Opened fonts are shared by all labels.
 */
#include "fw/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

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

TTF_Font* openFont(const std::string& file, float size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("fonts: %s", TTF_GetError());
        return nullptr;
    }
    // Rounded to whole pixels and at least 1: 12.4 gives 12, and 0 gives 1.
    int pixels = std::max(1, static_cast<int>(std::lround(size)));
    std::string path = Files::getInstance()->fullPath(file);
    if (path.empty()) {
        if (reportedMissing().insert(file).second) log("font %s: no such file", file.c_str());
        return nullptr;
    }
    // Uses the path found, not the name asked for, so two names for one path share a font.
    FontKey key{path, pixels};
    if (auto it = fonts().find(key); it != fonts().end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) log("font %s: %s", file.c_str(), TTF_GetError());
    // A failed open is stored as null too, so it is neither retried nor logged again until
    // closeFonts.
    fonts()[key] = font;
    return font;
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

bool Label::initWithText(const std::string& text, const std::string& fontFile, float fontSize) {
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    renderText();
    // Succeeds even without a font: the label then has size zero and draws nothing.
    return true;
}

void Label::setString(const std::string& text) {
    // An unchanged text costs only this comparison, so callers may set it every frame.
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

void Label::renderText() {
    // Both old pictures go before anything can fail, so an early return leaves nothing outdated to
    // draw.
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (texture_) texture_->release();
    texture_ = nullptr;
    TTF_Font* font = openFont(fontFile_, fontSize_);
    if (!font || text_.empty()) {
        // An empty text still has the height of a line, for layouts that read the size.
        setContentSize({0, font ? static_cast<float>(TTF_FontHeight(font)) : 0.0f});
        return;
    }
    static const int aligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                 TTF_WRAPPED_ALIGN_RIGHT};
    // Set before each rendering, because another label may have left its own alignment on the
    // shared font. The array follows the order of the enum's values.
    TTF_SetFontWrappedAlign(font, aligns[static_cast<int>(alignment_)]);
    // A wrap length of 0 breaks lines at newlines only.
    surface_ =
        TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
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
        // On failure the surface is kept, and the next draw tries again.
        if (!texture_) return;
        texture_->retain();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    Size size = getContentSize();
    renderer.drawTexture(*texture_, transform, Rect({0, 0}, size), Rect({0, 0}, size),
                         Rgba(getDisplayedColor(), getDisplayedOpacity()));
}

void Label::closeFonts() {
    // Labels keep no font pointer, so they survive this with their pictures and open the font
    // again when next rendered. Failed opens are null here.
    for (auto& [key, font] : fonts())
        if (font) TTF_CloseFont(font);
    fonts().clear();
    reportedMissing().clear();
}

}  // namespace fw
