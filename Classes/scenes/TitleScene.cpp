/*
 * Builds the first screen and answers the host while it is up. init loads the sprite sheet and the
 * saved progress, then lays out the labels, the three buttons and the sound switch; onEnter brings
 * up the advertisements and starts listening to keys and the host. What the host reports goes
 * through openDialog, which shows one dialog at a time and fades the buttons away until
 * closeDialog brings them back. Flags in GameData, such as signInTried and iconsSetUp, outlive the
 * scene, so a title built again later skips the steps already done.
 */
#include "scenes/TitleScene.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "data/Utility.h"
#include "fw/Audio.h"
#include "fw/Call.h"
#include "fw/ColorLayer.h"
#include "fw/Delay.h"
#include "fw/Device.h"
#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/FadeTo.h"
#include "fw/KeyListener.h"
#include "fw/Label.h"
#include "fw/Menu.h"
#include "fw/MenuItem.h"
#include "fw/NineSliceSprite.h"
#include "fw/Scene.h"
#include "fw/Sequence.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "fw/String.h"
#include "fw/TextureArchive.h"
#include "fw/ToggleItem.h"
#include "platform/Admob.h"
#include "platform/Aid.h"
#include "platform/Astrsk.h"
#include "platform/GameKitHelper.h"
#include "platform/HostDialogHelper.h"
#include "platform/NativeCallbacks.h"
#include "platform/NendIconModule.h"
#include "platform/NendIconModuleAB.h"
#include "platform/NendInterstitialModule.h"
#include "reversi/TextureKey.h"
#include "scenes/AdPlacements.h"
#include "scenes/GameSound.h"
#include "scenes/Layout.h"
#include "scenes/LevelSelectScene.h"

namespace {

constexpr float SIGN_IN_DELAY = 0.3f;
constexpr float DIALOG_FADE = 0.2f;
// The position in this list is the index onButton acts on.
const char* const BUTTON_KEYS[3] = {"play", "ranking", "recommend"};
constexpr float ICON_X[5] = {0, 125, 250, 375, 500};

// Pixel measures read from the director when asked for: u is a 640th of the frame width, w and h
// the visible size and r height per width. A frame and visible size of 640 x 960 give u = 1 and r
// = 1.5.
struct Layout {
    float u, w, h, r;
};

Layout titleLayout() {
    fw::Director* director = fw::Director::getInstance();
    fw::Size visible = director->getVisibleSize();
    return {director->getFrameSize().width / 640, visible.width, visible.height,
            visible.height / visible.width};
}

const std::string& text(const char* key) {
    return LocalizedString::getInstance()->getValueForKey(key);
}

// A box of the given size from the rounded art, tinted; an empty node of that size when the
// art is missing, so the button still has its place.
fw::Node* box(float u, fw::Size size, fw::Rgb tint) {
    if (fw::NineSliceSprite* sprite =
            fw::NineSliceSprite::create(Utility::getInstance()->getRectFilename(80 * u))) {
        sprite->setPreferredSize(size);
        sprite->setColor(tint);
        // Its caption fades with it when the buttons make way for a dialog.
        sprite->setCascadeOpacityEnabled(true);
        return sprite;
    }
    fw::Node* empty = fw::Node::create();
    empty->setContentSize(size);
    return empty;
}

fw::Node* buttonFace(const char* key, float u, fw::Rgb tint) {
    fw::Node* face = box(u, {338 * u, 80 * u}, tint);
    fw::Label* label = fw::Label::create(text(key), layout::FONT, 46 * u);
    label->setColor(layout::INK);
    label->setPosition(169 * u, 40 * u);
    float width = label->getContentSize().width;
    // Squeezes a long caption into the box: one 400 units wide is scaled to 0.8, which leaves 9
    // units free on either side of 338.
    if (width > 320 * u) label->setScaleX(320 * u / width);
    face->addChild(label);
    return face;
}

fw::Node* soundFace(const char* frame, float u, fw::Rgb tint) {
    fw::Node* face = box(u, {84 * u, 84 * u}, tint);
    if (fw::Sprite* icon = fw::Sprite::createWithFrameName(frame)) {
        icon->setPosition(42 * u, 42 * u);
        icon->setColor(layout::INK);
        icon->setScale(u);
        face->addChild(icon);
    }
    return face;
}

// The level line and the buttons sit higher on squarer screens.
float squareLift(float r) {
    return r < 1.6f ? 30 : 0;
}

void tryInterstitial() {
    if (Admob::isAdmobInterstitialLoaded())
        Admob::showAdmobInterstitial();
    else
        Aid::showAidDemandAd();
}

void playDecide() {
    GameSound::play(GameSound::DECIDE);
}

}  // namespace

