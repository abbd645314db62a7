// The message dialog: its box by kind and text, a text too wide or too tall for it, the
// buttons' places, touches swallowed, the back key pressing the cancelling button once,
// Return the first one, closing, and the message over the result dialog where the host has
// no recommended apps.

#include <functional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "fw/fw.h"
#include "platform/NativeCallbacks.h"
#include "scenes/Dialog.h"
#include "scenes/ResultDialog.h"

namespace {

// The listeners and callbacks capture this, so a stage must stay where it was built and outlive
// the input sent to its scene. Its callback only records the code and never closes the dialog.
// Whatever limits a dialog to one answer must therefore come from the dialog itself.
struct DialogStage {
    std::vector<int> answers;
    std::vector<std::string> behind;  // what reached the scene behind the dialog
    Dialog* dialog = nullptr;
    fw::Scene* scene = nullptr;

    // A scene with a full-window button and a back-key listener behind the dialog.
    DialogStage(fw::Harness& h, const std::string& text, int kind, bool withCallback = true) {
        scene = fw::Scene::create();
        fw::Size window = h.frameSize();
        fw::MenuItem* under = fw::MenuItem::create(
            fw::ColorLayer::create({0, 0, 0, 255}, window),
            [this](fw::MenuItem*) { behind.push_back("tap"); });
        scene->addChild(fw::Menu::create({under}));
        fw::KeyListener* keys = fw::KeyListener::create();
        // Every key except Enter is recorded as "back", so a press of another key would show up
        // under that name too.
        keys->onKeyReleased = [this](fw::KeyCode key, fw::Event*) {
            behind.push_back(key == fw::KeyCode::Enter ? "return" : "back");
        };
        scene->getEventDispatcher()->addListener(keys, scene);
        Dialog::Callback callback;
        // Without this assignment the dialog gets an empty std::function, which throws if it is
        // called.
        if (withCallback) callback = [this](int code) { answers.push_back(code); };
        dialog = Dialog::create(text, kind, callback, 30);
        dialog->fadeIn(0.2f);
        scene->addChild(dialog, Dialog::Z_ORDER, Dialog::TAG);
        h.runScene(scene);
        // 0.25 s outlasts the 0.2 s fade-in, so each test starts with a fully opaque dialog.
        h.advance(0.25f);
    }
    fw::Size box() const { return dialog->getChildByTag(Dialog::BOX_TAG)->getContentSize(); }
    fw::Node* label() const { return dialog->getChildByTag(Dialog::LABEL_TAG); }
};

class Dialogs : public GameStage {};

TEST_F(Dialogs, BoxesGrowWithTheTextAndNeverShrinkBelowTheirKindsMinimum) {
    // The extras are the margins added to the text's size before the minimum applies: at kind 0 a
    // text 200 wide gives 240, raised to 320, and one 500 wide gives 540. labelY counts fifths of
    // the box height above the middle, so a box 240 high with labelY 1 has its text at 48, leaving
    // the lower part to the buttons.
    struct Case {
        const char* text;
        int kind;
        float minWidth, minHeight, extraWidth, extraHeight, labelY;
    };
    const Case cases[] = {
        {"Pass", 0, 320, 120, 40, 40, 0},
        {"A message much wider than the smallest box can hold", 0, 320, 120, 40, 40, 0},
        {"Tap", 1, 320, 120, 40, 40, 0},
        {"Quit?", 2, 480, 240, 40, 120, 1},
        {"A question much wider than the smallest box of two buttons", 2, 480, 240, 40, 120, 1},
        {"Two\nlines", 3, 480, 240, 40, 120, 1},
        {"Level cleared: 12\nStars: 30\nGames played: 43", 4, 480, 240, 40, 120, 1},
    };
    for (const Case& c : cases) {
        DialogStage stage(h, c.text, c.kind);
        fw::Size text = stage.label()->getContentSize();
        EXPECT_FLOAT_EQ(stage.box().width, std::max(text.width + c.extraWidth, c.minWidth)) << c.text;
        EXPECT_FLOAT_EQ(stage.box().height, std::max(text.height + c.extraHeight, c.minHeight))
            << c.text;
        EXPECT_FLOAT_EQ(stage.label()->getPositionY(), c.labelY * stage.box().height / 5) << c.text;
        EXPECT_EQ(stage.dialog->getPosition(), fw::Vec2(320, 568));
    }
    // The loop would also hold if every text fitted the minimum. This makes sure that the long
    // text really widens its box.
    DialogStage wide(h, cases[1].text, 0);
    EXPECT_GT(wide.box().width, 320);
}

// The text without its line breaks and spaces: what a reader gets, however it is broken.
std::string words(std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == ' '; });
    return text;
}

