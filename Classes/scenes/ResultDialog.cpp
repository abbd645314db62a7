/*
 * Shows how a game ended and passes the player's choice to a callback. The layer's origin is moved
 * to the window centre, so its children are placed around that point, in units scaled to pixels.
 * While building, it records in messageTop where the heading and stars end, and openMessage later
 * uses that to put a message from the host below them. It hears keys and the host from onEnter to
 * onExit, while fadeIn and fadeOut also switch the icon advertisements on and off.
 */
#include "scenes/ResultDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "fw/EventDispatcher.h"
#include "fw/FadeTo.h"
#include "fw/KeyListener.h"
#include "fw/Label.h"
#include "fw/Menu.h"
#include "fw/MenuItem.h"
#include "fw/NineSliceSprite.h"
#include "fw/RemoveSelf.h"
#include "fw/Sequence.h"
#include "fw/Sprite.h"
#include "fw/String.h"
#include "fw/TouchListener.h"
#include "platform/Astrsk.h"
#include "platform/HostDialogHelper.h"
#include "platform/NendIconModuleAB.h"
#include "scenes/Dialog.h"
#include "scenes/Layout.h"
#include "scenes/WindowShade.h"

namespace {

constexpr float MESSAGE_FADE = 0.2f;
constexpr float MESSAGE_GAP = 4;  // units between the heading or stars and a message's box

const std::string& text(const char* key) {
    return LocalizedString::getInstance()->getValueForKey(key);
}

// Icon and caption on an 84u x 92u face; with a box behind them when pressed.
fw::Node* choiceImage(const char* icon, const std::string& caption, bool pressed) {
    const float u = layout::unit();
    const fw::Size size{84 * u, 92 * u};
    // Only the pressed face asks for a box; otherwise, or when no box comes back, a bare node of
    // the same size carries the icon and caption.
    fw::Node* face = pressed ? Dialog::createBox(60 * u, size, layout::PRESSED) : nullptr;
    if (!face) {
        face = fw::Node::create();
        face->setContentSize(size);
    }
    if (fw::Sprite* sprite = fw::Sprite::createWithFrameName(icon)) {
        sprite->setPosition(42 * u, 56 * u);
        sprite->setScale(u);
        sprite->setColor(layout::INK);
        face->addChild(sprite);
    }
    face->addChild(Dialog::createLabel(caption, 15 * u, pressed ? layout::INK : layout::BLACK,
                                       {42 * u, 12 * u}));
    return face;
}

fw::Node* recommendImage(bool pressed) {
    const float u = layout::unit();
    const fw::Size size{360 * u, 70 * u};
    fw::Node* face = fw::Node::create();
    face->setContentSize(size);
    face->setAnchorPoint({0.5f, 0.5f});
    if (fw::NineSliceSprite* b =
            Dialog::createBox(80 * u, size, pressed ? layout::PRESSED : layout::WHITE)) {
        b->setAnchorPoint({0, 0});
        b->setPosition(0, 0);
        face->addChild(b);
    }
    face->addChild(
        Dialog::createLabel(text("today_recommend"), 36 * u, layout::INK, {180 * u, 35 * u}));
    return face;
}

}  // namespace

ResultDialog* ResultDialog::create(int userIsWhite, int black, int white, int level,
                                   bool levelUp, Callback callback) {
    auto* dialog = new ResultDialog();
    return fw::finishCreate(dialog, dialog->initWithColor(userIsWhite, black, white, level,
                                                          levelUp, std::move(callback)));
}

ResultDialog::~ResultDialog() {
    // onExit has already done this for a dialog that left the screen; hiding the icons here covers
    // one destroyed without fadeOut.
    HostDialogHelper::removeScreen(this);
    NendIconModuleAB::hideNADIconView();
}

