#pragma once

#include <string>

#include "fw/Node.h"

struct SDL_Surface;

namespace fw {

class Texture;

enum class TextAlignment { Left, Center, Right };

// A text in a TrueType font. Lines break at '\n' only. The text is drawn white and tinted by
// the node's colour, so setColor() sets the ink. The content size is known at once; the
// texture is rendered again only when the text, font, size or alignment changes.
class Label : public Node {
  public:
    Label();
    ~Label() override;

    // The font is found through Files. A label whose font is missing draws nothing and
    // has no size (logged once per font), so screens still build.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override { return true; }
    bool initWithText(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }
    // Pixels added between lines, beyond the font's own line height (0 by default).
    void setLineSpacing(float pixels);
    float getLineSpacing() const { return lineSpacing_; }

    // How often the text was rendered into a bitmap; a test hook for the caching promise.
    int getRenderCount() const { return renderCount_; }

    void draw(Renderer& renderer, const Transform& transform) override;

    // Closes every opened font (the director does this when it is destroyed).
    static void closeFonts();

  private:
    void renderText();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    TextAlignment alignment_ = TextAlignment::Center;
    float lineSpacing_ = 0;
    SDL_Surface* surface_ = nullptr;  // the rendered text until its texture is made
    Texture* texture_ = nullptr;
    int renderCount_ = 0;
};

}  // namespace fw
