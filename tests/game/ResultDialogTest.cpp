// What the result dialog shows for each outcome and colour: the heading and its colour, the
// stars the margin earns, the player's disc icon and count at the left and the computer's at
// the right, and the level line; the shade over the whole window, a wide one's bars too.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "GameTestSupport.h"
#include "fw/fw.h"
#include "scenes/Dialog.h"
#include "scenes/ResultDialog.h"

namespace {

constexpr fw::Rgb kRed{255, 0, 0};
constexpr fw::Rgb kGreen{0, 255, 0};
constexpr fw::Rgb kBlue{0, 0, 255};
constexpr const char* kWhiteIcon = "disk_count_white.png";
constexpr const char* kBlackIcon = "disk_count_black.png";
constexpr const char* const kHeadings[] = {"win", "draw", "lose"};
constexpr const char* const kStars[] = {"star1.png", "star2.png", "star3.png"};

struct ResultCase {
    const char* name;
    int userIsWhite, black, white, level;
    bool levelUp;
    const char* heading;
    fw::Rgb headingColour;
    const char* stars;  // null: none
    // The disc icons and counts from left to right.
    std::vector<std::string> row;
    // The level line: the key and its numbers (level_up has two).
    const char* levelKey;
    int levelArgs[2];
};

void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

bool isNumber(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(),
                                     [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

// The dialog's own disc icons and counts, by frame name and text, from left to right.
std::vector<std::string> countRow(ResultDialog* dialog) {
    std::vector<std::pair<float, std::string>> found;
    for (fw::Node* child : dialog->getChildren()) {
        if (auto* sprite = dynamic_cast<fw::Sprite*>(child)) {
            for (const char* icon : {kWhiteIcon, kBlackIcon})
                if (showsFrame(sprite, icon))
                    found.emplace_back(fw::Harness::centreOf(child).x, icon);
        } else if (auto* label = dynamic_cast<fw::Label*>(child);
                   label && isNumber(label->getString())) {
            found.emplace_back(fw::Harness::centreOf(child).x, label->getString());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> row;
    for (auto& [x, name] : found) row.push_back(name);
    return row;
}

class ResultContent : public GameStage, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultContent, ShowsTheOutcomeStarsCountsBySideAndLevel) {
    const ResultCase& c = GetParam();
    fw::Scene* scene = fw::Scene::create();
    ResultDialog* dialog =
        ResultDialog::create(c.userIsWhite, c.black, c.white, c.level, c.levelUp, nullptr);
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, Dialog::Z_ORDER, Dialog::TAG);
    h.runScene(scene);

    for (const char* heading : kHeadings) {
        fw::Label* label = fw::Harness::findLabel(dialog, english(heading));
        if (heading != std::string(c.heading)) {
            EXPECT_EQ(label, nullptr) << heading;
            continue;
        }
        ASSERT_NE(label, nullptr) << heading;
        EXPECT_EQ(label->getColor(), c.headingColour);
    }
    for (const char* stars : kStars) {
        const bool shown = c.stars && stars == std::string(c.stars);
        EXPECT_EQ(spritesOf(dialog, stars).size(), shown ? 1u : 0u) << stars;
    }
    EXPECT_EQ(countRow(dialog), c.row);
    const std::string line =
        fw::formatString(english(c.levelKey).c_str(), c.levelArgs[0], c.levelArgs[1]);
    EXPECT_NE(fw::Harness::findLabel(dialog, line), nullptr) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultContent,
    ::testing::Values(
        // Margin 24: three stars; white is the player's side, so it stands at the left.
        ResultCase{"WhiteWins44To20", 1, 20, 44, 5, false, "win", kRed, "star3.png",
                   {kWhiteIcon, "44", kBlackIcon, "20"}, "level", {5, 0}},
        ResultCase{"BlackDraws32All", 0, 32, 32, 4, false, "draw", kGreen, nullptr,
                   {kBlackIcon, "32", kWhiteIcon, "32"}, "level", {4, 0}},
        ResultCase{"WhiteDraws32All", 1, 32, 32, 4, false, "draw", kGreen, nullptr,
                   {kWhiteIcon, "32", kBlackIcon, "32"}, "level", {4, 0}},
        ResultCase{"BlackWins40To0", 0, 40, 0, 9, false, "win", kRed, "star3.png",
                   {kBlackIcon, "40", kWhiteIcon, "0"}, "level", {9, 0}},
        ResultCase{"BlackLoses20To44", 0, 20, 44, 3, false, "lose", kBlue, nullptr,
                   {kBlackIcon, "20", kWhiteIcon, "44"}, "level", {3, 0}},
        ResultCase{"WhiteLoses24To40", 1, 40, 24, 3, false, "lose", kBlue, nullptr,
                   {kWhiteIcon, "24", kBlackIcon, "40"}, "level", {3, 0}},
        // The star boundaries: 1 below a margin of 12, 2 below 18, 3 from 18.
        ResultCase{"BlackWinsBy11OneStar", 0, 37, 26, 2, false, "win", kRed, "star1.png",
                   {kBlackIcon, "37", kWhiteIcon, "26"}, "level", {2, 0}},
        ResultCase{"WhiteWinsBy12TwoStars", 1, 26, 38, 2, false, "win", kRed, "star2.png",
                   {kWhiteIcon, "38", kBlackIcon, "26"}, "level", {2, 0}},
        ResultCase{"BlackWinsBy17TwoStars", 0, 40, 23, 2, false, "win", kRed, "star2.png",
                   {kBlackIcon, "40", kWhiteIcon, "23"}, "level", {2, 0}},
        ResultCase{"WhiteWinsBy18ThreeStars", 1, 23, 41, 2, false, "win", kRed, "star3.png",
                   {kWhiteIcon, "41", kBlackIcon, "23"}, "level", {2, 0}},
        ResultCase{"LevelUpAtSeven", 0, 40, 24, 7, true, "win", kRed, "star2.png",
                   {kBlackIcon, "40", kWhiteIcon, "24"}, "level_up", {7, 8}}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

// The shade darkens the whole window: in a window wider than the screens are laid out for,
// the bars beside the board as much as the board, through the fade in and out; once the
// result has gone the bars are plain again.
class ResultShade : public GameStage {
  public:
    ResultShade() : GameStage(fw::Size{1920, 1080}) {}
};

TEST_F(ResultShade, CoversTheBarsOfAWideWindowToo) {
    constexpr fw::Rgb kBackground{9, 173, 113};
    constexpr fw::Rgb kShaded{2, 43, 28};  // the background under (0, 0, 0, 192)
    fw::View* view = fw::Director::getInstance()->getView();
    view->setAspectLimits(1.5f, 16.0f / 9);
    view->setBarColor(kBackground);
    const fw::Rect frame = view->getViewport();
    ASSERT_GT(frame.minX(), 0) << "no bars";
    auto near = [](fw::Rgba p, fw::Rgb q, int tolerance = 3) {
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
               std::abs(p.b - q.b) <= tolerance;
    };
    // A point of the left bar, and the frame's own top-left corner.
    const int barX = static_cast<int>(frame.minX() / 2),
              frameX = static_cast<int>(frame.minX()) + 4;
    const int top = static_cast<int>(frame.maxY()) - 4;

    fw::Scene* scene = fw::Scene::create();
    scene->addChild(fw::ColorLayer::create(fw::Rgba{kBackground, 255}));
    ResultDialog* dialog = ResultDialog::create(0, 40, 24, 3, false, nullptr);
    scene->addChild(dialog, Dialog::Z_ORDER, Dialog::TAG);
    dialog->fadeIn(0.2f);
    h.runScene(scene);
    h.advance(0.1f);
    // Half faded in: the bars as dark as the frame, and neither plain nor fully dark.
    const fw::Rgba half = h.pixel(barX, top);
    EXPECT_TRUE(near(half, h.pixel(frameX, top).rgb())) << "bar and frame differ in mid-fade";
    EXPECT_FALSE(near(half, kBackground));
    EXPECT_FALSE(near(half, kShaded));
    h.advance(0.2f);
    for (int x : {barX, frameX, static_cast<int>(1920 - frame.minX() / 2)})
        EXPECT_TRUE(near(h.pixel(x, top), kShaded)) << "x " << x;
    EXPECT_TRUE(near(h.pixel(barX, 4), kShaded)) << "the bar's bottom";

    dialog->fadeOut(0.3f);
    h.advance(0.4f);
    ASSERT_TRUE(fw::Harness::findAll<ResultDialog>(scene).empty());
    EXPECT_TRUE(near(h.pixel(barX, top), kBackground));
    EXPECT_TRUE(near(h.pixel(frameX, top), kBackground));
}

}  // namespace