bool ResultDialog::initWithColor(int userIsWhite, int black, int white, int level, bool levelUp,
                                 Callback callback) {
    if (!Layer::init()) return false;
    // The parameter hides the member of the same name and is moved from here, so the code below
    // has to say this->callback.
    this->callback = std::move(callback);
    const float u = layout::unit();
    const fw::Size window = layout::window();
    setPosition(window.width / 2, window.height / 2);
    // Passes the layer's opacity on to its children; without it fadeIn and fadeOut would leave the
    // panel and labels at full strength.
    setCascadeOpacityEnabled(true);

    // The whole window darkens, a wide window's bars too.
    WindowShade* shade = WindowShade::create();
    shade->setPosition(-window.width / 2, -window.height / 2);
    addChild(shade);

    if (fw::NineSliceSprite* panel = Dialog::createBox(80 * u, {480 * u, 360 * u}, layout::WHITE)) {
        panel->setPosition(0, 70 * u);
        addChild(panel);
    }

    // The counts come by colour and are turned into sides: black 20 and white 44 with userIsWhite
    // set give the player 44 and the computer 20, a win.
    const int player = userIsWhite ? white : black;
    const int computer = userIsWhite ? black : white;
    const char* heading = "lose";
    fw::Rgb headingColor = layout::LOSS_HEADING;
    if (player > computer) {
        heading = "win";
        headingColor = layout::WIN_HEADING;
    } else if (player == computer) {
        heading = "draw";
        headingColor = layout::DRAW_HEADING;
    }
    fw::Label* outcome = Dialog::createLabel(text(heading), 100 * u, headingColor, {0, 140 * u});
    addChild(outcome);
    // Half the label's height below its position is taken as its lower edge. Heights grow upwards,
    // so the smaller value picked further down is the lower of heading and stars.
    messageTop = outcome->getPositionY() - outcome->getContentSize().height / 2;

    if (player > computer) {
        const std::string star =
            fw::formatString("star%d.png", GameData::calcStar(black, white));
        if (fw::Sprite* stars = fw::Sprite::createWithFrameName(star)) {
            stars->setScale(u);
            stars->setPosition(0, 90 * u);
            addChild(stars);
            messageTop = std::min(messageTop, stars->getBoundingBox().minY());
        }
    }

    // The localized strings are the formats themselves: level_up has to take two integers, 7 and 8
    // when level is 7, and level just one.
    const std::string levelLine = levelUp
        ? fw::formatString(text("level_up").c_str(), level, level + 1)
        : fw::formatString(text("level").c_str(), level);
    addChild(Dialog::createLabel(levelLine, 36 * u, layout::INK, {0, 214 * u}));

    // The index is the choice reported, so captions and icons must stay in the order PLAY, SHARE,
    // HOME. The buttons land at x = -130, 0 and 130 units.
    static const char* const captions[3] = {"play", "tweet", "home"};
    static const char* const icons[3] = {"icon_arrow.png", "icon_tweet.png", "icon_home.png"};
    std::vector<fw::MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        const std::string& caption = text(captions[i]);
        items.push_back(Dialog::createButton(choiceImage(icons[i], caption, false),
                                             choiceImage(icons[i], caption, true),
                                             {(130.0f * i - 130) * u, -50 * u}, &this->callback, i));
    }

    // The player's side at the left, the computer's at the right.
    const bool sides[2] = {userIsWhite != 0, userIsWhite == 0};
    const int counts[2] = {player, computer};
    const float iconX[2] = {-130 * u, 50 * u};
    const float countX[2] = {-60 * u, 120 * u};
    // sides[k] is true for a white disc: a player on black makes it {false, true}, so the black
    // disc stands left beside the player's count.
    for (int k = 0; k < 2; ++k) {
        if (fw::Sprite* disk = fw::Sprite::createWithFrameName(
                sides[k] ? "disk_count_white.png" : "disk_count_black.png")) {
            disk->setScale(u);
            disk->setPosition(iconX[k], 51 * u);
            addChild(disk);
        }
        addChild(Dialog::createLabel(std::to_string(counts[k]), 50 * u, layout::INK,
                                     {countX[k], 50 * u}));
    }

    // Not one of the callback's choices: it calls the recommended apps directly and leaves the
    // result up.
    fw::MenuItem* recommend = fw::MenuItem::create(
        recommendImage(false), recommendImage(true),
        [](fw::MenuItem*) { Astrsk::showAstrskWallMediation(); });
    recommend->setPosition(0, -200 * u);
    items.push_back(recommend);

    fw::Menu* menu = fw::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu);

    setTouchEnabled(true);
    return true;
}

