/*
 * Checks the host layer between SDL and the game: command line, window sizing, key and pointer
 * routing, background changes, frame pacing and the desktop services. Pure calculations are tested
 * by calling them with tables of inputs and expected results. The input tests build SDL events by
 * hand and push them through one router into a tap scene launched in the headless harness, then
 * read its tap and back counters. Pacer tests pass clock times in as plain numbers. Later tests
 * call the registered services by method name and signature, and check the scene's pixels at
 * several frame sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "Harness.h"
#include "tapscene/TapApp.h"
#include "tapscene/TapScene.h"
#include "common/FramePacer.h"
#include "common/InputRouter.h"
#include "services/DesktopServices.h"
#include "desktop/Host.h"
#include "desktop/Options.h"
#include "platform/HostMethods.h"
#include "services/DesktopShell.h"

using namespace fw;
using host::Options;

namespace {

// Parsing fills one Options object from the argument list: a repeated --assets appends in the
// order given, and --stats is a flag that takes no value.
TEST(HostOptions, ReadsTheCommandLine) {
    Options o;
    std::string error;
    ASSERT_TRUE(Options::parse({"--size", "540x960", "--lang", "ja", "--assets", "/a", "--assets",
                                "/b", "--data", "/d", "--frames", "30", "--stats"},
                               o, error))
        << error;
    EXPECT_EQ(o.size, Size(540, 960));
    EXPECT_EQ(o.language, "ja");
    EXPECT_EQ(o.assetDirs, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.stats);
    // The object filled above is parsed into again with no arguments, so parse has to reset what
    // it finds. If it only added to it, the two asset directories, the size and the stats flag
    // would survive.
    ASSERT_TRUE(Options::parse({}, o, error));
    EXPECT_FALSE(o.stats);
    EXPECT_EQ(o.size, Size());
    EXPECT_TRUE(o.assetDirs.empty());
}

TEST(HostOptions, RejectsWhatItDoesNotUnderstand) {
    // The sizes fail for different reasons: a missing half, a zero width, a negative width, a
    // number out of range and no value at all. A frame count of zero is refused like one that is
    // not a number, and so is a word that belongs to no option.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "540"},     {"--size", "540x"},  {"--size", "0x960"}, {"--size", "-5x9"},
        {"--size", "99999x9"}, {"--size"},          {"--lang", "j a"},   {"--lang", "../x"},
        {"--frames", "0"},     {"--frames", "ten"}, {"--bogus"},         {"stray"},
    };
    for (const auto& args : bad) {
        Options o;
        std::string error;
        EXPECT_FALSE(Options::parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    // The message names what is wrong: an option we do not know, or a value left out.
    const std::pair<std::vector<std::string>, std::string> said[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--frames", "3", "--bogus"}, "unknown argument '--bogus'"},
        {{"--data"}, "--data wants a value"},
    };
    // The text has to match exactly. The valid "--frames 3" in front of the unknown option must
    // neither hide it nor be blamed for it.
    for (const auto& [args, message] : said) {
        Options o;
        std::string error;
        EXPECT_FALSE(Options::parse(args, o, error));
        EXPECT_EQ(error, message);
    }
}

TEST(HostWindowSize, IsNineBySixteenInEvenPixelsAndFitsTheScreen) {
    struct Case {
        Size usable, expected;
    };
    // The results agree with taking 90% of the usable area and the largest 9:16 size in it whose
    // units are even. For 1920x1050, 945 rows hold 59 units of 16; 59 would make the width odd
    // (531), so 58 gives 522x928.
    const Case cases[] = {
        {{1920, 1050}, {522, 928}},  // a desktop: height decides
        {{1280, 1024}, {504, 896}},
        {{800, 2000}, {720, 1280}},  // a tall, narrow screen: width decides
        {{100, 100}, {180, 320}},    // never below the smallest useful size
    };
    for (const Case& c : cases) {
        Size s = host::Host::defaultWindowSize(c.usable);
        EXPECT_EQ(s, c.expected) << c.usable.width << "x" << c.usable.height;
        // Compared as products, 522 * 16 = 928 * 9 = 8352, so the ratio is checked exactly, with
        // no rounding from a division.
        EXPECT_EQ(s.width * 16, s.height * 9);
    }
}

TEST(HostWindowSize, ARequestedSizeIsKeptOrScaledDownToFitTheScreen) {
    struct Case {
        Size requested, usable, expected;
    };
    // A size that does not fit is scaled by one factor for both sides, and fractions are dropped.
    // 1080x1920 on 1024 rows: 921.6 / 1920 = 0.48, giving 518.4x921.6 and so 518x921. For 4000x100
    // the width decides: 1152 / 4000 = 0.288, and 28.8 rows become 28.
    const Case cases[] = {
        {{540, 960}, {1280, 1024}, {540, 960}},      // fits: as asked
        {{1280, 1024}, {1280, 1024}, {1280, 1024}},  // exactly the usable area
        {{1080, 1920}, {1280, 1024}, {518, 921}},    // too tall: 90% of the height
        {{1920, 1080}, {1280, 1024}, {1152, 648}},   // too wide: 90% of the width
        {{4000, 100}, {1280, 1024}, {1152, 28}},
    };
    for (const Case& c : cases) {
        Size s = host::Host::fitWindowSize(c.requested, c.usable);
        EXPECT_EQ(s, c.expected) << c.requested.width << "x" << c.requested.height;
        EXPECT_LE(s.width, c.usable.width);
        EXPECT_LE(s.height, c.usable.height);
        // The aspect is kept to within the last pixel.
        EXPECT_NEAR(s.width / s.height / (c.requested.width / c.requested.height), 1.0,
                    1.0 / std::min(s.width, s.height));
    }
}

// Several SDL keys fold into one game key. A key without a counterpart gives an empty optional,
// not a default key, which lets a caller tell it apart and drop it.
TEST(HostKeys, EscapeAndBackspaceAreTheBackKey) {
    EXPECT_EQ(host::InputRouter::keyFor(SDLK_ESCAPE), KeyCode::Back);
    EXPECT_EQ(host::InputRouter::keyFor(SDLK_BACKSPACE), KeyCode::Back);
    EXPECT_EQ(host::InputRouter::keyFor(SDLK_AC_BACK), KeyCode::Back);
    EXPECT_EQ(host::InputRouter::keyFor(SDLK_RETURN), KeyCode::Enter);
    EXPECT_EQ(host::InputRouter::keyFor(SDLK_a), std::nullopt);
}

// SDL's events as a host polls them, through the router both hosts use; the tap scene's
// button is 200u below the frame's centre in window rows.
struct RoutedTapScene {
    // Members are destroyed in reverse order: the router goes before the app it was built on, and
    // the harness goes last. Keep this order when adding members.
    Harness h;
    tapscene::TapApp app;
    tapscene::TapScene* layer = nullptr;
    std::unique_ptr<host::InputRouter> input;
    float buttonX = 0, buttonY = 0;

    RoutedTapScene() {
        // A failed launch leaves both layer and input null. The senders below use input unchecked,
        // so a test must assert that layer is set before it sends anything.
        if (!h.launch(app)) return;
        layer = Harness::findFirst<tapscene::TapScene>(h.runningScene());
        input = std::make_unique<host::InputRouter>(app, *Director::getInstance()->getView());
        Size frame = h.frameSize();
        buttonX = frame.width / 2;
        // SDL counts rows downwards, hence plus 200u for a button below the centre. In a 640x1136
        // frame u is 1 and the row is 568 + 200 = 768.
        buttonY = frame.height / 2 + 200 * frame.width / 640;
    }
    // The defaults describe a real left button. Passing SDL_TOUCH_MOUSEID as `which` turns the
    // event into the copy SDL makes from a touch.
    void mouse(Uint32 type, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = static_cast<Sint32>(buttonX);
        e.button.y = static_cast<Sint32>(buttonY);
        input->handle(e);
    }
    void finger(Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, not pixels: row 768 of 1136 is
        // sent as about 0.676.
        e.tfinger.x = buttonX / h.frameSize().width;
        e.tfinger.y = buttonY / h.frameSize().height;
        input->handle(e);
    }
    void key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        input->handle(e);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        input->handle(e);
    }
    // Moves the game on by 0.3 s before reading, so a tap has time to take effect. The result is
    // the running total since launch, not the taps since the last call.
    int taps() {
        h.advance(0.3f);
        return layer->getTaps();
    }
};

TEST(HostInput, TheMouseAndFingersTapTheMouseCopiesOfTouchesAreDroppedAndKeysArrive) {
    RoutedTapScene s;
    ASSERT_NE(s.layer, nullptr);
    s.mouse(SDL_MOUSEBUTTONDOWN);
    s.mouse(SDL_MOUSEBUTTONUP);
    EXPECT_EQ(s.taps(), 1);
    // The mouse events SDL makes from a touch, and the other buttons, are not taps.
    s.mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID);
    s.mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID);
    s.mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT);
    s.mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT);
    // Still one: the total has not moved after two full press and release pairs that must be
    // ignored.
    EXPECT_EQ(s.taps(), 1);
    // A finger, at the same place in the frame's proportions.
    s.finger(SDL_FINGERDOWN, 3);
    // The release carries the same finger id as the press, since touches are tracked by id.
    s.finger(SDL_FINGERUP, 3);
    EXPECT_EQ(s.taps(), 2);

    s.key(SDL_KEYDOWN, SDLK_ESCAPE);
    s.key(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // held: a repeat is no new press
    s.key(SDL_KEYUP, SDLK_ESCAPE);
    s.key(SDL_KEYDOWN, SDLK_a);
    s.key(SDL_KEYUP, SDLK_a);
    s.h.step();
    // One press from five key events: the repeat adds nothing, and SDLK_a maps to no game key.
    EXPECT_EQ(s.layer->getBackPresses(), 1);
}

// Losing the focus has to end the press at once. If it stayed down, the later release over the
// button would complete a tap.
TEST(HostInput, ALostFocusLiftsThePressAndTheBackgroundComesAndGoesOnce) {
    RoutedTapScene s;
    ASSERT_NE(s.layer, nullptr);
    s.mouse(SDL_MOUSEBUTTONDOWN);
    s.window(SDL_WINDOWEVENT_FOCUS_LOST);
    s.mouse(SDL_MOUSEBUTTONUP);
    EXPECT_EQ(s.taps(), 0);

    // The tap scene stops its animation in the background.
    Director* director = Director::getInstance();
    // Minimizing counts as going to the background and restoring as coming back. The director's
    // animation state shows whether the app was told.
    s.window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(director->isAnimating());
    s.window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(director->isAnimating());
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    s.input->handle(e);
    EXPECT_FALSE(director->isAnimating());
    // Coming back twice (a restore, then the page shown) is one return; so is leaving.
    director->startAnimation();
    // The router still holds the app to be in the background here. Starting the animation by hand
    // makes a second notice visible, because the app would stop it again.
    s.input->setBackground(true);
    EXPECT_TRUE(director->isAnimating()) << "the app went to the background a second time";
    s.input->setBackground(false);
    EXPECT_TRUE(director->isAnimating());
    // The mirror image: with the app already back, the animation is stopped by hand, and a
    // repeated return would start it.
    director->stopAnimation();
    s.input->setBackground(false);
    EXPECT_FALSE(director->isAnimating()) << "the app came back a second time";
}

// What reaches the app or the window draws a frame; a hovering mouse, the mouse's copies of
// touches, other buttons and keys the app does not know leave a still scene still.
TEST(HostInput, WhatReachesTheAppOrTheWindowAsksForAFrame) {
    RoutedTapScene s;
    ASSERT_NE(s.layer, nullptr);
    Director* director = Director::getInstance();
    // Steps until no frame is asked for, and gives up after 600 so that a scene that never comes
    // to rest fails the test instead of hanging it.
    auto settle = [&] {
        for (int frame = 0; frame < 600 && director->isFramePending(); ++frame) s.h.step();
        return !director->isFramePending();
    };
    ASSERT_TRUE(settle());
    // The pressed form sends press, move and release together, so the button is not left down for
    // the cases that follow.
    auto motion = [&](bool pressed) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(s.buttonX);
        e.motion.y = static_cast<Sint32>(s.buttonY);
        if (pressed) s.mouse(SDL_MOUSEBUTTONDOWN);
        s.input->handle(e);
        if (pressed) s.mouse(SDL_MOUSEBUTTONUP);
    };
    // The cases run in this order on one scene, so each has to leave it still for the next.
    const struct {
        const char* name;
        std::function<void()> send;
        bool draws;
    } events[] = {
        {"hovering mouse", [&] { motion(false); }, false},
        {"touch's mouse copy", [&] { s.mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID); }, false},
        {"right button", [&] { s.mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT); }, false},
        {"unknown key", [&] { s.key(SDL_KEYDOWN, SDLK_a); }, false},
        {"held key's repeat", [&] { s.key(SDL_KEYDOWN, SDLK_ESCAPE, 1); }, false},
        {"dragging mouse", [&] { motion(true); }, true},
        {"click", [&] { s.mouse(SDL_MOUSEBUTTONDOWN); s.mouse(SDL_MOUSEBUTTONUP); }, true},
        {"finger", [&] { s.finger(SDL_FINGERDOWN, 2); s.finger(SDL_FINGERUP, 2); }, true},
        {"back key", [&] { s.key(SDL_KEYDOWN, SDLK_ESCAPE); s.key(SDL_KEYUP, SDLK_ESCAPE); }, true},
        {"exposed window", [&] { s.window(SDL_WINDOWEVENT_EXPOSED); }, true},
        {"resized window", [&] { s.window(SDL_WINDOWEVENT_SIZE_CHANGED); }, true},
        {"back from the background",
         [&] {
             // Going to the background may ask for a frame itself. Settling in between makes sure
             // that a pending frame seen afterwards comes from the return.
             s.input->setBackground(true);
             ASSERT_TRUE(settle());
             s.input->setBackground(false);
         },
         true},
    };
    for (const auto& event : events) {
        event.send();
        // Read before any step, as stepping could use up the pending frame.
        EXPECT_EQ(director->isFramePending(), event.draws) << event.name;
        EXPECT_TRUE(settle()) << event.name;
    }
}

// The pacer is fed the clock's times, so nothing here waits.
TEST(HostFramePacer, RunsAFrameEachIntervalAndCapsTheStepAfterAStall) {
    host::FramePacer pacer;
    const double interval = 1.0 / 60;
    pacer.start(10.0);
    EXPECT_EQ(pacer.step(10.0 + interval / 2, interval), std::nullopt);
    EXPECT_NEAR(pacer.untilDue(10.0 + interval / 2, interval), interval / 2, 1e-9);
    // The refused call half an interval earlier must not move the reference time: the step is a
    // whole interval, not the half since that call.
    std::optional<float> step = pacer.step(10.0 + interval, interval);
    ASSERT_TRUE(step);
    EXPECT_NEAR(*step, interval, 1e-6);
    // The next frame counts from the last one.
    EXPECT_EQ(pacer.step(10.0 + interval * 1.5, interval), std::nullopt);
    // A pause of a second moves the game on by four intervals only.
    step = pacer.step(11.0 + interval, interval);
    ASSERT_TRUE(step);
    // The gap since the last frame is a full second, or 60 intervals, but the step is capped at 4
    // / 60 s, about 0.067 s.
    EXPECT_NEAR(*step, 4 * interval, 1e-6);
}

TEST(HostFramePacer, AfterAStillSpellTheFirstFrameIsDueAtOnceAndStepsByOneInterval) {
    host::FramePacer pacer;
    const double interval = 1.0 / 60;
    pacer.start(10.0);
    ASSERT_TRUE(pacer.step(10.0 + interval, interval));
    // Nothing drawn for a minute: the movement that starts then begins at its first frame.
    pacer.resume(70.0, interval);
    // Without the resume, the gap of nearly a minute would come out as the capped four intervals,
    // and a movement starting here would jump ahead.
    std::optional<float> step = pacer.step(70.0, interval);
    ASSERT_TRUE(step);
    EXPECT_NEAR(*step, interval, 1e-6);
    // The frame taken at 70.0 is the new reference, so half an interval later nothing is due.
    EXPECT_EQ(pacer.step(70.0 + interval / 2, interval), std::nullopt);
    // Then at the interval again (a little late, as a clock's frames come).
    step = pacer.step(70.0 + interval * 1.01, interval);
    ASSERT_TRUE(step);
    EXPECT_NEAR(*step, interval * 1.01, 1e-6);
}

TEST(HostFramePacer, TakesAFrameThatComesWithinItsSlackAndBoundsTheInterval) {
    host::FramePacer early(0.002);
    const double interval = 1.0 / 30;
    early.start(0);
    // The slack is 2 ms: a frame 3 ms early is refused, and one 1 ms early is taken.
    EXPECT_EQ(early.step(interval - 0.003, interval), std::nullopt);
    ASSERT_TRUE(early.step(interval - 0.001, interval));
    // Intervals are held between 1/240 s and one second, so a request for zero still leaves time
    // between frames.
    EXPECT_DOUBLE_EQ(host::FramePacer::boundInterval(0), 1.0 / 240);
    EXPECT_DOUBLE_EQ(host::FramePacer::boundInterval(5), 1.0);
    EXPECT_DOUBLE_EQ(host::FramePacer::boundInterval(interval), interval);
}

// Keeps what it was shown.
struct YesShell : host::DesktopShell {
    // Both kinds of call land in one list in the order they were made. The prefix marks clipboard
    // text; a message's first argument is dropped.
    std::vector<std::string> shown;
    bool setClipboardText(const std::string& text) override {
        shown.push_back("clipboard: " + text);
        return true;
    }
    bool inform(const std::string&, const std::string& message) override {
        shown.push_back(message);
        return true;
    }
};

TEST(DesktopServices, ShareAndTheExitOfferWorkServicesWithoutDesktopCounterpartStayAbsent) {
    Harness h;
    // The services go with their methods while the harness's directory is there.
    struct Registered {
        // Being a destructor, this also runs when an ASSERT leaves the test early, so
        // registrations do not carry over into the next test.
        ~Registered() { HostMethods::clear(); }
    } registered;
    tapscene::TapApp app;
    ASSERT_TRUE(h.launch(app));
    auto shell = std::make_shared<YesShell>();
    host::DesktopServices::Config config;
    config.shell = shell;
    host::DesktopServices::registerAll(app, config);
    const char* activity = host::DesktopServices::kActivityClass;
    // Methods are looked up by class, name and JNI signature together. This one takes two strings
    // and returns nothing.
    const HostMethod* share =
        HostMethods::find(activity, "openTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_NE(share, nullptr);
    (*share)({std::string("Won at level 3"), std::string()});
    ASSERT_FALSE(shell->shown.empty());
    EXPECT_EQ(shell->shown.front(), "clipboard: Won at level 3");
    // A service with no desktop counterpart is simply not registered, and a caller learns this
    // from the null result.
    EXPECT_EQ(HostMethods::find(activity, "showGoogleAchievement", "()V"), nullptr);
    EXPECT_EQ(HostMethods::find(activity, "sendRealTimeMessage", "([BIZ)V"), nullptr);

    const HostMethod* exitOffer = HostMethods::find(activity, "showAidExitAd", "()V");
    ASSERT_NE(exitOffer, nullptr);
    (*exitOffer)({});
    // The director is asked only after a step, which gives the requested end a frame to take
    // effect.
    h.step();
    EXPECT_TRUE(Director::getInstance()->hasEnded())
        << "leaving ends the app through the host's end";
}

struct FrameCase {
    Size frame;
};
class TapFrames : public ::testing::TestWithParam<FrameCase> {};
// GoogleTest finds this by argument type and prints a failing parameter as, for example, 640x1136.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.frame.width << "x" << c.frame.height;
}
INSTANTIATE_TEST_SUITE_P(Sizes, TapFrames,
                         ::testing::Values(FrameCase{{640, 1136}}, FrameCase{{1080, 1920}},
                                           FrameCase{{768, 1024}}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names. The casts to int keep out the decimal point that
                             // std::to_string writes for a floating-point width.
                             return std::to_string(static_cast<int>(info.param.frame.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.frame.height));
                         });

// The test scene headless, where its layout promises the button and the square to be.
TEST_P(TapFrames, TheButtonCountsTapsAndTheBackKeyColoursTheSquare) {
    Harness h(GetParam().frame);
    tapscene::TapApp app;
    ASSERT_TRUE(h.launch(app));
    Size win = h.frameSize();
    // The layout is given in 640ths of the frame's width, with y upwards here, so the button's
    // offset is subtracted. At 1080x1920 u is 1.6875: the square is at y = 960 + 253.125 and the
    // button at 960 - 337.5.
    float u = win.width / 640;
    Vec2 square{win.width / 2, win.height / 2 + 150 * u};
    Vec2 button{win.width / 2, win.height / 2 - 200 * u};
    auto* layer = Harness::findFirst<tapscene::TapScene>(h.runningScene());
    ASSERT_NE(layer, nullptr);
    auto at = [&](Vec2 p) { return h.pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_EQ(at(square), Rgba(tapscene::TapScene::kSquareIdle));
    EXPECT_EQ(at({2, 2}), Rgba(9, 173, 113));

    h.tap(button);
    h.advance(0.3f);
    EXPECT_EQ(layer->getTaps(), 1);
    EXPECT_EQ(at(square), Rgba(tapscene::TapScene::kSquareTapped));
    EXPECT_NE(Harness::findLabel(h.runningScene(), "Taps: 1  Back: 0"), nullptr);
    // The offset grows with u, so the point misses the button at every frame size; the count has
    // to stay at one.
    h.tap(button + Vec2(0, 60 * u));  // above the button
    EXPECT_EQ(layer->getTaps(), 1);

    h.pressBack();
    h.step();
    EXPECT_EQ(at(square), Rgba(tapscene::TapScene::kSquareBack));
    EXPECT_EQ(layer->getBackPresses(), 1);

    // The host ending the app saves the taps and ends the director.
    app.hostEnd();
    h.step();
    EXPECT_TRUE(Director::getInstance()->hasEnded());
    // Dropping the instance makes the next getInstance build a new one, so the value has to come
    // from what was saved and not from memory.
    Settings::destroyInstance();
    EXPECT_EQ(Settings::getInstance()->getInteger("taps"), 1);
}

}  // namespace