fw::Scene* TitleScene::createScene() {
    fw::Scene* scene = fw::Scene::create();
    if (TitleScene* layer = create()) scene->addChild(layer);
    return scene;
}

bool TitleScene::loadSheet() {
    // The archive key is a build setting; it reaches the reader before the sheet is read.
    for (int part = 0; part < 4; ++part)
        fw::TextureArchive::setKeyPart(part, reversi::TEXTURE_KEY[static_cast<size_t>(part)]);
    return fw::SpriteFrameCache::getInstance()->addSheet("game.plist", "game.pvr.ccz");
}

TitleScene* TitleScene::create() {
    auto* layer = new TitleScene();
    return fw::finishCreate(layer, layer->init());
}

TitleScene::~TitleScene() {
    HostDialogHelper::removeScreen(this);
}

bool TitleScene::init() {
    if (!Layer::init()) return false;
    // Has to come before the faces are built, as their icons are looked up by frame name;
    // soundFace leaves out an icon that is not found.
    loadSheet();

    Layout l = titleLayout();
    float u = l.u;
    float f = squareLift(l.r);
    GameData* data = GameData::getInstance();
    // Another window or tab may have played on since: show its progress too.
    data->refresh();

    addChild(fw::ColorLayer::create(fw::Rgba{layout::BACKGROUND, 255}));

    fw::Label* title = fw::Label::create(text("title"), layout::FONT, 100 * u);
    title->setPosition(l.w / 2, l.h / 2 + 290 * u);
    if (fw::Device::getLanguage() != fw::Language::Japanese) title->setScaleX(0.8f);
    addChild(title);

    fw::Label* caption = fw::Label::create(text("title_level"), layout::FONT, 40 * u);
    caption->setPosition(l.w / 2 + 204 * u, l.h / 2 + 360 * u);
    addChild(caption);

    // The localized string is itself the format and takes one integer.
    fw::Label* level = fw::Label::create(
        fw::formatString(text("level").c_str(), data->highestLevel), layout::FONT, 48 * u);
    level->setPosition(l.w / 2, l.h / 2 + (90 + f) * u);
    addChild(level);

    std::vector<fw::MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        fw::MenuItem* button = fw::MenuItem::create(buttonFace(BUTTON_KEYS[i], u, layout::WHITE),
                                                    buttonFace(BUTTON_KEYS[i], u, layout::PRESSED),
                                                    [this, i](fw::MenuItem*) { onButton(i); });
        // Counted from the menu's position: y is 10, -100 and -210 units, or 40, -70 and -180 with
        // the lift.
        button->setPosition(0, (10 - 110 * static_cast<float>(i) + f) * u);
        items.push_back(button);
    }
    buttons = fw::Menu::create(items);
    addChild(buttons);

    createIconMenu();

    if (!data->signInTried) {
        runAction(fw::Sequence::create(
            {fw::Delay::create(SIGN_IN_DELAY), fw::Call::create([] { GameKitHelper::signIn(); })}));
        // Set when the sign-in is scheduled, not when it succeeds, so it is tried once by itself;
        // after that the ranking button can still ask for it.
        data->signInTried = true;
    }
    return true;
}

