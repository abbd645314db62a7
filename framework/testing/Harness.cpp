/*
 * Gives each test its own copy of the framework's process-wide state: the constructor resets the
 * singletons, points Files at a new temporary directory and hands the director an off-screen view,
 * and the destructor undoes it. Time passes in fixed steps through the director's runFrame, while
 * touches and keys go straight to its event dispatcher, between frames. The remaining methods read
 * results back from the node tree or the view's surface. Because the singletons belong to the
 * process, two harnesses alive at once would reset each other.
 */
#include "Harness.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fw {
namespace {

// Runs at both ends of a harness's life, so a test neither inherits state nor leaves it behind.
// The pool is drained last, so objects put there while the singletons go down are released as
// well.
void resetProcessState() {
    Director::destroyInstance();
    Settings::destroyInstance();
    Audio::destroyInstance();
    Image::setImageToJPGRate(0);
    TextureArchive::clearKey();
    Device::setLanguageOverride("");
    ReleasePool::instance().drain();
}

}  // namespace

Harness::Harness(Size frameSize) {
    // No display and no sound device: say so, or SDL would look for real ones.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The last argument replaces a value already in the environment, so a developer's own setting
    // does not win.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    resetProcessState();

    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/fw-harness-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary directory");
    root_ = pattern;
    assetsDir_ = root_ + "/assets/";
    writableDir_ = root_ + "/writable/";
    std::filesystem::create_directories(assetsDir_);
    std::filesystem::create_directories(writableDir_);
    Files* files = Files::getInstance();
    files->setSearchDirs({assetsDir_});
    files->setWritableDir(writableDir_);

    View* view = View::createHeadless("reversi", frameSize);
    if (!view) throw std::runtime_error("cannot create an off-screen view");
    Director::getInstance()->setView(view);
    ReleasePool::instance().drain();
}

Harness::~Harness() {
    resetProcessState();
    Files::destroyInstance();
    // With an error code the removal reports failure instead of throwing; an exception leaving a
    // destructor would end the process.
    std::error_code error;
    std::filesystem::remove_all(root_, error);
}

std::string Harness::testFont() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

void Harness::runScene(Scene* scene) {
    Director::getInstance()->runScene(scene);
    step();
}

bool Harness::launch(Application& app) {
    app.initGLContextAttrs();
    bool ok = app.applicationDidFinishLaunching();
    step();
    return ok;
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->runFrame(dt_);
}

void Harness::advance(float seconds) {
    // Rounds up to whole frames, less a ten-thousandth of a frame for float error: a quotient of
    // 30.00001 gives 30 frames, not 31. Zero or negative seconds step nothing.
    int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-4));
    step(frames > 0 ? frames : 0);
}

void Harness::touchBegan(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, p);
}
void Harness::touchMoved(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, p);
}
void Harness::touchEnded(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, p);
}
void Harness::touchCancelled(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(id, p);
}

void Harness::tap(Vec2 p, int id) {
    touchBegan(p, id);
    touchEnded(p, id);
}

void Harness::tapNode(const Node* node) {
    tap(centreOf(node));
}

void Harness::drag(Vec2 from, Vec2 to, int steps) {
    touchBegan(from);
    step();
    // Counts from 1 because the began already reported the start. With 4 steps from x 0 to 100 the
    // moves land on 25, 50, 75 and 100, so the last is at the end point itself.
    for (int i = 1; i <= steps; ++i) {
        touchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        step();
    }
    touchEnded(to);
}

void Harness::keyPressed(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(key);
}
void Harness::keyReleased(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(key);
}
void Harness::pressBack() {
    keyPressed(KeyCode::Back);
    keyReleased(KeyCode::Back);
}

Vec2 Harness::centreOf(const Node* node) {
    Size s = node->getContentSize();
    return node->toWorld({s.width / 2, s.height / 2});
}

Rect Harness::worldBounds(const Node* node) {
    Transform t = node->getWorldTransform();
    Size s = node->getContentSize();
    // A mirrored node maps its origin to the right or the top, so the corners may come in either
    // order: x of 100 and 60 gives a left edge of 60 and a width of 40.
    Vec2 a = t.apply({0, 0}), b = t.apply({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Harness::isShown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // Being visible is not enough: a node outside the running scene does not count as shown. For
    // null the loop is skipped and the answer is false.
    return node && node->isRunning();
}

Node* Harness::findByTag(Node* root, int tag) {
    Node* found = nullptr;
    forEachNode(root, [&](Node* n) {
        // The walk cannot stop early, so the first match is kept and later ones are passed over; a
        // parent wins over its descendants.
        if (!found && n->getTag() == tag) found = n;
    });
    return found;
}

Label* Harness::findLabel(Node* root, const std::string& text) {
    for (Label* label : findAll<Label>(root))
        if (label->getString() == text) return label;
    return nullptr;
}

std::vector<std::string> Harness::texts(Node* root) {
    std::vector<std::string> result;
    for (Label* label : findAll<Label>(root)) result.push_back(label->getString());
    return result;
}

Rgba Harness::pixel(int x, int y) const {
    View* view = Director::getInstance()->getView();
    SDL_Surface* surface = view ? view->getSurface() : nullptr;
    // Rows of the whole drawable, bars included: y counts upwards from its bottom edge.
    int row = static_cast<int>(view ? view->getDrawableSize().height : 0) - 1 - y;
    // Without a view or outside the surface the alpha is 0, while a pixel really read has 255, so
    // a test can tell a miss from black.
    if (!surface || x < 0 || x >= surface->w || row < 0 || row >= surface->h) return {0, 0, 0, 0};
    // pitch is the length of a row in bytes and may include padding, so it can't be replaced by
    // the width times 4. The surface must have four bytes a pixel.
    auto* p = static_cast<const uint8_t*>(surface->pixels) + row * surface->pitch + x * 4;
    Uint32 value = *reinterpret_cast<const Uint32*>(p);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b, 255};
}

bool Harness::saveFrame(const std::string& pngPath) const {
    View* view = Director::getInstance()->getView();
    return view && Image::savePng(view->getSurface(), pngPath);
}

}  // namespace fw
