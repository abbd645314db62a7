#include "scenes/Dialog.h"

#include <algorithm>
#include <vector>

#include "data/LocalizedString.h"
#include "data/Utility.h"
#include "fw/Event.h"
#include "fw/EventDispatcher.h"
#include "fw/FadeTo.h"
#include "fw/KeyListener.h"
#include "fw/Label.h"
#include "fw/Menu.h"
#include "fw/MenuItem.h"
#include "fw/NineSliceSprite.h"
#include "fw/RemoveSelf.h"
#include "fw/Sequence.h"
#include "fw/TouchListener.h"
#include "scenes/Layout.h"
#include "scenes/WindowShade.h"

namespace {

// One state of a button, normal or pressed, as a box with its caption in the middle: {80, 35} is
// half of {160, 70}. Null when the box art cannot be loaded.
fw::NineSliceSprite* buttonImage(const std::string& caption, float fontSize, fw::Rgb face,
                                 fw::Rgb ink) {
    const float u = layout::unit();
    fw::NineSliceSprite* box = Dialog::createBox(60 * u, {160 * u, 70 * u}, face);
    if (!box) return nullptr;
    // Lets the caption fade together with the box when the button's opacity changes.
    box->setCascadeOpacityEnabled(true);
    box->addChild(Dialog::createLabel(caption, fontSize, ink, {80 * u, 35 * u}));
    return box;
}

float widthOf(fw::Label* scratch, const std::string& text) {
    scratch->setString(text);
    return scratch->getContentSize().width;
}

// The text with every line wider than `widest` broken after its last space or slash at which
// the part before still fits, again and again; a part that cannot be broken stays whole.
std::string wrapped(fw::Label* scratch, const std::string& text, float widest) {
    std::string result;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string rest = text.substr(start, end - start);
        while (widthOf(scratch, rest) > widest) {
            size_t cut = std::string::npos;
            for (size_t i = rest.size() - 1; i > 0 && cut == std::string::npos; --i) {
                if (rest[i] != ' ' && rest[i] != '/') continue;
                // A space goes with the break, a slash stays at the end of the line.
                if (widthOf(scratch, rest.substr(0, rest[i] == '/' ? i + 1 : i)) <= widest) cut = i;
            }
            if (cut == std::string::npos) break;
            result += rest.substr(0, rest[cut] == '/' ? cut + 1 : cut) + "\n";
            rest.erase(0, cut + 1);
        }
        result += rest;
        if (end < text.size()) result += "\n";
        start = end + 1;
    }
    return result;
}

// A host's heading: this much larger than the text, with this much of the text's size
// between them.
constexpr float HEADING_SCALE = 1.25f;
constexpr float HEADING_GAP = 0.8f;
// Under a heading the text is a list (a board's rows): its lines this much of the text's
// size further apart.
constexpr float LIST_SPACING = 0.3f;
// Units from a tall text to the box's top edge and to the buttons; around a headed text.
constexpr float TEXT_CLEAR = 10;
constexpr float HEADING_CLEAR = 28;

// The label's text, broken where it can and then set smaller until no line is wider than
// `widest`.
void fitWidth(fw::Label* label, const std::string& text, float fontSize, float widest) {
    if (label->getContentSize().width > widest) label->setString(wrapped(label, text, widest));
    // Glyphs do not shrink quite in proportion to the size: a few steps get there.
    for (float size = fontSize; label->getContentSize().width > widest && size > 1;) {
        size = std::min(size * widest / label->getContentSize().width, size - 0.5f);
        label->setFont(layout::FONT, size);
    }
}

}  // namespace

Dialog* Dialog::createWithHeading(const std::string& heading, const std::string& text, int kind,
                                  Callback callback, float fontSize) {
    auto* dialog = new Dialog();
    dialog->heading = heading;
    return fw::finishCreate(dialog,
                            dialog->initWithString(text, kind, std::move(callback), fontSize));
}

Dialog* Dialog::create(const std::string& text, int kind, Callback callback, float fontSize) {
    auto* dialog = new Dialog();
    return fw::finishCreate(dialog,
                            dialog->initWithString(text, kind, std::move(callback), fontSize));
}

fw::MenuItem* Dialog::createButton(fw::Node* normal, fw::Node* pressed, fw::Vec2 position,
                                   const Callback* callback, int code) {
    // The pointer itself is captured, so an empty callback is tolerated and simply makes the press
    // do nothing.
    fw::MenuItem* item = fw::MenuItem::create(normal, pressed, [callback, code](fw::MenuItem*) {
        if (*callback) (*callback)(code);
    });
    item->setPosition(position);
    return item;
}

fw::NineSliceSprite* Dialog::createBox(float corner, fw::Size size, fw::Rgb tint) {
    fw::NineSliceSprite* box =
        fw::NineSliceSprite::create(Utility::getInstance()->getRectFilename(corner));
    if (!box) return nullptr;
    box->setPreferredSize(size);
    box->setColor(tint);
    return box;
}