// A host's message (a share's, with a file path) can be wider and taller than the window's
// box: the lines break after a space or slash, a line that cannot be broken is set smaller,
// and the box keeps every line inside it, 10u clear of its top edge and of the button, and
// stays inside the window.
TEST_F(Dialogs, AWideOrTallTextBreaksOrShrinksToStayInsideItsBoxAndTheWindow) {
    struct Case {
        const char* text;
        bool shrinks;  // no place to break the widest line
    };
    const Case cases[] = {
        {"Share the result\nThe result text is on the clipboard.\nThe picture was saved as:\n"
         "/home/someone-with-a-long-name/Pictures/reversi-20240305-060708.jpg",
         false},
        {"The clipboard cannot be used. The result text:\nI beat Level 12 at Reversi, 40 to 24! "
         "Can you beat it too?\nThe picture was saved as:\n"
         "/tmp/reversi/reversi-20240305-060708.jpg",
         false},
        {"結果をシェア\nクリップボードが使えません。結果の文章:\nレベル12に40対24で勝ちました！"
         "あなたも挑戦してみませんか？",
         true},
        {"Line\nafter\nline\nafter\nline\nafter\nline\nafter\nline", false},
    };
    const float window = h.frameSize().width;
    for (const Case& c : cases) {
        DialogStage stage(h, c.text, 4);
        auto* label = dynamic_cast<fw::Label*>(stage.label());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(words(label->getString()), words(c.text)) << "nothing lost or added";
        EXPECT_EQ(label->getFontSize() < 30, c.shrinks) << c.text;
        fw::Rect text = fw::Harness::worldBounds(label);
        fw::Rect box = fw::Harness::worldBounds(stage.dialog->getChildByTag(Dialog::BOX_TAG));
        fw::Rect ok = fw::Harness::worldBounds(stage.dialog->getButton(0));
        EXPECT_GE(box.minX(), 0) << c.text;
        EXPECT_LE(box.maxX(), window) << c.text;
        EXPECT_GE(text.minX(), box.minX() + 20) << c.text;
        EXPECT_LE(text.maxX(), box.maxX() - 20) << c.text;
        EXPECT_LE(text.maxY(), box.maxY() - 10 + 0.01f) << c.text;
        EXPECT_GE(text.minY(), ok.maxY() + 10 - 0.01f) << c.text;
        EXPECT_GE(ok.minY(), box.minY()) << c.text;
    }
}

