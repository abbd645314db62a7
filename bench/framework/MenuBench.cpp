// Frames per second of a screen of 100 menu items, each a nine-slice box with a number label
// and a star sprite (normal and pressed images), as the level select shows 25 of them four
// times over, with the page view's dots under it.
//
//   framework_menu_bench            headless at 640x1136 (software renderer)
//   framework_menu_bench --window   also in a real window (needs a display)
//
// Each run draws a warm-up, then a timed stretch of frames: once with nothing changing, once
// with one label's text changing every frame, once with a finger held on an item while the
// others' boxes are faded by an action. It also prints the heap allocations per frame, the
// time to build the screen and the touch moves dispatched per second while a finger is down.

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "AllocationCount.h"
#include "Harness.h"
#include "fw/fw.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string g_assets;

void writeAssets() {
    char pattern[] = "/tmp/fw-bench-XXXXXX";
    g_assets = std::string(mkdtemp(pattern)) + "/";
    // A rounded-looking box: white with a grey rim, and a small star-like square.
    SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(box, nullptr, SDL_MapRGBA(box->format, 200, 200, 200, 255));
    SDL_Rect inner{6, 6, 52, 52};
    SDL_FillRect(box, &inner, SDL_MapRGBA(box->format, 255, 255, 255, 255));
    IMG_SavePNG(box, (g_assets + "rect64.png").c_str());
    SDL_FreeSurface(box);
    SDL_Surface* star = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(star, nullptr, SDL_MapRGBA(star->format, 250, 200, 40, 230));
    IMG_SavePNG(star, (g_assets + "star.png").c_str());
    SDL_FreeSurface(star);
}

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

fw::Node* itemImage(float u, int level, fw::Rgb tint) {
    fw::Node* image = fw::Node::create();
    image->setContentSize({56 * u, 56 * u});
    fw::NineSliceSprite* box = fw::NineSliceSprite::create("rect64.png");
    box->setPreferredSize({56 * u, 56 * u});
    box->setAnchorPoint({0, 0});
    box->setColor(tint);
    image->addChild(box);
    fw::Label* label = fw::Label::create(std::to_string(level), kFont, 26 * u);
    label->setColor({36, 58, 36});
    label->setPosition(28 * u, 32 * u);
    image->addChild(label);
    fw::Sprite* star = fw::Sprite::create("star.png");
    star->setScale(u);
    star->setPosition(28 * u, 10 * u);
    image->addChild(star);
    return image;
}

// The page indicator: four dots drawn through a command, as the level select draws them.
struct Dots : fw::Node {
    fw::DrawCommand command;
    Dots() {
        command.draw = [](fw::Renderer& r) {
            for (int i = 0; i < 4; ++i)
                r.drawSolidCircle({280.0f + 24 * static_cast<float>(i), 60}, 6, 16,
                                  {255, 255, 255, 200});
        };
    }
    void draw(fw::Renderer& renderer, const fw::Transform&) override {
        renderer.addCommand(command);
    }
};

// The screen: a background, a 10 x 10 grid of items in one menu and the page dots.
fw::Scene* buildScene(fw::Label*& changing) {
    fw::Size win = fw::Director::getInstance()->getWindowSize();
    float u = win.width / 640;
    fw::Scene* scene = fw::Scene::create();
    scene->addChild(fw::ColorLayer::create({9, 173, 113, 255}));
    std::vector<fw::MenuItem*> items;
    for (int i = 0; i < 100; ++i) {
        int row = i / 10, column = i % 10;
        fw::MenuItem* item = fw::MenuItem::create(itemImage(u, i + 1, {255, 255, 255}),
                                                  itemImage(u, i + 1, {160, 192, 160}), nullptr);
        item->setPosition((static_cast<float>(column) - 4.5f) * 62 * u,
                          (4.5f - static_cast<float>(row)) * 62 * u);
        items.push_back(item);
    }
    scene->addChild(fw::Menu::create(items));
    auto* dots = new Dots();
    dots->autorelease();
    scene->addChild(dots);
    changing = fw::Harness::findFirst<fw::Label>(items[0]);
    return scene;
}