fw::Label* Dialog::createLabel(const std::string& text, float fontSize, fw::Rgb color,
                               fw::Vec2 position) {
    fw::Label* label = fw::Label::create(text, layout::FONT, fontSize);
    label->setColor(color);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    return label;
}

bool Dialog::initWithString(const std::string& text, int kind, Callback callback,
                            float fontSize) {
    if (!Layer::init()) return false;
    this->callback = std::move(callback);
    this->kind = kind;
    const float u = layout::unit();
    const fw::Size window = layout::window();
    setPosition(window.width / 2, window.height / 2);
    setCascadeOpacityEnabled(true);

    fw::Label* label = fw::Label::create(text, layout::FONT, fontSize);
    label->setColor(layout::BLACK);
    label->setPosition(0, 0);
    addChild(label, 1, LABEL_TAG);
    // A line wider than the window (a host's message with a file path) breaks where it can;
    // what is still too wide is set smaller, so that the box (20u on each side of the text)
    // fits the window.
    const float widest = window.width - 40 * u;
    fitWidth(label, text, fontSize, widest);
    fw::Label* headingLabel = nullptr;
    if (!heading.empty()) {
        label->setLineSpacing(fontSize * LIST_SPACING);
        headingLabel = fw::Label::create(heading, layout::FONT, fontSize * HEADING_SCALE);
        headingLabel->setColor(layout::INK);
        addChild(headingLabel, 1, HEADING_TAG);
        fitWidth(headingLabel, heading, fontSize * HEADING_SCALE, widest);
    }

    fw::NineSliceSprite* box =
        fw::NineSliceSprite::create(Utility::getInstance()->getRectFilename(80 * u));
    // The text block: the heading, the gap and the text, one under the other.
    const fw::Size labelSize = label->getContentSize();
    const fw::Size headingSize = headingLabel ? headingLabel->getContentSize() : fw::Size{0, 0};
    const float gap = headingLabel ? fontSize * HEADING_GAP : 0;
    const fw::Size textSize{std::max(labelSize.width, headingSize.width),
                            labelSize.height + gap + headingSize.height};
    fw::Size boxSize;
    float textY = 0;    // the block's centre
    float buttonY = 0;  // the buttons' centre
    const float buttonHalf = 35 * u;
    const bool withButtons = kind >= 2 && kind <= 4;
    if (!withButtons) {
        boxSize = {std::max(textSize.width + 40 * u, 320 * u),
                   std::max(textSize.height + 40 * u, 120 * u)};
    } else if (headingLabel) {
        // A host's headed text (a board's rows, what a share did) may be long: the block and
        // the button stand one under the other, HEADING_CLEAR apart and from the edges, in a
        // box no smaller than a plain one.
        const float clear = HEADING_CLEAR * u, t = textSize.height;
        boxSize = {std::max(textSize.width + 40 * u, 480 * u),
                   std::max(3 * clear + t + 2 * buttonHalf, 240 * u)};
        textY = boxSize.height / 2 - clear - t / 2;
        buttonY = -boxSize.height / 2 + clear + buttonHalf;
    } else {
        // The text's centre is a fifth of the height above the box's, the buttons' a quarter
        // below: a tall text (a host's message of many lines) makes the box taller still, so
        // that it keeps 10u from the top edge (0.3 h - t / 2) and from the buttons, 70u high
        // (0.45 h - t / 2 - 35u).
        const float clear = TEXT_CLEAR * u, t = textSize.height;
        boxSize = {std::max(textSize.width + 40 * u, 480 * u),
                   std::max({t + 120 * u, 240 * u, (t / 2 + clear) / 0.3f,
                             (t / 2 + buttonHalf + clear) / 0.45f})};
        textY = boxSize.height / 5;
        buttonY = -boxSize.height / 4;
    }
    label->setPosition(0, textY - textSize.height / 2 + labelSize.height / 2);
    if (headingLabel)
        headingLabel->setPosition(0, textY + textSize.height / 2 - headingSize.height / 2);
    if (box) {
        box->setColor(layout::WHITE);
        box->setPreferredSize(boxSize);
        addChild(box, 0, BOX_TAG);
    }

    if (withButtons) {
        static const char* const captions[3][2] = {
            {"yes", "no"}, {"ok", nullptr}, {"ok", nullptr}};
        const int count = kind == 2 ? 2 : 1;
        std::vector<fw::MenuItem*> items;
        for (int i = 0; i < count; ++i) {
            const std::string caption =
                LocalizedString::getInstance()->getValueForKey(captions[kind - 2][i]);
            const float x = kind == 2 ? static_cast<float>(static_cast<int>((200 * i - 100) * u)) : 0;
            fw::MenuItem* item =
                createButton(buttonImage(caption, fontSize, layout::BUTTON_FACE, layout::BLACK),
                             buttonImage(caption, fontSize, layout::PRESSED, layout::INK),
                             {x, buttonY}, &this->callback, i);
            buttons[i] = item;
            items.push_back(item);
        }
        fw::Menu* menu = fw::Menu::create(items);
        // Inside the dialog, whose origin is the window centre.
        menu->setPosition(0, 0);
        // The buttons fade on their own.
        menu->setCascadeOpacityEnabled(false);
        addChild(menu, 1, MENU_TAG);
    }

    setTouchEnabled(true);
    return true;
}