TEST_F(Dialogs, YesAndNoSitLeftAndRightAQuarterDownAndBackAnswersNoOnce) {
    DialogStage stage(h, "Quit?", 2);
    fw::MenuItem* yes = stage.dialog->getButton(0);
    fw::MenuItem* no = stage.dialog->getButton(1);
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    // Button places are measured from the middle of the box, so down is negative: a box 240 high
    // has its buttons at -60.
    const float quarter = -stage.box().height / 4;
    EXPECT_EQ(yes->getPosition(), fw::Vec2(-100, quarter));
    EXPECT_EQ(no->getPosition(), fw::Vec2(100, quarter));
    EXPECT_NE(fw::Harness::findLabel(yes, english("yes")), nullptr);
    EXPECT_NE(fw::Harness::findLabel(no, english("no")), nullptr);

    // Back gives the code of the second button, 1. The dialog is still on the stage afterwards,
    // but it has used up its one key press, so the next two reach the listener behind.
    h.pressBack();
    EXPECT_EQ(stage.answers, (std::vector<int>{1}));
    EXPECT_TRUE(stage.behind.empty());  // the press stopped there
    h.pressBack();
    h.pressBack();
    EXPECT_EQ(stage.answers, (std::vector<int>{1}));
    EXPECT_EQ(stage.behind, (std::vector<std::string>{"back", "back"}));
    // Its buttons are switched off with the back key's press.
    h.tapNode(yes);
    EXPECT_EQ(stage.answers, (std::vector<int>{1}));
}

TEST_F(Dialogs, TheButtonsAnswerWithTheirCodesAndTouchesNeverReachBehind) {
    DialogStage stage(h, "Quit?", 2);
    // Unlike the back key, a tap does not switch the buttons off: both answer in turn as long as
    // nobody closes the dialog. The two taps beside the buttons add no answer, yet are still
    // swallowed.
    h.tapNode(stage.dialog->getButton(0));
    h.tapNode(stage.dialog->getButton(1));
    h.tap({10, 10});  // far outside the box
    h.tap({320, 568});
    EXPECT_EQ(stage.answers, (std::vector<int>{0, 1}));
    EXPECT_TRUE(stage.behind.empty());
}

TEST_F(Dialogs, OkIsPressedByTheBackKey) {
    DialogStage stage(h, "No", 3);
    EXPECT_EQ(stage.dialog->getButton(1), nullptr);
    EXPECT_EQ(stage.dialog->getButton(0)->getPosition(), fw::Vec2(0, -stage.box().height / 4));
    EXPECT_NE(fw::Harness::findLabel(stage.dialog, english("ok")), nullptr);
    // With a single button there is no code 1 to give, so back answers 0 here, where the yes and
    // no dialog answers 1.
    h.pressBack();
    EXPECT_EQ(stage.answers, (std::vector<int>{0}));
}

TEST_F(Dialogs, WithoutButtonsTheBackKeyPassesOnAndOnlyKindOneAnswersTouches) {
    DialogStage silent(h, "Pass", 0);
    // Even a dialog that answers nothing keeps the tap from the full-window button, so only the
    // key arrives behind.
    h.tap({320, 568});
    h.pressBack();
    EXPECT_TRUE(silent.answers.empty());
    EXPECT_EQ(silent.behind, (std::vector<std::string>{"back"}));

    DialogStage tap(h, "Tap", 1);
    h.tap({5, 5});
    // The answer comes when the finger lifts: the touch's beginning leaves the count at one, and
    // its end adds the second answer although the finger has moved far away.
    h.touchBegan({320, 568});
    EXPECT_EQ(tap.answers, (std::vector<int>{0}));
    h.touchEnded({400, 100});
    EXPECT_EQ(tap.answers, (std::vector<int>{0, 0}));
    EXPECT_TRUE(tap.behind.empty());

    DialogStage noCallback(h, "Tap", 1, false);  // an empty callback is never called
    h.tap({320, 568});
    EXPECT_TRUE(noCallback.behind.empty());
}