void TitleScene::createIconMenu() {
    Layout l = titleLayout();
    float u = l.u;
    fw::MenuItem* on = fw::MenuItem::create(soundFace("se_on.png", u, layout::WHITE),
                                            soundFace("se_on.png", u, layout::PRESSED), nullptr);
    fw::MenuItem* off = fw::MenuItem::create(soundFace("se_off.png", u, layout::WHITE),
                                             soundFace("se_off.png", u, layout::PRESSED), nullptr);
    // The two faces have no callbacks of their own; the toggle's callback does the work. Index 0
    // is on and 1 is off, here and where the saved setting picks the first face.
    soundToggle = fw::ToggleItem::create(
        [this](fw::MenuItem*) {
            bool soundOn = soundToggle->getSelectedIndex() == 0;
            GameData::getInstance()->sound = soundOn;
            fw::Audio::getInstance()->setEffectsVolume(soundOn ? 1.0f : 0.0f);
        },
        {on, off});
    // Squarer screens raise the switch: y is -340 units below a ratio of 1.6, -370 from there to
    // below 1.7, and -390 beyond.
    float g = l.r < 1.6f ? 50 : l.r < 1.7f ? 20 : 0;
    soundToggle->setPosition(248 * u, (g - 390) * u);
    soundToggle->setSelectedIndex(GameData::getInstance()->sound ? 0 : 1);
    addChild(fw::Menu::create({soundToggle}));
}

void TitleScene::onButton(int index) {
    // Play stands apart from the switch because its sound belongs inside the scene change; the
    // other buttons stay on this screen and sound at once.
    if (index == 0) {
        // One change a frame: a second tap in the same frame builds and sounds nothing.
        fw::Director::getInstance()->replaceScene([] {
            playDecide();
            return layout::fadeTo(LevelSelectScene::createScene());
        });
        return;
    }
    playDecide();
    switch (index) {
        case 1:
            // The leaderboards are opened for a signed-in player; without one this tap asks for
            // the sign-in instead.
            if (GameKitHelper::isSignedIn())
                GameKitHelper::leaderboards();
            else
                GameKitHelper::signIn();
            break;
        case 2:
            Astrsk::showAstrskWallMediation();
            break;
    }
}

// The interstitial is run as an action, so it is tried when the actions are next stepped and not
// in the middle of entering.
void TitleScene::onEnter() {
    Layer::onEnter();
    showIcon();
    // Every return to the title after a game in this run tries an interstitial.
    if (GameData::getInstance()->playedGame)
        runAction(fw::Sequence::create({fw::Call::create(tryInterstitial)}));
    keys.listen(this, fw::KeyListener::create([this](fw::KeyCode key, fw::Event* e) {
        onKeyReleased(key, e);
    }));
    HostDialogHelper::setScreen(this);
}

void TitleScene::onExit() {
    HostDialogHelper::removeScreen(this);
    keys.stop();
    Layer::onExit();
}

void TitleScene::onKeyReleased(fw::KeyCode keyCode, fw::Event*) {
    // The host's exit advertisement offers leaving the app and then ends it.
    if (keyCode == fw::KeyCode::Back) Aid::showAidExitAd();
}

void TitleScene::showIcon() {
    Layout l = titleLayout();
    GameData* data = GameData::getInstance();
    if (!data->iconsSetUp) {
        // Remainders 0 to 29 are 30 of 100, so about three in ten draws on a Japanese device pick
        // Astrsk; with other languages it is always picked. The result is kept in GameData, and
        // later titles reuse it.
        if (fw::Device::getLanguage() == fw::Language::Japanese)
            data->astrskIcon = lrand48() % 100 <= 29;
        else
            data->astrskIcon = true;
        long b = lrand48() % 2;
        AdPlacements placements;
        // Without its placements the icon network stays unset; the rest of the title works.
        if (placements.load()) {
            // b and 1 - b are 0 and 1 in one order or the other, so the top and middle rows never
            // use the same placement entry.
            const AdPlacement& top = placements.icons[static_cast<size_t>(b)];
            const AdPlacement& middle = placements.icons[static_cast<size_t>(1 - b)];
            // The top row is created only when Astrsk was not picked and the screen is tall
            // enough: 3:2 goes without, 16:9 has it.
            if (!data->astrskIcon && l.r > 1.59f) {
                NendIconModule::createNADIconLoader(top.apiKey, top.spotId);
                for (float x : ICON_X)
                    NendIconModule::createNADIconView({x * l.u, l.h - 10 * l.u}, nullptr, false,
                                                      true, layout::AD_ICON_TEXT);
                NendIconModule::load();
            }
            // Created here but not loaded: ResultDialog::fadeIn loads and shows this row.
            NendIconModuleAB::createNADIconLoader(middle.apiKey, middle.spotId);
            for (float x : ICON_X)
                NendIconModuleAB::createNADIconView({x * l.u, l.h / 2 - 300 * l.u}, nullptr, false,
                                                    true, layout::AD_ICON_TEXT);
            NendInterstitialModule::sharedNendInterstitialModule();
            const AdPlacement& interstitial =
                placements.interstitials[static_cast<size_t>(lrand48() % 2)];
            NendInterstitialModule::createNADInterstitial(interstitial.apiKey, interstitial.spotId);
        }
        // Set even when the placements could not be loaded, so a later title does not try again.
        data->iconsSetUp = true;
    }
    if (data->astrskIcon) {
        if (l.r > 1.59f) {
            Astrsk::showAstrskIcon();
            NendIconModule::showNADIconView();
        }
    } else {
        Astrsk::hideAstrskIcon();
        if (l.r > 1.7f) NendIconModule::showNADIconView();
        // The middle row belongs to the result dialog.
        NendIconModuleAB::hideNADIconView();
    }
}