struct Figures {
    double still, changingText, pressedAndFading;
    double allocationsStill, allocationsFading, buildMs, touchMoves;
};

double timeFrames(int frames, const std::function<void(int)>& beforeFrame,
                  double* allocationsPerFrame = nullptr) {
    fw::Director* director = fw::Director::getInstance();
    long allocations = g_allocations;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        beforeFrame(i);
        director->runFrame(1.0f / 60);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (allocationsPerFrame)
        *allocationsPerFrame = static_cast<double>(g_allocations - allocations) / frames;
    return frames / seconds;
}

Figures measure(int frames) {
    fw::Director* director = fw::Director::getInstance();
    fw::Label* changing = nullptr;
    Figures f{};
    Clock::time_point built = Clock::now();
    director->runScene(buildScene(changing));
    f.buildMs = std::chrono::duration<double, std::milli>(Clock::now() - built).count();
    for (int i = 0; i < 30; ++i) director->runFrame(1.0f / 60);
    f.still = timeFrames(
        frames, [](int) {}, &f.allocationsStill);
    f.changingText =
        timeFrames(frames, [&](int i) { changing->setString(std::to_string(i % 1000)); });
    fw::Size win = director->getWindowSize();
    fw::EventDispatcher* events = director->getEventDispatcher();
    events->dispatchTouchBegan(0, {win.width / 2 + 5, win.height / 2 + 5});
    fw::Menu* menu = fw::Harness::findFirst<fw::Menu>(director->getRunningScene());
    f.pressedAndFading = timeFrames(
        frames,
        [&](int i) {
            if (i % 60 == 0) {
                menu->setOpacity(255);
                menu->runAction(fw::FadeTo::create(1.0f, 64));
            }
        },
        &f.allocationsFading);
    // The finger wobbles on the pressed item.
    const int moves = 20000;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < moves; ++i)
        events->dispatchTouchMoved(
            0, {win.width / 2 + 5 + static_cast<float>(i % 3), win.height / 2 + 5});
    f.touchMoves = moves / std::chrono::duration<double>(Clock::now() - start).count();
    events->dispatchTouchCancelled(0, {0, 0});
    return f;
}

void print(const char* where, const Figures& f) {
    std::printf(
        "%-34s %8.1f fps still, %8.1f fps one text changing, %8.1f fps pressed and fading\n"
        "%-34s %8.1f allocations a still frame, %8.1f a fading frame, build %.2f ms, "
        "%.0f touch moves/s\n",
        where, f.still, f.changingText, f.pressedAndFading, "", f.allocationsStill,
        f.allocationsFading, f.buildMs, f.touchMoves);
}

}  // namespace

int main(int argc, char** argv) {
    bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    int frames = 300;
    writeAssets();
    {
        fw::Harness h({640, 1136});
        fw::Files::getInstance()->setSearchDirs({g_assets});
        print("headless 640x1136 (software)", measure(frames));
    }
    {
        fw::Harness h({1080, 1920});
        fw::Files::getInstance()->setSearchDirs({g_assets});
        print("headless 1080x1920 (software)", measure(frames / 2));
    }
    if (window) {
        unsetenv("SDL_VIDEODRIVER");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::printf("no display: %s\n", SDL_GetError());
        } else {
            fw::Files::getInstance()->setSearchDirs({g_assets});
            fw::View* view = fw::View::createWindow("reversi", {640, 1136});
            if (view) {
                fw::Director::getInstance()->setView(view);
                SDL_RendererInfo info;
                SDL_GetRendererInfo(view->getSdlRenderer(), &info);
                std::string where = std::string("window 640x1136 (") + info.name + ")";
                print(where.c_str(), measure(frames));
            }
            fw::Director::destroyInstance();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    std::error_code error;
    std::filesystem::remove_all(g_assets, error);
    return 0;
}