TEST_F(Dialogs, FadingOutSwitchesTheButtonsOffAtOnceAndRemovesTheDialog) {
    DialogStage stage(h, "Quit?", 2);
    EXPECT_EQ(stage.dialog->getOpacity(), 255);
    stage.dialog->fadeOut(0.2f);
    EXPECT_EQ(stage.dialog->getTag(), Dialog::CLOSING_TAG);
    h.tapNode(stage.dialog->getButton(0));
    h.pressBack();
    EXPECT_TRUE(stage.answers.empty());
    // Removal from the scene may drop the last reference, so this one keeps the dialog alive for
    // the getParent check below.
    fw::RefPtr<Dialog> kept(stage.dialog);
    h.step(6);  // 0.09 s: the buttons fade twice as fast
    // Compared in mid-fade, with the buttons nearly gone and the dialog about half way. After the
    // whole 0.2 s both would be at zero and the strict comparison would fail.
    EXPECT_LT(stage.dialog->getButton(0)->getOpacity(), stage.dialog->getOpacity());
    h.advance(0.2f);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(fw::Harness::findAll<Dialog>(stage.scene).size(), 0u);
}

TEST_F(Dialogs, FadingInStartsTransparent) {
    // Built by hand because DialogStage runs past the fade-in before it returns.
    Dialog* dialog = Dialog::create("Quit?", 2, nullptr, 30);
    fw::Scene* scene = fw::Scene::create();
    scene->addChild(dialog);
    dialog->fadeIn(0.2f);
    // fadeIn sets the opacity to zero in the call itself, so no frame can show the dialog opaque
    // first.
    EXPECT_EQ(dialog->getOpacity(), 0);
    EXPECT_EQ(dialog->getButton(0)->getOpacity(), 0);
    h.runScene(scene);
    h.advance(0.1f);  // with the first frame, 8 frames of 1/64 s: 0.125 of 0.2 s
    // 0.125 / 0.2 = 0.625 of the fade, an opacity of about 159.
    EXPECT_NEAR(dialog->getOpacity(), 255 * 0.625, 2);
    h.advance(0.15f);
    EXPECT_EQ(dialog->getOpacity(), 255);
    EXPECT_EQ(dialog->getButton(1)->getOpacity(), 255);
}

// Kind 4 closes the way a notice does: a tap anywhere, OK or the back key answers 0, once
// per press, and nothing reaches behind.
TEST_F(Dialogs, KindFourAnswersATapAnywhereOkOrBackOnce) {
    struct Case {
        const char* name;
        std::function<void(fw::Harness&, Dialog*)> press;
    };
    const Case cases[] = {
        {"tap outside the box", [](fw::Harness& h, Dialog*) { h.tap({10, 10}); }},
        {"tap on the text", [](fw::Harness& h, Dialog*) { h.tap({320, 600}); }},
        {"ok", [](fw::Harness& h, Dialog* d) { h.tapNode(d->getButton(0)); }},
        {"back", [](fw::Harness& h, Dialog*) { h.pressBack(); }},
        {"return", [](fw::Harness& h, Dialog*) { h.keyReleased(fw::KeyCode::Enter); }},
    };
    for (const Case& c : cases) {
        DialogStage stage(h, "Leaderboards", 4);
        ASSERT_NE(stage.dialog->getButton(0), nullptr);
        EXPECT_EQ(stage.dialog->getButton(1), nullptr);
        EXPECT_NE(fw::Harness::findLabel(stage.dialog, english("ok")), nullptr);
        c.press(h, stage.dialog);
        // A tap on OK is also a tap anywhere, so a single 0 shows that it is not answered twice.
        EXPECT_EQ(stage.answers, (std::vector<int>{0})) << c.name;
        EXPECT_TRUE(stage.behind.empty()) << c.name;
        // Closing switches the taps off with the button.
        stage.dialog->fadeOut(0.2f);
        h.tap({10, 10});
        EXPECT_EQ(stage.answers, (std::vector<int>{0})) << c.name;
    }
}