void TitleScene::hideIcon() {
    NendIconModule::hideNADIconView();
    NendIconModuleAB::hideNADIconView();
    Astrsk::hideAstrskIcon();
}

Dialog* TitleScene::getDialog() const {
    return dynamic_cast<Dialog*>(getChildByTag(Dialog::TAG));
}

void TitleScene::openDialog(const std::string& heading, const std::string& message, int kind,
                            Dialog::Callback callback) {
    // A request made while a dialog is up is dropped, and its callback is never called.
    if (getDialog()) return;
    const float fontSize = layout::DIALOG_FONT_SIZE * titleLayout().u;
    Dialog* dialog = heading.empty() ? Dialog::create(message, kind, std::move(callback), fontSize)
                                     : Dialog::createWithHeading(heading, message, kind,
                                                                 std::move(callback), fontSize);
    if (!dialog) return;
    dialog->shadeWindow();
    dialog->fadeIn(DIALOG_FADE);
    addChild(dialog, Dialog::Z_ORDER, Dialog::TAG);
    fadeButtons(false);
}

void TitleScene::closeDialog() {
    // Does nothing when no dialog is found, which leaves the buttons as they are.
    if (Dialog* dialog = getDialog()) {
        dialog->fadeOut(DIALOG_FADE);
        fadeButtons(true);
    }
}

void TitleScene::fadeButtons(bool shown) {
    if (!buttons) return;
    // Stops a fade still running the other way; two at once would both set the opacity.
    buttons->stopAllActions();
    buttons->runAction(fw::FadeTo::create(DIALOG_FADE, shown ? 255 : 0));
}

bool TitleScene::onShowLeaderboards(const LeaderboardScores& scores) {
    // The rows refer to the optionals inside scores without copying them, so the table must not
    // outlive this call.
    const struct {
        const char* key;
        const std::optional<int>& best;
    } rows[] = {{"ranking_level", scores.level},
                {"ranking_stars", scores.stars},
                {"ranking_games", scores.games}};
    std::string message;
    for (const auto& row : rows) {
        if (!message.empty()) message += "\n";
        // With level 12, no stars and 40 games the message has three lines, the middle one ending
        // in the ranking_none text; a score of 0 still prints as 0, because only an empty optional
        // counts as none.
        message +=
            text(row.key) + ": " + (row.best ? std::to_string(*row.best) : text("ranking_none"));
    }
    openDialog(text("ranking"), message, 4, [this](int) { closeDialog(); });
    return true;
}

bool TitleScene::onAskExit() {
    // The question has no heading. Answer 0 closes the dialog and then ends the app; any other
    // answer only closes it.
    openDialog({}, text("quit_app"), 2, [this](int answer) {
        closeDialog();
        // Yes is leaving as the host's end would: the progress is saved first.
        if (answer == 0) Java_jp_velrune_dralkin_AppActivity_nativeEnd();
    });
    return true;
}

bool TitleScene::onRecommendedAppsMissing() {
    openDialog({}, text("no_recommend"), 4, [this](int) { closeDialog(); });
    return true;
}

bool TitleScene::onShowMessage(const std::string& title, const std::string& message) {
    openDialog(title, message, 4, [this](int) { closeDialog(); });
    return true;
}
