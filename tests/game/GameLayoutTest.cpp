// The game screen by the player's colour: the player's counter below the board at the left
// with the player's disc icon and count, the computer's above it, the level box below at the
// right, and the home and undo buttons above at the right.

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameTestSupport.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "fw/fw.h"
#include "scenes/GameScene.h"

namespace {

constexpr const char* kWhiteIcon = "disk_count_white.png";
constexpr const char* kBlackIcon = "disk_count_black.png";
constexpr const char* const kFrames[] = {kWhiteIcon, kBlackIcon, "icon_home.png",
                                         "icon_undo.png"};

// Where a box or button stands, in layout units from the window's centre.
using Place = std::pair<long, long>;

struct SideCase {
    const char* name;
    int colorToggle;  // the toggle before the game: 0 gives the player black
    int player;
    // What the player's and the computer's counters show: icon and count.
    std::vector<std::string> playerBox, computerBox;
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

// The frames and texts drawn under a node, in drawing order.
std::vector<std::string> contentOf(fw::Node* node) {
    std::vector<std::string> found;
    fw::Harness::forEachNode(node, [&](fw::Node* n) {
        if (auto* label = dynamic_cast<fw::Label*>(n)) found.push_back(label->getString());
        if (auto* sprite = dynamic_cast<fw::Sprite*>(n))
            for (const char* frame : kFrames)
                if (showsFrame(sprite, frame)) found.push_back(frame);
    });
    return found;
}

class GameLayout : public GameStage, public ::testing::WithParamInterface<SideCase> {
  public:
    Place placeOf(fw::Node* node) const {
        fw::Vec2 offset = fw::Harness::centreOf(node) - centre();
        return {std::lround(offset.x / u()), std::lround(offset.y / u())};
    }
    // The scene's boxes (its own children) and buttons (its menu's items) by place.
    std::map<Place, std::vector<std::string>> shown(GameScene* scene) const {
        std::map<Place, std::vector<std::string>> found;
        for (fw::Node* child : scene->getChildren()) {
            if (dynamic_cast<fw::NineSliceSprite*>(child)) found[placeOf(child)] = contentOf(child);
            if (!dynamic_cast<fw::Menu*>(child)) continue;
            for (fw::Node* item : child->getChildren()) {
                auto* button = dynamic_cast<fw::MenuItem*>(item);
                if (button && !button->getChildren().empty())  // its normal image first
                    found[placeOf(item)] = contentOf(button->getChildren().front());
            }
        }
        return found;
    }
};

TEST_P(GameLayout, ThePlayersSideIsBelowTheBoardAndTheComputersAbove) {
    const SideCase& c = GetParam();
    GameData::getInstance()->colorToggle = c.colorToggle;
    GameData::getInstance()->currentLevel = 12;
    GameScene* scene = startGame();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(Engine::getInstance()->userColor, c.player);
    putPosition(scene, kOneEdge);  // six black discs to one white: the counts differ
    const std::map<Place, std::vector<std::string>> expected = {
        {{-212, -355}, c.playerBox},
        {{-212, 355}, c.computerBox},
        {{212, -355}, {fw::formatString(english("level").c_str(), 12)}},
        {{160, 365}, {"icon_home.png", english("home")}},
        {{258, 365}, {"icon_undo.png", english("undo")}},
    };
    EXPECT_EQ(shown(scene), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, GameLayout,
    ::testing::Values(SideCase{"PlayerBlack", 0, BLACK, {kBlackIcon, "6"}, {kWhiteIcon, "1"}},
                      SideCase{"PlayerWhite", 1, WHITE, {kWhiteIcon, "1"}, {kBlackIcon, "6"}}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return info.param.name; });

}  // namespace