// Return presses the first button (yes, ok) once; without buttons it passes on.
TEST_F(Dialogs, ReturnPressesTheFirstButtonOnce) {
    // Both lists are the result of two presses. For kind 2 the first gives 0, where back would
    // give 1, and stops there; the second finds the key used up and goes on to the scene.
    const struct {
        int kind;
        std::vector<int> answers;
        std::vector<std::string> behind;
    } cases[] = {
        {0, {}, {"return", "return"}},
        {2, {0}, {"return"}},
        {3, {0}, {"return"}},
        {4, {0}, {"return"}},
    };
    for (const auto& c : cases) {
        DialogStage stage(h, "Quit?", c.kind);
        h.keyReleased(fw::KeyCode::Enter);
        h.keyReleased(fw::KeyCode::Enter);
        EXPECT_EQ(stage.answers, c.answers) << c.kind;
        EXPECT_EQ(stage.behind, c.behind) << c.kind;
    }
}

// Where the host has no recommended apps, the result's button says so in the message dialog
// over the result; closing it, even with the back key, does not start the next game.
TEST_F(Dialogs, TheResultsRecommendedAppsButtonShowsTheMessageWhereThereAreNone) {
    host.setAction("showAstrskWallMediation", [](const HostCall&) {
        Java_jp_velrune_dralkin_AppActivity_nativeRecommendedAppsMissing();
    });
    std::vector<int> choices;
    fw::Scene* scene = fw::Scene::create();
    ResultDialog* result =
        ResultDialog::create(0, 40, 24, 3, false, [&](int c) { choices.push_back(c); });
    scene->addChild(result, Dialog::Z_ORDER, Dialog::TAG);
    h.runScene(scene);
    h.step();

    fw::Label* recommend = fw::Harness::findLabel(result, english("today_recommend"));
    ASSERT_NE(recommend, nullptr);
    const fw::Rect heading =
        fw::Harness::worldBounds(fw::Harness::findLabel(result, english("win")));
    // The heading's letters: the pixels drawn in its red.
    auto headingPixels = [&] {
        int red = 0;
        for (int y = static_cast<int>(heading.minY()); y < static_cast<int>(heading.maxY()); ++y)
            for (int x = static_cast<int>(heading.minX()); x < static_cast<int>(heading.maxX());
                 ++x)
                red += h.pixel(x, y).r > 200 && h.pixel(x, y).g < 60 && h.pixel(x, y).b < 60;
        return red;
    };
    h.advance(0.25f);
    const int shown = headingPixels();
    EXPECT_GT(shown, 1000);
    h.tap(fw::Harness::centreOf(recommend));
    h.advance(0.25f);
    Dialog* message = result->getMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(fw::Harness::findAll<Dialog>(scene).size(), 1u);
    EXPECT_NE(fw::Harness::findLabel(message, english("no_recommend")), nullptr);
    // Over the result, below its heading, which stays in sight above the box: every letter
    // still drawn.
    const fw::Rect box = fw::Harness::worldBounds(message->getChildByTag(Dialog::BOX_TAG));
    EXPECT_FLOAT_EQ(box.center().x, 320);
    EXPECT_LE(box.maxY(), heading.minY()) << "the box hides the heading";
    std::vector<fw::Sprite*> stars = spritesOf(result, "star2.png");  // a margin of 16
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_LE(box.maxY(), fw::Harness::worldBounds(stars[0]).minY()) << "the box hides the stars";
    EXPECT_GE(box.minY(), 0) << "inside the window";
    EXPECT_EQ(headingPixels(), shown) << "the heading is hidden";
    // The result's buttons stay out of reach while it is open.
    h.tap(fw::Harness::centreOf(fw::Harness::findLabel(result, english("home"))));
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(result->getMessage(), nullptr) << "the tap closed the message";

    h.advance(0.3f);
    h.tap(fw::Harness::centreOf(recommend));
    ASSERT_NE(result->getMessage(), nullptr);
    h.pressBack();
    EXPECT_TRUE(choices.empty()) << "the back key closed the message only";
    EXPECT_EQ(result->getMessage(), nullptr);
    h.advance(0.3f);
    EXPECT_TRUE(fw::Harness::findAll<Dialog>(scene).empty());
    h.pressBack();
    EXPECT_EQ(choices, std::vector<int>{ResultDialog::PLAY});
}

}  // namespace