void Dialog::shadeWindow() {
    if (getChildByTag(SHADE_TAG)) return;
    const fw::Size window = layout::window();
    WindowShade* shade = WindowShade::create();
    shade->setPosition(-window.width / 2, -window.height / 2);
    addChild(shade, -1, SHADE_TAG);
}

void Dialog::swallowTouches(fw::ListenerSlot& slot, fw::Node* owner, bool enabled,
                            std::function<bool(fw::Touch*, fw::Event*)> began,
                            std::function<void(fw::Touch*, fw::Event*)> ended) {
    if (!enabled) {
        slot.stop();
        return;
    }
    fw::TouchListener* listener = fw::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    listener->onTouchEnded = std::move(ended);
    slot.listen(owner, listener);
}

void Dialog::setTouchEnabled(bool enabled) {
    swallowTouches(
        touches, this, enabled, [this](fw::Touch* t, fw::Event* e) { return onTouchBegan(t, e); },
        [this](fw::Touch* t, fw::Event* e) { onTouchEnded(t, e); });
}

bool Dialog::onTouchBegan(fw::Touch*, fw::Event*) {
    // Claims the touch wherever it lands, so a tap outside the box does not reach the screen
    // behind either.
    return true;
}

void Dialog::onTouchEnded(fw::Touch*, fw::Event*) {
    if (!callback) return;
    if (kind == 1) callback(0);
    // Like its button, a tap answers only until the dialog closes or the back key pressed it.
    auto* menu = dynamic_cast<fw::Menu*>(getChildByTag(MENU_TAG));
    if (kind == 4 && menu && menu->isEnabled()) callback(0);
}

void Dialog::onKeyReleased(fw::KeyCode key, fw::Event* event) {
    // The back key presses the cancelling button, Return the first one (yes or ok).
    fw::MenuItem* target = nullptr;
    // For kind 2 this is "no" with code 1. For kinds 3 and 4 it is "ok" with code 0.
    if (key == fw::KeyCode::Back)
        target = buttons[1] ? buttons[1] : buttons[0];
    else if (key == fw::KeyCode::Enter)
        target = buttons[0];
    // Kinds 0 and 1 have no buttons, so the key event goes on to other listeners untouched.
    if (!target) return;
    auto* menu = dynamic_cast<fw::Menu*>(getChildByTag(MENU_TAG));
    if (!menu) return;
    // The callback may close this dialog: keep it until the menu is switched off.
    fw::RefPtr<Dialog> self(this);
    // A menu already disabled by an earlier key or by fadeOut gives no second answer. Otherwise
    // the event stops here, so the owner does not also act on the key that answered the dialog.
    if (menu->isEnabled()) {
        target->activate();
        event->stopPropagation();
    }
    // A second press passes on to the owner.
    menu->setEnabled(false);
}

void Dialog::onEnter() {
    Layer::onEnter();
    keys.listen(this, fw::KeyListener::create([this](fw::KeyCode key, fw::Event* e) {
        onKeyReleased(key, e);
    }));
}

void Dialog::onExit() {
    keys.stop();
    Layer::onExit();
}

// The buttons need their own fades because the menu does not pass the dialog's opacity on to them.
// Without these they would show at full strength from the start.
void Dialog::fadeIn(float seconds) {
    setOpacity(0);
    runAction(fw::FadeTo::create(seconds, 255));
    for (fw::MenuItem* button : buttons) {
        if (!button) continue;
        button->setOpacity(0);
        button->runAction(fw::FadeTo::create(seconds, 255));
    }
}

void Dialog::fadeOut(float seconds) {
    if (auto* menu = dynamic_cast<fw::Menu*>(getChildByTag(MENU_TAG))) menu->setEnabled(false);
    // The owner can no longer find this dialog under TAG, so one that is fading out is not taken
    // for an open one.
    setTag(CLOSING_TAG);
    // Removal comes last in the sequence, so the dialog stays until its fade is complete. The
    // touch listener is not stopped here.
    runAction(fw::Sequence::create({fw::FadeTo::create(seconds, 0), fw::RemoveSelf::create()}));
    // The buttons vanish in half the time: with seconds = 0.2 they are gone after 0.1, while the
    // box is still fading.
    for (fw::MenuItem* button : buttons)
        if (button) button->runAction(fw::FadeTo::create(seconds / 2, 0));
}
