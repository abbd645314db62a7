// The title: its layout on squarer and taller screens, the buttons, the sound switch, the one
// automatic sign-in, the interstitial after a game, the back key and the icon advertisements.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "SceneStage.h"
#include "data/GameData.h"
#include "platform/NativeCallbacks.h"
#include "reversi/TextureKey.h"
#include "scenes/AdPlacements.h"
#include "scenes/Dialog.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/TitleScene.h"

namespace {

// Both icon rows receive the same method names, so the class path is what tells a call to the top
// row from one to the middle row.
constexpr const char* kTopRow = "jp/velrune/dralkin/NendIconModule";
constexpr const char* kMiddleRow = "jp/velrune/dralkin/NendIconModuleAB";

// By the time this returns the title has already used GameData (signInTried is set without a
// further step), so a test puts its fields, host answers and assets in place first.
TitleScene* startTitle(SceneStage& s) {
    s.h.runScene(TitleScene::createScene());
    return s.front<TitleScene>();
}

// The button whose caption reads `text` (caption -> face -> item).
fw::MenuItem* buttonWith(fw::Node* root, const std::string& text) {
    // A caption that is not found gives null, and so does a label whose grandparent is no menu
    // item, as a heading's would be; tapping needs a result that is not null.
    fw::Label* label = fw::Harness::findLabel(root, text);
    return label ? dynamic_cast<fw::MenuItem*>(label->getParent()->getParent()) : nullptr;
}

void expectNear(fw::Vec2 actual, fw::Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// An argument of another type gives "?" instead of throwing, so the comparison fails with a
// readable value. An index past the arguments still throws, through at().
std::string textArg(const HostCall& call, size_t i) {
    const auto* text = std::get_if<std::string>(&call.arguments.at(i));
    return text ? *text : "?";
}
int intArg(const HostCall& call, size_t i) {
    const auto* value = std::get_if<int>(&call.arguments.at(i));
    return value ? *value : -9999;
}

// The host finds calls by method name; this keeps those made on one class, in the order the host
// returned them. An empty result means that the class did not get the call.
std::vector<HostCall> callsOn(const RecordingHost& host, const std::string& classPath,
                              const std::string& name) {
    std::vector<HostCall> found;
    for (const HostCall& c : host.callsTo(name))
        if (c.classPath == classPath) found.push_back(c);
    return found;
}

// One screen shape and the heights expected on it. Distances are in units and are multiplied by
// s.u() before comparing, so the same numbers serve 640x1136 and 1080x1920.
struct LayoutCase {
    fw::Size frame;
    float levelY;      // above the centre, in units
    float buttonY[3];  // relative to the centre
    // Relative to the centre too; the switch's x is 248 units in each case, so it is written in
    // the test and not here.
    float toggleY;
};

// Two borders are covered. From H/W 1.6 on, the level line and the buttons stand 30 units lower
// (40 becomes 10), with 640x1024 exactly on the border. The switch moves in two steps: -340 at
// 1.5, -370 at 1.6 and 1.65, -390 at 1.775.
const LayoutCase kLayouts[] = {
    {{640, 960}, 120, {40, -70, -180}, -340},   // H/W 1.5
    {{600, 990}, 90, {10, -100, -210}, -370},   // 1.65
    {{640, 1136}, 90, {10, -100, -210}, -390},  // 1.775
    {{1080, 1920}, 90, {10, -100, -210}, -390},
    {{640, 1024}, 90, {10, -100, -210}, -370},  // exactly 1.6: no longer below it
};

class TitleLayout : public testing::TestWithParam<LayoutCase> {};

// The suffix comes from the frame, as in 640x960. GoogleTest wants these names unique, so a second
// case with the same frame needs another way of naming.
INSTANTIATE_TEST_SUITE_P(Title, TitleLayout, testing::ValuesIn(kLayouts), [](const auto& info) {
    return std::to_string(static_cast<int>(info.param.frame.width)) + "x" +
           std::to_string(static_cast<int>(info.param.frame.height));
});

TEST_P(TitleLayout, PlacesTheTextsButtonsAndSwitchByTheAspectRatio) {
    const LayoutCase& c = GetParam();
    SceneStage s(c.frame);
    // Set before the title is built, because the level line is checked right after the start: 37
    // has to come out as "Lv.37".
    GameData::getInstance()->highestLevel = 37;
    TitleScene* title = startTitle(s);
    ASSERT_NE(title, nullptr);
    float u = s.u();
    fw::Vec2 mid = s.centre();

    fw::Label* heading = fw::Harness::findLabel(title, "Reversi");
    ASSERT_NE(heading, nullptr);
    expectNear(heading->getPosition(), mid + fw::Vec2{0, 290 * u}, "title");
    // The font size stays at the full 100 units outside Japanese as well; the narrowing is in the
    // horizontal scale checked next.
    EXPECT_FLOAT_EQ(heading->getFontSize(), 100 * u);
    EXPECT_FLOAT_EQ(heading->getScaleX(), 0.8f) << "squeezed outside Japanese";
    EXPECT_EQ(heading->getFontFile(), "fonts/gjgb.ttf");

    fw::Label* caption = fw::Harness::findLabel(title, "100 Levels");
    ASSERT_NE(caption, nullptr);
    expectNear(caption->getPosition(), mid + fw::Vec2{204 * u, 360 * u}, "caption");
    EXPECT_FLOAT_EQ(caption->getFontSize(), 40 * u);

    fw::Label* level = fw::Harness::findLabel(title, "Lv.37");
    ASSERT_NE(level, nullptr);
    expectNear(level->getPosition(), mid + fw::Vec2{0, c.levelY * u}, "level line");
    EXPECT_FLOAT_EQ(level->getFontSize(), 48 * u);

    // In the order of LayoutCase::buttonY, from the top button down: index i picks both the
    // caption and the height expected for it.
    const char* captions[3] = {"Play", "Leaderboards", "More Apps"};
    for (int i = 0; i < 3; ++i) {
        fw::MenuItem* button = buttonWith(title, captions[i]);
        ASSERT_NE(button, nullptr) << captions[i];
        expectNear(fw::Harness::centreOf(button), mid + fw::Vec2{0, c.buttonY[i] * u}, captions[i]);
        EXPECT_NEAR(button->getContentSize().width, 338 * u, 0.01f);
        EXPECT_NEAR(button->getContentSize().height, 80 * u, 0.01f);
        fw::Label* label = fw::Harness::findLabel(button, captions[i]);
        // Measured inside the button: 169 and 40 are half of 338 and 80, so the caption sits in
        // the middle of the face.
        expectNear(label->getPosition(), {169 * u, 40 * u}, captions[i]);
        EXPECT_EQ(label->getColor(), (fw::Rgb{36, 58, 36}));
        EXPECT_EQ(button->getNormalImage()->getColor(), (fw::Rgb{255, 255, 255}));
        EXPECT_EQ(button->getSelectedImage()->getColor(), (fw::Rgb{160, 192, 160}));
    }

    fw::ToggleItem* toggle = title->getSoundToggle();
    ASSERT_NE(toggle, nullptr);
    expectNear(fw::Harness::centreOf(toggle), mid + fw::Vec2{248 * u, c.toggleY * u}, "switch");
    EXPECT_NEAR(toggle->getContentSize().width, 84 * u, 0.01f);
}

TEST(Title, HandsTheArchiveKeyOverAndLoadsTheSheet) {
    SceneStage s;
    // The key must be missing beforehand; left over from an earlier test, it would let the
    // comparison below pass without the title having done anything.
    ASSERT_FALSE(fw::TextureArchive::hasKey());
    startTitle(s);
    EXPECT_EQ(fw::TextureArchive::getKey(), reversi::TEXTURE_KEY);
    // These frames can be looked up by name once the title has run, and the message names the one
    // that is missing from the cache.
    for (const char* frame : {"se_on.png", "se_off.png", "icon_lock.png", "icon_home.png",
                              "star1.png", "star2.png", "star3.png"})
        EXPECT_NE(fw::SpriteFrameCache::getInstance()->getFrame(frame), nullptr) << frame;
}

TEST(Title, KeepsTheTitleWidthInJapanese) {
    // The stage's language decides which strings the title shows. The heading is looked up by its
    // Japanese text, so a title in the wrong language stops at the null check before the scale is
    // looked at.
    SceneStage s({640, 1136}, "ja");
    TitleScene* title = startTitle(s);
    fw::Label* heading = fw::Harness::findLabel(title, "リバーシ");
    ASSERT_NE(heading, nullptr);
    EXPECT_FLOAT_EQ(heading->getScaleX(), 1.0f);
}

TEST(Title, SqueezesOnlyButtonCaptionsWiderThan320Units) {
    // Two frame sizes, to show that the limit is 320 units and not 320 pixels.
    for (fw::Size frame : {fw::Size{640, 1136}, fw::Size{1080, 1920}}) {
        SceneStage s(frame);
        // Written before the title starts, since the title takes its captions from this file. The
        // three keys are the captions of the three buttons, one short, one long and one of wide
        // letters.
        s.writeAsset("string/string_en.plist",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                     "<key>play</key><string>Go</string>"
                     "<key>ranking</key><string>The Longest Leaderboards Caption</string>"
                     "<key>recommend</key><string>MMMMMMM</string>"
                     "</dict></plist>");
        TitleScene* title = startTitle(s);
        float u = s.u();
        for (const char* text : {"Go", "The Longest Leaderboards Caption", "MMMMMMM"}) {
            fw::Label* label = fw::Harness::findLabel(title, text);
            ASSERT_NE(label, nullptr) << text;
            float width = label->getContentSize().width;
            // A label without a width would take the unsqueezed branch below and pass, so an empty
            // measurement has to stop the test here.
            ASSERT_GT(width, 0) << text;
            // The measured width decides which rule applies, so the test does not depend on how
            // wide the font draws "MMMMMMM". The content size is the width before scaling: a
            // caption of 400 units needs a scale of 0.8 to come to 320.
            if (width > 320 * u)
                EXPECT_NEAR(width * label->getScaleX(), 320 * u, 0.01f) << text;
            else
                EXPECT_EQ(label->getScaleX(), 1.0f) << text;
        }
        // The long one is squeezed, the short one keeps its width.
        EXPECT_LT(fw::Harness::findLabel(title, "The Longest Leaderboards Caption")->getScaleX(),
                  1.0f);
        // With the check before it, this makes sure that both branches of the loop were really
        // taken, whatever the font's measurements are.
        EXPECT_EQ(fw::Harness::findLabel(title, "Go")->getScaleX(), 1.0f);
    }
}

TEST(Title, TheSoundSwitchSetsTheEffectsVolumeAndTheStoredSwitchAtOnce) {
    SceneStage s;
    TitleScene* title = startTitle(s);
    fw::ToggleItem* toggle = title->getSoundToggle();
    // Index 0 is the sound on and index 1 the sound off; the rest of the test and the order of the
    // faces rely on this.
    ASSERT_EQ(toggle->getSelectedIndex(), 0u) << "sound is on at first";
    EXPECT_EQ(fw::Audio::getInstance()->getEffectsVolume(), 1.0f);

    // One tap has to change three things together: the switch's own index, the stored flag and the
    // volume of the effects. No step or saving comes between the tap and the checks.
    s.h.tapNode(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_FALSE(GameData::getInstance()->sound);
    EXPECT_EQ(fw::Audio::getInstance()->getEffectsVolume(), 0.0f);
    EXPECT_TRUE(spritesOf(toggle->getSelectedItem(), "se_off.png").size() >= 1);

    // A title built later starts on the switch as it was left.
    s.show(TitleScene::createScene());
    s.h.step();
    TitleScene* later = s.front<TitleScene>();
    // A different object, so its index 1 has to come from the stored flag and not from the toggle
    // that was tapped.
    ASSERT_NE(later, title);
    EXPECT_EQ(later->getSoundToggle()->getSelectedIndex(), 1u);

    s.h.advance(0.4f);  // the fade is over
    // Switching back from a title that started on "off" shows that its first tap goes to "on", so
    // index and stored flag did not get out of step.
    s.h.tapNode(later->getSoundToggle());
    EXPECT_TRUE(GameData::getInstance()->sound);
    EXPECT_EQ(fw::Audio::getInstance()->getEffectsVolume(), 1.0f);
}

TEST(Title, TheSwitchFacesShowTheirIconsInInk) {
    SceneStage s;
    TitleScene* title = startTitle(s);
    float u = s.u();
    // Two entries with two faces each, normal and selected, so four faces are looked at; entry 0
    // has to carry the "on" icon and entry 1 the "off" icon.
    const std::vector<fw::MenuItem*>& entries = title->getSoundToggle()->getItems();
    ASSERT_EQ(entries.size(), 2u);
    const char* frames[2] = {"se_on.png", "se_off.png"};
    for (size_t i = 0; i < 2; ++i) {
        for (fw::Node* face : {entries[i]->getNormalImage(), entries[i]->getSelectedImage()}) {
            std::vector<fw::Sprite*> icons = spritesOf(face, frames[i]);
            // Exactly one, so a face that lost its icon fails just as one that draws it twice.
            ASSERT_EQ(icons.size(), 1u) << frames[i];
            // Half of the switch's width of 84 units, so the icon stands in the middle of its
            // face.
            expectNear(icons[0]->getPosition(), {42 * u, 42 * u}, frames[i]);
            EXPECT_EQ(icons[0]->getColor(), (fw::Rgb{36, 58, 36}));
            EXPECT_FLOAT_EQ(icons[0]->getScale(), u);
        }
        EXPECT_EQ(entries[i]->getSelectedImage()->getColor(), (fw::Rgb{160, 192, 160}));
    }
}

TEST(Title, SignsInOnce03SecondsAfterTheFirstTitle) {
    SceneStage s;
    startTitle(s);
    // The flag is set on entry, while the attempt itself is still waiting. It tells that an
    // attempt was arranged, not that the host was asked.
    EXPECT_TRUE(GameData::getInstance()->signInTried);
    s.h.advance(0.25f);  // with the first frame, 0.267 s
    EXPECT_TRUE(s.host.callsTo("loginGoogle").empty());
    // This brings the time from 0.267 s to about 0.317 s, past the 0.3 s delay. The two checks so
    // close the moment in from both sides.
    s.h.advance(0.05f);
    EXPECT_EQ(s.host.callsTo("loginGoogle").size(), 1u);

    // Later visits in this run, and a later run that loaded the flag, make no attempt.
    s.show(TitleScene::createScene());
    // A whole second, well beyond the delay, so a second attempt would have been made by now; the
    // count therefore stays at the one from the first title.
    s.h.advance(1);
    EXPECT_EQ(s.host.callsTo("loginGoogle").size(), 1u);
}

TEST(Title, MakesNoAttemptOnceTheFlagIsSet) {
    SceneStage s;
    // Set by hand, as it would be after loading it from an earlier run, and before the title
    // starts, which is when it is looked at.
    GameData::getInstance()->signInTried = true;
    startTitle(s);
    s.h.advance(1);
    EXPECT_TRUE(s.host.callsTo("loginGoogle").empty());
}

// One state on entering the title and the host calls that have to follow from it. The name becomes
// part of the test's name, so it must be made of letters, digits or underscores.
struct InterstitialCase {
    const char* name;
    bool playedGame;
    // What the host answers when it is asked whether an interstitial is ready.
    bool loaded;
    // Compared as a whole, so order and number count: the question comes first, then one
    // advertisement.
    std::vector<std::string> calls;
};

// Before the first game the host is not even asked, although an advertisement is ready. After a
// game a ready one is shown, and otherwise the other network's advertisement takes its place.
const InterstitialCase kInterstitials[] = {
    {"NoGameYet", false, true, {}},
    {"Loaded", true, true, {"isAdmobInterstitialLoaded", "showAdmobInterstitial"}},
    {"NotLoaded", true, false, {"isAdmobInterstitialLoaded", "showAidDemandAd"}},
};

class Interstitial : public testing::TestWithParam<InterstitialCase> {};

INSTANTIATE_TEST_SUITE_P(Title, Interstitial, testing::ValuesIn(kInterstitials),
                         [](const auto& info) { return info.param.name; });

TEST_P(Interstitial, IsTriedOnEveryEntryAfterAGame) {
    const InterstitialCase& c = GetParam();
    SceneStage s;
    GameData* data = GameData::getInstance();
    data->signInTried = true;
    data->playedGame = c.playedGame;
    // Given before the title is shown, because the title asks on its own in the step after
    // entering and not upon a tap.
    s.host.setAnswer("isAdmobInterstitialLoaded", c.loaded);
    const std::set<std::string> interstitialCalls{"isAdmobInterstitialLoaded",
                                                  "showAdmobInterstitial", "showAidDemandAd"};
    // Entering the title also sets up icons and placements, so the host's record is reduced to the
    // three names that matter here, in the order they were called.
    auto seen = [&] {
        std::vector<std::string> names;
        for (const std::string& n : s.host.names())
            if (interstitialCalls.count(n)) names.push_back(n);
        return names;
    };
    s.show(TitleScene::createScene());
    EXPECT_TRUE(seen().empty()) << "not before the next action step";
    // The attempt runs as an action, so showing the scene makes no call yet and the first step
    // makes it.
    s.h.step();
    EXPECT_EQ(seen(), c.calls);

    // Coming back again in the same run tries again.
    s.host.clear();
    s.show(TitleScene::createScene());
    // Three steps instead of one: the list must still hold a single attempt, so the title tries
    // once for an entry and not once for a frame.
    s.h.step(3);
    EXPECT_EQ(seen(), c.calls);
    // If the title cleared the flag, the second entry would have had nothing to try; leaving it is
    // what makes the attempt repeat.
    EXPECT_EQ(data->playedGame, c.playedGame) << "the flag is left as it was";
}

TEST(Title, PlayLeadsToTheLevelSelectThroughAFade) {
    SceneStage s;
    GameData::getInstance()->signInTried = true;
    TitleScene* title = startTitle(s);
    // The tap asks for the change of scene; the running scene is looked at after one more step,
    // when the transition has taken over.
    s.h.tapNode(buttonWith(title, "Play"));
    s.h.step();
    auto* fade = dynamic_cast<fw::FadeTransition*>(s.h.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    // The running scene is the transition at this point, while front() already gives the level
    // select that is fading in.
    ASSERT_NE(s.front<LevelSelectScene>(), nullptr);
    // Just past the fade's 0.3 s, so the transition has gone and the level select has to be
    // running by itself.
    s.h.advance(0.35f);
    EXPECT_EQ(dynamic_cast<fw::FadeTransition*>(s.h.runningScene()), nullptr);
    EXPECT_NE(s.front<LevelSelectScene>(), nullptr);
}

TEST(Title, LeaderboardsNeedASignIn) {
    // The button does the same in both rounds, first asking whether the player is signed in; the
    // answer decides between opening the leaderboards and signing in.
    for (bool signedIn : {false, true}) {
        SceneStage s;
        // With the flag unset, the title's automatic sign-in would also call loginGoogle, and the
        // test could not tell it from the one the button makes.
        GameData::getInstance()->signInTried = true;
        s.host.setAnswer("isSignedInGoogle", signedIn);
        TitleScene* title = startTitle(s);
        // Drops what the title asked for while starting, so that the exact list below holds the
        // calls of the tap and nothing else.
        s.host.clear();
        s.h.tapNode(buttonWith(title, "Leaderboards"));
        EXPECT_EQ(s.host.names(),
                  (std::vector<std::string>{"isSignedInGoogle",
                                            signedIn ? "showGoogleLeaderboards" : "loginGoogle"}));
    }
}

TEST(Title, RecommendedAppsOpenTheWall) {
    SceneStage s;
    GameData::getInstance()->signInTried = true;
    TitleScene* title = startTitle(s);
    s.host.clear();
    s.h.tapNode(buttonWith(title, "More Apps"));
    EXPECT_EQ(s.host.names(), (std::vector<std::string>{"showAstrskWallMediation"}));
    // The wall is the host's business, so the title stays in front instead of changing to another
    // scene.
    EXPECT_NE(s.front<TitleScene>(), nullptr);
}

TEST(Title, TheBackKeyOffersLeavingTheApp) {
    SceneStage s;
    GameData::getInstance()->signInTried = true;
    startTitle(s);
    s.host.clear();
    // Another key first: the offer has to depend on which key was released, not on a release as
    // such.
    s.h.keyReleased(fw::KeyCode::Menu);
    EXPECT_TRUE(s.host.calls().empty());
    s.h.pressBack();
    EXPECT_EQ(s.host.names(), (std::vector<std::string>{"showAidExitAd"}));

    // Once the title has gone, the key is the level select's.
    s.show(LevelSelectScene::createScene());
    // Long enough for the fade, so the title has left the screen and its key handling must have
    // gone with it.
    s.h.advance(0.4f);
    s.host.clear();
    s.h.pressBack();
    EXPECT_TRUE(s.host.callsTo("showAidExitAd").empty());
}

// A host without dialogs of its own, as the desktop is: it answers the leaderboards, the
// recommended-apps wall and the exit advertisement by having the screen in front show them.
void answerLikeTheDesktop(RecordingHost& host) {
    // Without this answer the Leaderboards button would go to the sign-in, and the action below
    // would not be reached.
    host.setAnswer("isSignedInGoogle", true);
    host.setAction("showGoogleLeaderboards", [](const HostCall&) {
        // The numbers are the level cleared, the stars and the games played. The -1 stands for a
        // number that is not known: English shows "-" for it and Japanese "記録なし".
        Java_jp_velrune_dralkin_AppActivity_nativeShowLeaderboards(12, 30, -1);
    });
    host.setAction("showAstrskWallMediation", [](const HostCall&) {
        Java_jp_velrune_dralkin_AppActivity_nativeRecommendedAppsMissing();
    });
    host.setAction("showAidExitAd",
                   [](const HostCall&) { Java_jp_velrune_dralkin_AppActivity_nativeAskExit(); });
}

// The flag and the host's actions are set before the title starts, and one step lets its entry
// actions run, so a test begins on a title that has settled.
TitleScene* startDesktopTitle(SceneStage& s) {
    GameData::getInstance()->signInTried = true;
    answerLikeTheDesktop(s.host);
    TitleScene* title = startTitle(s);
    s.h.step();
    return title;
}

// Searches the title's nodes, unlike getDialog(). While a dialog is closing the two can differ:
// getDialog() is already null and the node may still be there.
std::vector<Dialog*> dialogsOf(TitleScene* title) {
    return fw::Harness::findAll<Dialog>(title);
}

// One way of making the host ask for a dialog, with what the dialog must then show. The button
// field has three meanings, so null and the empty string must be kept apart.
struct DesktopDialogCase {
    const char* name;
    const char* language;
    const char* button;  // tapped on the title; empty: the back key; null: a host's message
    // 4 for the dialogs that just tell something, 2 for the question with Yes and No.
    int kind;
    const char* heading;  // null: none
    // The whole text with its line breaks; it is compared exactly.
    const char* text;
};

// The Japanese rows that tap a button name it by its Japanese caption, since the button is found
// by the text on screen. The figures in the leaderboards rows are those given by
// answerLikeTheDesktop.
const DesktopDialogCase kDesktopDialogs[] = {
    {"LeaderboardsEnglish", "en", "Leaderboards", 4, "Leaderboards",
     "Level cleared: 12\nStars: 30\nGames played: -"},
    {"LeaderboardsJapanese", "ja", "ランキング", 4, "ランキング",
     "クリアしたレベル: 12\nスターの数: 30\n対局数: 記録なし"},
    {"MoreAppsEnglish", "en", "More Apps", 4, nullptr,
     "There are no recommended apps\nto show here."},
    {"MoreAppsJapanese", "ja", "おすすめアプリ", 4, nullptr,
     "ここでは表示できる\nおすすめアプリがありません。"},
    {"QuitEnglish", "en", "", 2, nullptr, "Quit the game?"},
    {"QuitJapanese", "ja", "", 2, nullptr, "ゲームを終了しますか？"},
    {"HostMessage", "en", nullptr, 4, "Shared", "The result text is on the clipboard."},
};

// The numbers are the lengths of the two texts and must change along with them. The result tells
// whether a screen took the message: true on the title, false once the title has gone.
bool showHostMessage() {
    const HostString title{"Shared", 6}, text{"The result text is on the clipboard.", 36};
    return Java_jp_velrune_dralkin_AppActivity_nativeShowMessage(&title, &text);
}

// GoogleTest finds this by its name and prints the case with it; without it a failing case would
// be shown as the raw bytes of the struct.
void PrintTo(const DesktopDialogCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopDialog : public testing::TestWithParam<DesktopDialogCase> {};

INSTANTIATE_TEST_SUITE_P(Title, DesktopDialog, testing::ValuesIn(kDesktopDialogs),
                         [](const auto& info) { return info.param.name; });

TEST_P(DesktopDialog, TheHostsAnswerOpensTheGamesOwnDialogOnceWithItsText) {
    const DesktopDialogCase& c = GetParam();
    SceneStage s({640, 1136}, c.language);
    TitleScene* title = startDesktopTitle(s);
    // Null is tested before the first character is read, since the host's message has no button to
    // look at. The other cases go through the title and the host's action, which calls back into
    // the game.
    auto open = [&] {
        if (!c.button)
            EXPECT_TRUE(showHostMessage());
        else if (*c.button)
            s.h.tapNode(buttonWith(title, c.button));
        else
            s.h.pressBack();
    };
    open();
    // Time for the dialog to open fully; the opacity of 255 checked further down depends on it.
    s.h.advance(0.25f);
    std::vector<Dialog*> dialogs = dialogsOf(title);
    ASSERT_EQ(dialogs.size(), 1u);
    // The one dialog in the tree must be the one the title knows of, otherwise the title could not
    // close it or hold back a second.
    EXPECT_EQ(title->getDialog(), dialogs[0]);
    EXPECT_EQ(dialogs[0]->getKind(), c.kind);
    auto* words = dynamic_cast<fw::Label*>(dialogs[0]->getChildByTag(Dialog::LABEL_TAG));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), c.text);
    EXPECT_FLOAT_EQ(words->getFontSize(), 30 * s.u());
    // A heading stands over the text, larger, in ink, with room between them.
    auto* heading = dynamic_cast<fw::Label*>(dialogs[0]->getChildByTag(Dialog::HEADING_TAG));
    // Compares presence with presence, so a missing heading fails and so does one that should not
    // be there.
    ASSERT_EQ(heading != nullptr, c.heading != nullptr);
    if (heading) {
        EXPECT_EQ(heading->getString(), c.heading);
        EXPECT_GT(heading->getFontSize(), words->getFontSize());
        EXPECT_EQ(heading->getColor(), (fw::Rgb{36, 58, 36}));
        const fw::Rect over = fw::Harness::worldBounds(heading);
        const fw::Rect under = fw::Harness::worldBounds(words);
        // Scene heights grow upwards, so the gap is the heading's lower edge minus the text's
        // upper edge; at least 15 units have to remain.
        EXPECT_GE(over.minY() - under.maxY(), 15 * s.u()) << "no room under the heading";
        const fw::Rect box = fw::Harness::worldBounds(dialogs[0]->getChildByTag(Dialog::BOX_TAG));
        // The same kind of measure above: from the heading's top edge to the box's top edge.
        EXPECT_GE(box.maxY() - over.maxY(), 20 * s.u()) << "no room above the heading";
        // The rows of a list stand further apart than the font's own lines.
        fw::Label* plain = fw::Label::create(c.text, words->getFontFile(), words->getFontSize());
        // The plain label has the same text, font and size, so a difference in height comes from
        // the line spacing. The leaderboards text has two gaps, which together must add more than
        // 10 units. The host's message has a heading but a single line, so it is left out.
        if (std::string(c.text).find('\n') != std::string::npos) {
            EXPECT_GT(words->getContentSize().height, plain->getContentSize().height + 10 * s.u());
        }
    }
    EXPECT_EQ(dialogs[0]->getOpacity(), 255);

    // Asked again while it is open, the title keeps its one dialog.
    Java_jp_velrune_dralkin_AppActivity_nativeShowLeaderboards(1, 2, 3);
    Java_jp_velrune_dralkin_AppActivity_nativeAskExit();
    Java_jp_velrune_dralkin_AppActivity_nativeRecommendedAppsMissing();
    showHostMessage();
    EXPECT_EQ(dialogsOf(title).size(), 1u);
    // Asking for the exit while another dialog is open must not count as a "yes" either: the app
    // goes on.
    EXPECT_FALSE(fw::Director::getInstance()->hasEnded());
}

// A tap anywhere, OK or the back key closes the leaderboards, and none of them reaches the
// title behind: no scene change, no exit offer.
struct CloseCase {
    const char* name;
    // Gets the open dialog as well, for a case that taps one of its buttons; the others work
    // through the stage alone.
    std::function<void(SceneStage&, Dialog*)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaderboardsClose : public testing::TestWithParam<CloseCase> {};

INSTANTIATE_TEST_SUITE_P(
    Title, LeaderboardsClose,
    testing::Values(
        CloseCase{"TapOnPlayBehind",
                  [](SceneStage& s, Dialog*) {
                      // Aims at the place where Play stands behind the dialog. The dialog has to
                      // take the tap and close, and the level select must not open.
                      s.h.tap(fw::Harness::centreOf(buttonWith(s.front<TitleScene>(), "Play")));
                  }},
        CloseCase{"Ok", [](SceneStage& s, Dialog* d) { s.h.tapNode(d->getButton(0)); }},
        CloseCase{"Escape", [](SceneStage& s, Dialog*) { s.h.pressBack(); }},
        CloseCase{"Return", [](SceneStage& s, Dialog*) { s.h.keyReleased(fw::KeyCode::Enter); }}),
    [](const auto& info) { return info.param.name; });

TEST_P(LeaderboardsClose, ClosesTheDialogAndReachesNothingBehind) {
    SceneStage s;
    TitleScene* title = startDesktopTitle(s);
    s.h.tapNode(buttonWith(title, "Leaderboards"));
    s.h.advance(0.25f);
    Dialog* dialog = title->getDialog();
    ASSERT_NE(dialog, nullptr);
    // Opening the leaderboards made host calls of its own; they are dropped so that the later
    // check for no calls speaks of the closing alone.
    s.host.clear();
    GetParam().close(s, dialog);
    // The title lets go of the dialog as soon as it is told to close, while the node is given 0.3
    // s to disappear from the tree.
    EXPECT_EQ(title->getDialog(), nullptr) << "closing at once";
    s.h.advance(0.3f);
    EXPECT_TRUE(dialogsOf(title).empty());
    EXPECT_EQ(s.front<TitleScene>(), title);
    EXPECT_EQ(dynamic_cast<fw::FadeTransition*>(s.h.runningScene()), nullptr);
    // Had the back key reached the title, showAidExitAd would be recorded here; a tap passed on to
    // Play would show up as a fade above.
    EXPECT_TRUE(s.host.calls().empty()) << testing::PrintToString(s.host.names());

    // The title's own buttons work again.
    s.h.tapNode(buttonWith(title, "Leaderboards"));
    // A dialog that went away but kept taking the input would pass the checks so far and fail
    // here.
    EXPECT_NE(title->getDialog(), nullptr);
}

struct QuitCase {
    const char* name;
    std::function<void(SceneStage&, Dialog*)> answer;
    // Whether the answer ends the app; the test then checks either the saved progress or the title
    // that stays.
    bool ends;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class QuitQuestion : public testing::TestWithParam<QuitCase> {};

// Button 0 is Yes and button 1 is No, and Return means Yes. Unlike the leaderboards, this question
// must not close on a tap beside it, here near a corner at {20, 20}.
INSTANTIATE_TEST_SUITE_P(
    Title, QuitQuestion,
    testing::Values(
        QuitCase{"EscapeIsNo", [](SceneStage& s, Dialog*) { s.h.pressBack(); }, false},
        QuitCase{"No", [](SceneStage& s, Dialog* d) { s.h.tapNode(d->getButton(1)); }, false},
        QuitCase{"TapOutsideIsNothing", [](SceneStage& s, Dialog*) { s.h.tap({20, 20}); }, false},
        QuitCase{"ReturnIsYes",
                 [](SceneStage& s, Dialog*) { s.h.keyReleased(fw::KeyCode::Enter); }, true},
        QuitCase{"Yes", [](SceneStage& s, Dialog* d) { s.h.tapNode(d->getButton(0)); }, true}),
    [](const auto& info) { return info.param.name; });

TEST_P(QuitQuestion, YesEndsTheAppWithTheProgressSavedNoStaysOnTheTitle) {
    const QuitCase& c = GetParam();
    SceneStage s;
    TitleScene* title = startDesktopTitle(s);
    // Changed after the title has started, so at this point the 23 is in memory only and the way
    // out has to save it.
    GameData::getInstance()->highestLevel = 23;
    s.h.pressBack();
    s.h.advance(0.25f);
    Dialog* dialog = title->getDialog();
    ASSERT_NE(dialog, nullptr);
    // The No case taps button 1, so the kind is made sure of before the answer is given.
    ASSERT_EQ(dialog->getKind(), 2);
    s.host.clear();
    c.answer(s, dialog);
    // The end is looked for one step after the answer, and so is its absence in the cases that
    // stay.
    s.h.step();
    EXPECT_EQ(fw::Director::getInstance()->hasEnded(), c.ends);
    EXPECT_TRUE(s.host.callsTo("showAidExitAd").empty()) << "the key stopped at the dialog";
    if (c.ends) {
        // Throws away the copy in memory, so the 23 read below can only come from what was saved.
        GameData::destroyInstance();
        GameData::getInstance()->load();
        EXPECT_EQ(GameData::getInstance()->highestLevel, 23) << "saved before the end";
        return;
    }
    // "No" closes the question; a tap outside leaves it open.
    s.h.advance(0.3f);
    // Tied to the case's name: renaming that case means changing this line as well.
    const bool closed = std::string(c.name) != "TapOutsideIsNothing";
    EXPECT_EQ(dialogsOf(title).size(), closed ? 0u : 1u);
    if (!closed) return;
    // Asked again, the question comes back.
    s.h.pressBack();
    // The record was cleared before the answer, so exactly one call is this press; the press that
    // closed the question left none.
    EXPECT_EQ(s.host.callsTo("showAidExitAd").size(), 1u);
    EXPECT_NE(title->getDialog(), nullptr);
}

// What the title's dialogs look like: the whole window dims as under the result (a wide
// window's bars too), and nothing of a title button shows beside the box; closed, the title
// is as it was.
struct DimCase {
    const char* name;
    // The whole window, bars included, and so not always the frame the title is laid out in.
    fw::Size drawable;
    const char* button;  // tapped on the title; empty: the back key
};

void PrintTo(const DimCase& c, std::ostream* os) {
    *os << c.name;
}

// 640x1136 (H/W 1.775) and 640x960 (1.5) lie within the limits the test sets, 1.5 and about 1.778.
// 1920x1080 is far wider than high, so its frame gets bars at the sides.
const DimCase kDimCases[] = {
    {"LeaderboardsTall", {640, 1136}, "Leaderboards"},
    {"MoreAppsTall", {640, 1136}, "More Apps"},
    {"QuitTall", {640, 1136}, ""},
    {"LeaderboardsSquare", {640, 960}, "Leaderboards"},
    {"QuitSquare", {640, 960}, ""},
    {"LeaderboardsWide", {1920, 1080}, "Leaderboards"},
    {"QuitWide", {1920, 1080}, ""},
};

class TitleDialogLook : public testing::TestWithParam<DimCase> {};

INSTANTIATE_TEST_SUITE_P(Title, TitleDialogLook, testing::ValuesIn(kDimCases),
                         [](const auto& info) { return info.param.name; });

TEST_P(TitleDialogLook, DimsTheWholeWindowAndNoButtonShowsBesideTheBox) {
    const DimCase& c = GetParam();
    // Black at alpha 192 leaves 63/255 of each channel: 9, 173 and 113 become about 2, 43 and 28,
    // which is kShaded.
    constexpr fw::Rgb kBackground{9, 173, 113};
    // The background under the house shade (0, 0, 0, 192).
    constexpr fw::Rgb kShaded{2, 43, 28};
    // Room for rounding in the blending, yet far less than the distance between the plain and the
    // dimmed background.
    constexpr int kTolerance = 3;
    auto near = [](fw::Rgba p, fw::Rgb q) {
        return std::abs(p.r - q.r) <= kTolerance && std::abs(p.g - q.g) <= kTolerance &&
               std::abs(p.b - q.b) <= kTolerance;
    };
    SceneStage s(c.drawable);
    fw::View* view = fw::Director::getInstance()->getView();
    // As the hosts start the game: letterboxed beyond the shapes the screens are laid out for.
    view->setAspectLimits(1.5f, 16.0f / 9);
    // The bars get the title's background colour, so the same two colours serve for checking the
    // frame and the bars, before and under the shade.
    view->setBarColor(kBackground);
    const fw::Rect frame{{view->getViewport().minX(), view->getViewport().minY()},
                         view->getFrameSize()};
    const bool bars = frame.minX() > 0;
    TitleScene* title = startDesktopTitle(s);
    // Collected before a dialog opens: the leaderboards dialog has a heading with the same text as
    // its button, and a search by caption could then find the heading.
    std::vector<fw::MenuItem*> buttons = {buttonWith(title, "Play"),
                                          buttonWith(title, "Leaderboards"),
                                          buttonWith(title, "More Apps")};
    for (fw::MenuItem* b : buttons) ASSERT_NE(b, nullptr);
    // A point of the drawable (bars included) by scene coordinates of the frame.
    const float below = c.drawable.height - view->getViewport().maxY();
    auto at = [&](fw::Vec2 p) {
        return s.h.pixel(static_cast<int>(frame.minX() + p.x), static_cast<int>(below + p.y));
    };
    const fw::Vec2 corner{4, frame.size.height - 4};
    // Makes sure that the corner shows the bare background at first, so the darker colour found
    // later is the dialog's doing.
    ASSERT_TRUE(near(at(corner), kBackground));
    if (bars) {
        ASSERT_TRUE(near(s.h.pixel(4, 4), kBackground));
    }

    if (*c.button)
        s.h.tapNode(buttonWith(title, c.button));
    else
        s.h.pressBack();
    // The shade has to be at its full strength before pixels are read; halfway through the opening
    // they would match neither colour.
    s.h.advance(0.25f);
    Dialog* dialog = title->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(near(at(corner), kShaded)) << "the title is not dimmed";
    if (bars) {
        EXPECT_TRUE(near(s.h.pixel(4, 4), kShaded)) << "the bars are not dimmed";
        // The opposite corner of the window, in the right bar, so shading the left bar alone is
        // not enough.
        EXPECT_TRUE(near(s.h.pixel(static_cast<int>(c.drawable.width) - 4,
                                   static_cast<int>(c.drawable.height) - 4),
                         kShaded));
    }
    // Every pixel of the buttons' places outside the box is the dimmed background.
    const fw::Rect box = fw::Harness::worldBounds(dialog->getChildByTag(Dialog::BOX_TAG));
    // The first counts pixels that are not dimmed background; the second is there for the message,
    // to show how many were compared.
    int showing = 0, looked = 0;
    for (fw::MenuItem* b : buttons) {
        const fw::Rect place = fw::Harness::worldBounds(b);
        // Samples every other pixel in both directions and keeps 1 off the edges, where the button
        // blends into the background. A button of 338 by 80 pixels gives 168 by 39 points, 6552 in
        // all, less those under the box.
        for (float y = place.minY() + 1; y < place.maxY() - 1; y += 2)
            for (float x = place.minX() + 1; x < place.maxX() - 1; x += 2) {
                if (box.containsPoint({x, y})) continue;
                ++looked;
                showing += !near(at({x, y}), kShaded);
            }
    }
    EXPECT_EQ(showing, 0) << "of " << looked << " pixels of the buttons beside the box";

    // Closed, the title and the bars are as they were and the buttons back.
    if (*c.button)
        s.h.keyReleased(fw::KeyCode::Enter);
    else
        s.h.pressBack();
    // Return closes the messages, but it would answer the quit question with Yes, so the quit
    // cases were closed with the back key.
    s.h.advance(0.4f);
    ASSERT_EQ(title->getDialog(), nullptr);
    EXPECT_TRUE(near(at(corner), kBackground));
    if (bars) {
        EXPECT_TRUE(near(s.h.pixel(4, 4), kBackground));
    }
    for (fw::MenuItem* b : buttons) {
        const fw::Rect place = fw::Harness::worldBounds(b);
        // 20 pixels in from the left edge at half height: on the white face, beside the caption in
        // the middle.
        EXPECT_TRUE(near(at({place.minX() + 20, place.center().y}), {255, 255, 255}));
    }
}

TEST(Title, GoneItLeavesTheHostsRequestsToTheNextScreen) {
    SceneStage s;
    // Kept alive, as a title fading out is: leaving the screen is what counts.
    fw::RefPtr<TitleScene> title(startDesktopTitle(s));
    s.show(LevelSelectScene::createScene());
    s.h.advance(0.4f);
    // False tells the host that no screen took the request. The title object still exists here, so
    // it must have given up its place on leaving the screen and not on being destroyed.
    EXPECT_FALSE(Java_jp_velrune_dralkin_AppActivity_nativeAskExit());
    EXPECT_FALSE(Java_jp_velrune_dralkin_AppActivity_nativeShowLeaderboards(1, 1, 1));
    EXPECT_FALSE(showHostMessage());
}

// The icon rows, the interstitial placement and which icons show, on one entry.
struct IconCheck {
    SceneStage& s;
    AdPlacements config;

    // Reads the placements from the stage's assets, so the calls are compared with the
    // configuration and not with keys repeated in the tests. The stage must outlive this object.
    explicit IconCheck(SceneStage& stage) : s(stage) { EXPECT_TRUE(config.load()); }

    // Both the key and the spot id have to match, so a key paired with the other placement's spot
    // does not count.
    bool isIcon(const HostCall& loader, size_t i) const {
        return textArg(loader, 0) == config.icons[i].apiKey &&
               textArg(loader, 1) == config.icons[i].spotId;
    }
    // Five views of a row at the given height, at x = 0, 125u ... 500u.
    void expectRow(const char* row, float y) const {
        std::vector<HostCall> views = callsOn(s.host, row, "createNADIconView");
        // An ASSERT in a helper leaves the helper and not the test; it keeps the loop from reading
        // views that are not there.
        ASSERT_EQ(views.size(), 5u) << row;
        for (size_t i = 0; i < 5; ++i) {
            // The host takes whole numbers, so the expected places are rounded as well.
            EXPECT_EQ(intArg(views[i], 0), std::lround(125 * static_cast<float>(i) * s.u()));
            EXPECT_EQ(intArg(views[i], 1), std::lround(y));
            EXPECT_EQ(textArg(views[i], 2), "") << "no spot id of its own";
        }
    }
    void expectInterstitialPlacement() const {
        std::vector<HostCall> made = s.host.callsTo("createNADInterstitial");
        ASSERT_EQ(made.size(), 1u);
        bool known = false;
        // Which of the configured interstitials is taken is left open; key and spot id must belong
        // to the same one.
        for (const AdPlacement& p : config.interstitials)
            known = known || (textArg(made[0], 0) == p.apiKey && textArg(made[0], 1) == p.spotId);
        EXPECT_TRUE(known);
    }
};

TEST(Title, InEnglishTheAstrskIconIsTheProviderShownOnTallScreensOnly) {
    for (fw::Size frame : {fw::Size{640, 1136}, fw::Size{640, 960}}) {
        SceneStage s(frame);
        GameData::getInstance()->signInTried = true;
        startTitle(s);
        IconCheck check(s);
        // Of the two frames, 640x1136 (1.775) counts as tall and 640x960 (1.5) does not.
        bool tall = frame.height / frame.width > 1.59f;
        EXPECT_TRUE(callsOn(s.host, kTopRow, "createNADIconLoader").empty());
        std::vector<HostCall> middle = callsOn(s.host, kMiddleRow, "createNADIconLoader");
        ASSERT_EQ(middle.size(), 1u);
        // Either of the two icon placements will do, since the top row has taken none that it
        // would have to differ from.
        EXPECT_TRUE(check.isIcon(middle[0], 0) || check.isIcon(middle[0], 1));
        // For 640x1136 this is 568 - 300 = 268.
        check.expectRow(kMiddleRow, frame.height / 2 - 300 * s.u());
        check.expectInterstitialPlacement();
        EXPECT_EQ(s.host.callsTo("showAstrskIcon").size(), tall ? 1u : 0u);
        EXPECT_EQ(callsOn(s.host, kTopRow, "showNADIconView").size(), tall ? 1u : 0u);
        EXPECT_TRUE(s.host.callsTo("hideAstrskIcon").empty());

        // A later title only shows again.
        s.host.clear();
        s.show(TitleScene::createScene());
        s.h.step();
        // Loaders, views and the interstitial are set up by the first title of a run. A second
        // setup would leave doubled views, so a later title has to do with showing them.
        EXPECT_TRUE(s.host.callsTo("createNADIconLoader").empty());
        EXPECT_TRUE(s.host.callsTo("createNADIconView").empty());
        EXPECT_TRUE(s.host.callsTo("createNADInterstitial").empty());
        EXPECT_EQ(s.host.callsTo("showAstrskIcon").size(), tall ? 1u : 0u);
    }
}

TEST(Title, InJapaneseEitherProviderCanBeChosenAndTheRowsTakeDifferentPlacements) {
    int nendRuns = 0, astrskRuns = 0;
    // The provider is drawn at random, so a range of fixed seeds is tried: the runs repeat
    // exactly, and both outcomes turn up among them.
    for (long seed = 1; seed <= 30; ++seed) {
        SceneStage s({640, 1136}, "ja");
        GameData::getInstance()->signInTried = true;
        // Seeded right before the title starts, so its draws begin at a known point.
        srand48(seed);
        startTitle(s);
        IconCheck check(s);
        std::vector<HostCall> top = callsOn(s.host, kTopRow, "createNADIconLoader");
        std::vector<HostCall> middle = callsOn(s.host, kMiddleRow, "createNADIconLoader");
        ASSERT_EQ(middle.size(), 1u);
        check.expectInterstitialPlacement();
        check.expectRow(kMiddleRow, 1136.0f / 2 - 300);
        // No loader on the top row means that the Astrsk icon was chosen for that place; the
        // checks for the nend row do not apply then.
        if (top.empty()) {
            ++astrskRuns;
            EXPECT_EQ(s.host.callsTo("showAstrskIcon").size(), 1u);
            continue;
        }
        ++nendRuns;
        // One placement each, never the same for both rows.
        bool topFirst = check.isIcon(top[0], 0);
        EXPECT_TRUE(topFirst || check.isIcon(top[0], 1));
        // If the top row has placement 0, the middle row must have 1, and the other way round.
        EXPECT_TRUE(check.isIcon(middle[0], topFirst ? 1 : 0));
        check.expectRow(kTopRow, 1136 - 10);
        EXPECT_EQ(callsOn(s.host, kTopRow, "load").size(), 1u);
        EXPECT_TRUE(s.host.callsTo("showAstrskIcon").empty());
        EXPECT_EQ(s.host.callsTo("hideAstrskIcon").size(), 1u);
        EXPECT_EQ(callsOn(s.host, kTopRow, "showNADIconView").size(), 1u) << "H/W is above 1.7";
        EXPECT_EQ(callsOn(s.host, kMiddleRow, "hideNADIconView").size(), 1u);
    }
    // Without these two checks the loop would also pass if one provider were never chosen and its
    // branch never ran.
    EXPECT_GT(nendRuns, 0);
    EXPECT_GT(astrskRuns, 0);
}

TEST(Title, TheTopRowStaysHiddenOnScreensOf1point7OrLess) {
    // H/W 1.65: the nend rows are set up, but the top one is not shown.
    for (long seed = 1; seed <= 30; ++seed) {
        SceneStage s({600, 990}, "ja");
        GameData::getInstance()->signInTried = true;
        srand48(seed);
        startTitle(s);
        // The Astrsk icon was chosen with this seed, which says nothing about the nend row; the
        // next seed is tried until one sets the row up.
        if (callsOn(s.host, kTopRow, "createNADIconLoader").empty()) continue;
        EXPECT_TRUE(callsOn(s.host, kTopRow, "showNADIconView").empty());
        EXPECT_EQ(s.host.callsTo("hideAstrskIcon").size(), 1u);
        return;
    }
    FAIL() << "no seed chose the nend rows";
}

TEST(Title, WithoutItsPlacementsTheIconNetworkIsLeftUnsetAndTheTitleWorks) {
    SceneStage s;
    // A key one character short.
    s.writeAsset(AdPlacements::kFile,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                 "<key>icon</key><array>"
                 "<dict><key>api_key</key><string>6ccf771c6e2d7b1d71c3d16c29142b193107ccd</string>"
                 "<key>spot_id</key><string>237109</string></dict>"
                 "<dict><key>api_key</key><string>bc49481aea0026b703e7e6a0f24f3dc7a5cdadb2</string>"
                 "<key>spot_id</key><string>100665</string></dict></array>"
                 "<key>interstitial</key><array></array></dict></plist>");
    // Counts the error messages logged under "ads"; other tags and lower priorities are ignored.
    std::vector<std::string> errors;
    fw::setLogHandler([&](fw::LogPriority priority, const std::string& tag, const std::string&) {
        if (priority == fw::LogPriority::Error && tag == "ads") errors.push_back(tag);
    });
    GameData::getInstance()->signInTried = true;
    TitleScene* title = startTitle(s);
    // The handler refers to the local list, so it is taken out before the first ASSERT that could
    // leave the test early.
    fw::setLogHandler({});
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(s.host.callsTo("createNADIconLoader").empty());
    EXPECT_TRUE(s.host.callsTo("createNADIconView").empty());
    EXPECT_TRUE(s.host.callsTo("createNADInterstitial").empty());
    // The Astrsk icon does not need the placements, so it is still shown when the icon network
    // stays unset.
    EXPECT_EQ(s.host.callsTo("showAstrskIcon").size(), 1u);
    EXPECT_NE(fw::Harness::findLabel(title, "Play"), nullptr);
}

TEST(Title, HidingTheIconsHidesBothRowsAndTheAstrskIcon) {
    SceneStage s;
    // Called without a title having been started: hiding does not need one. The list below is the
    // complete record, so order and number of the calls are checked too.
    TitleScene::hideIcon();
    std::vector<std::string> hidden;
    for (const HostCall& c : s.host.calls()) hidden.push_back(c.classPath + " " + c.name);
    EXPECT_EQ(hidden, (std::vector<std::string>{std::string(kTopRow) + " hideNADIconView",
                                                std::string(kMiddleRow) + " hideNADIconView",
                                                "jp/velrune/dralkin/AppActivity hideAstrskIcon"}));
}

TEST(AdPlacements, TheBuiltConfigurationHoldsFourWellFormedPlacements) {
    SceneStage s;
    AdPlacements config;
    ASSERT_TRUE(config.load());
    // A set keeps equal keys once, so a size of four also shows that no two placements share a
    // key.
    std::set<std::string> keys;
    for (const AdPlacement& p : config.icons) keys.insert(p.apiKey);
    for (const AdPlacement& p : config.interstitials) keys.insert(p.apiKey);
    EXPECT_EQ(keys.size(), 4u);
    for (const std::string& key : keys) EXPECT_TRUE(AdPlacements::isApiKey(key)) << key;
}

TEST(AdPlacements, KeysAndSpotIdsAreChecked) {
    // 40 hexadecimal digits in either case are accepted. The next three are one digit short, one
    // too long, and of the right length but ending in "g".
    EXPECT_TRUE(AdPlacements::isApiKey("0123456789abcdefABCDEF0123456789abcdef01"));
    EXPECT_FALSE(AdPlacements::isApiKey("0123456789abcdefABCDEF0123456789abcdef0"));
    EXPECT_FALSE(AdPlacements::isApiKey("0123456789abcdefABCDEF0123456789abcdef012"));
    EXPECT_FALSE(AdPlacements::isApiKey("0123456789abcdefABCDEF0123456789abcdef0g"));
    // One or more digits and nothing else: the empty string, a space inside and a sign are
    // refused.
    EXPECT_TRUE(AdPlacements::isSpotId("237109"));
    EXPECT_FALSE(AdPlacements::isSpotId(""));
    EXPECT_FALSE(AdPlacements::isSpotId("23 7109"));
    EXPECT_FALSE(AdPlacements::isSpotId("-1"));
}

}  // namespace