void ResultDialog::setTouchEnabled(bool enabled) {
    Dialog::swallowTouches(touches, this, enabled, [this](fw::Touch* t, fw::Event* e) {
        return onTouchBegan(t, e);
    });
}

bool ResultDialog::onTouchBegan(fw::Touch*, fw::Event*) {
    return true;
}

void ResultDialog::onKeyReleased(fw::KeyCode key, fw::Event*) {
    // An empty std::function throws when called, hence the test.
    if (key == fw::KeyCode::Back && callback) callback(PLAY);
}

void ResultDialog::onEnter() {
    Layer::onEnter();
    keys.listen(this, fw::KeyListener::create([this](fw::KeyCode key, fw::Event* e) {
        onKeyReleased(key, e);
    }));
    HostDialogHelper::setScreen(this);

}

void ResultDialog::onExit() {
    HostDialogHelper::removeScreen(this);
    keys.stop();
    Layer::onExit();
}

void ResultDialog::fadeIn(float seconds) {
    setOpacity(0);
    runAction(fw::FadeTo::create(seconds, 255));
    // The middle row of icon advertisements shows while the result is up.
    NendIconModuleAB::showNADIconView();
    NendIconModuleAB::load();
}

void ResultDialog::fadeOut(float seconds) {
    // Dropping the tag at once keeps a search by tag from finding a result that is already fading;
    // RemoveSelf takes it off its parent only after the fade.
    setTag(-1);
    runAction(fw::Sequence::create({fw::FadeTo::create(seconds, 0), fw::RemoveSelf::create()}));
    NendIconModuleAB::hideNADIconView();
}

// Looks the dialog up by tag each time instead of keeping a pointer, so nothing is left dangling
// once it is gone.
Dialog* ResultDialog::getMessage() const {
    return dynamic_cast<Dialog*>(getChildByTag(Dialog::TAG));
}

bool ResultDialog::onRecommendedAppsMissing() {
    return openMessage({}, text("no_recommend"));
}

bool ResultDialog::onShowMessage(const std::string& title, const std::string& message) {
    return openMessage(title, message);
}

bool ResultDialog::openMessage(const std::string& heading, const std::string& words) {
    // A second message is dropped, yet the call still reports true.
    if (getMessage()) return true;  // one dialog at a time
    auto close = [this](int) {
        if (Dialog* open = getMessage()) open->fadeOut(MESSAGE_FADE);
    };
    const float fontSize = layout::DIALOG_FONT_SIZE * layout::unit();
    Dialog* message = heading.empty()
                          ? Dialog::create(words, 4, close, fontSize)
                          : Dialog::createWithHeading(heading, words, 4, close, fontSize);
    if (!message) return false;
    // Inside the result, whose origin is already the window centre: its box's top edge just
    // under the outcome's heading and stars, as far as the window's bottom edge allows.
    float y = 0;
    if (const fw::Node* box = message->getChildByTag(Dialog::BOX_TAG)) {
        const float boxHeight = box->getContentSize().height;
        // With a unit of 1, a window 960 high, messageTop 60 and a box 200 high, the first value
        // is 60 - 4 - 100 = -44 and the floor 100 - 480 = -380, so y is -44. A box 900 high gives
        // -394 against -30, and the floor wins: the box rests on the bottom edge and reaches up
        // over the result.
        y = std::max(messageTop - MESSAGE_GAP * layout::unit() - boxHeight / 2,
                     boxHeight / 2 - layout::window().height / 2);
    }
    message->setPosition(0, y);
    message->fadeIn(MESSAGE_FADE);
    addChild(message, Dialog::Z_ORDER, Dialog::TAG);
    return true;
}
