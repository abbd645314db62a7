/*
 * Lays out the screen from the window size and keeps two counters, one raised by the button and
 * one by the back key; both paths recolour the square and end in showCounts, which rewrites one
 * label. init has to succeed before any input arrives, because the handlers use square_ and
 * counts_ without a null check. The key listener lasts from onEnter to onExit, while the counters
 * last as long as the layer.
 */
#include "TapScene.h"

#include <cmath>

#include "fw/Audio.h"
#include "fw/ColorLayer.h"
#include "fw/Director.h"
#include "fw/DrawCommand.h"
#include "fw/EventDispatcher.h"
#include "fw/Files.h"
#include "fw/KeyListener.h"
#include "fw/Label.h"
#include "fw/Menu.h"
#include "fw/MenuItem.h"
#include "fw/Renderer.h"
#include "fw/ScaleTo.h"
#include "fw/Scene.h"
#include "fw/Sequence.h"
#include "fw/String.h"

namespace tapscene {
namespace {

constexpr fw::Rgba kBackground{9, 173, 113, 255};
constexpr fw::Rgb kInk{36, 58, 36};
constexpr fw::Rgb kPressed{160, 192, 160};

// The game's font when its resources are there, else the system's.
std::string fontFile() {
    if (fw::Files::getInstance()->exists("fonts/gjgb.ttf")) return "fonts/gjgb.ttf";
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// A row of dots drawn with primitives, as a page indicator draws them.
class Dots : public fw::Node {
  public:
    static Dots* create(float radius) {
        auto* dots = new Dots();
        dots->radius_ = radius;
        // The raw capture is bound to the node's own lifetime, since the command holding it is a
        // member of that node.
        dots->command_.draw = [dots](fw::Renderer& r) { dots->drawDots(r); };
        return fw::finishCreate(dots, dots->init());
    }
    void draw(fw::Renderer& renderer, const fw::Transform&) override {
        renderer.addCommand(command_);
    }

  private:
    void drawDots(fw::Renderer& r) {
        // Circle centres come from the node's own position; the transform passed to draw takes no
        // part.
        fw::Vec2 centre = getPosition();
        for (int i = 0; i < 4; ++i) {
            // Centres lie four radii apart, balanced about the middle: radius 6 gives offsets -36,
            // -12, 12 and 36.
            fw::Vec2 c{centre.x + 4 * radius_ * (static_cast<float>(i) - 1.5f), centre.y};
            r.drawSolidCircle(c, radius_, 16,
                              i == 0 ? fw::Rgba{255, 255, 255, 255} : fw::Rgba{150, 150, 150, 255});
        }
    }

    float radius_ = 3;
    fw::DrawCommand command_;
};

fw::MenuItem* makeButton(float u, const std::string& text, fw::MenuItem::Callback callback) {
    fw::Size size{338 * u, 80 * u};
    // Runs once for each button state, so the normal and pressed images are separate boxes, each
    // with its own label.
    auto image = [&](fw::Rgb tint) {
        fw::ColorLayer* box = fw::ColorLayer::create({tint, 255}, size);
        fw::Label* label = fw::Label::create(text, fontFile(), 46 * u);
        label->setColor(kInk);
        label->setPosition(size.width / 2, size.height / 2);
        box->addChild(label);
        return box;
    };
    return fw::MenuItem::create(image({255, 255, 255}), image(kPressed), std::move(callback));
}

}  // namespace

fw::Scene* TapScene::createScene() {
    fw::Scene* scene = fw::Scene::create();
    if (TapScene* layer = create()) scene->addChild(layer);
    return scene;
}

TapScene* TapScene::create() {
    auto* layer = new TapScene();
    return fw::finishCreate(layer, layer->init());
}

bool TapScene::init() {
    if (!Layer::init()) return false;
    fw::Size window = fw::Director::getInstance()->getWindowSize();
    // Only the width sets the scale: a window 720 wide gives u = 1.125 and a square 180 wide,
    // whatever its height.
    float u = window.width / 640;
    float cx = window.width / 2, cy = window.height / 2;

    addChild(fw::ColorLayer::create(kBackground));

    fw::Label* title = fw::Label::create("Reversi", fontFile(), 100 * u);
    title->setPosition(cx, cy + 380 * u);
    addChild(title);

    square_ = fw::ColorLayer::create({kSquareIdle, 255}, {160 * u, 160 * u});
    // Makes setPosition place the square's centre rather than a corner, and lets the tap animation
    // grow it evenly around that point.
    square_->setIgnoreAnchorForPosition(false);
    square_->setAnchorPoint({0.5f, 0.5f});
    square_->setPosition(cx, cy + 150 * u);
    addChild(square_);

    counts_ = fw::Label::create("", fontFile(), 40 * u);
    counts_->setColor(kInk);
    counts_->setPosition(cx, cy - 40 * u);
    addChild(counts_);
    showCounts();

    fw::MenuItem* button = makeButton(u, "Tap", [this](fw::MenuItem*) { tapped(); });
    // Relative to the menu, not the window, hence no cx or cy here.
    button->setPosition(0, -200 * u);
    addChild(fw::Menu::create({button}));

    // Truncated to a whole radius: at width 720, 6.75 becomes 6.
    Dots* dots = Dots::create(std::trunc(6 * u));
    dots->setPosition(cx, cy - 370 * u);
    addChild(dots);
    return true;
}

void TapScene::onEnter() {
    Layer::onEnter();
    // Each entry makes a new listener, and onExit drops it, so entering again does not count a key
    // twice.
    keys_ = fw::KeyListener::create();
    keys_->onKeyReleased = [this](fw::KeyCode key, fw::Event*) {
        if (key != fw::KeyCode::Back) return;
        ++backs_;
        square_->setColor(kSquareBack);
        showCounts();
    };
    getEventDispatcher()->addListener(keys_, this);
}

void TapScene::onExit() {
    getEventDispatcher()->removeListener(keys_);
    keys_ = nullptr;
    Layer::onExit();
}

void TapScene::tapped() {
    ++taps_;
    // The colour follows the parity of taps_ alone: after one tap and a back press, the next tap
    // turns the orange square white.
    square_->setColor(taps_ % 2 ? kSquareTapped : kSquareIdle);
    // A tap during the 0.2 second pulse would otherwise leave the old sequence running beside the
    // new one and start from a partly grown square.
    square_->stopAllActions();
    square_->setScale(1);
    square_->runAction(
        fw::Sequence::create({fw::ScaleTo::create(0.1f, 1.1f), fw::ScaleTo::create(0.1f, 1)}));
    fw::Audio::getInstance()->playEffect("sound/decide.ogg", false, 1.0f, 0.0f, 1.0f);
    showCounts();
}

void TapScene::showCounts() {
    counts_->setString(fw::formatString("Taps: %d  Back: %d", taps_, backs_));
}

}  // namespace tapscene
