// The board view: its geometry at several frame widths, taps on cells, discs with the
// turning animation and the legal-move marks.

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "fw/fw.h"
#include "scenes/BoardLayer.h"
#include "scenes/TitleScene.h"

namespace {

std::string frameName(const fw::Sprite* sprite) {
    for (const char* name : {"disk_black.png", "disk_white.png", "flip.png", "circle.png"}) {
        fw::SpriteFrame* frame = fw::SpriteFrameCache::getInstance()->getFrame(name);
        if (frame && frame->getRect() == sprite->getTextureRect()) return name;
    }
    return "?";
}

struct BoardOnStage {
    std::vector<int> taps;
    BoardLayer* board = nullptr;

    // A board as the game screen makes it, centred in the window over the line colour.
    BoardOnStage(fw::Harness& h, float lineWidth) {
        fw::Size window = h.frameSize();
        fw::Scene* scene = fw::Scene::create();
        scene->addChild(fw::ColorLayer::create({9, 173, 113, 255}, window));
        board = BoardLayer::create({37, 203, 146, 255}, {9, 173, 113, 255}, {602, 602}, lineWidth,
                                   [this](int cell) { taps.push_back(cell); });
        board->setAnchorPoint({0.5f, 0.5f});
        board->setPosition(window.width / 2, window.height / 2);
        scene->addChild(board);
        h.runScene(scene);
    }
};

struct GeometryCase {
    fw::Size frame;
    float lineWidth;
    int line, cell, board;
    bool pixelAligned;  // the board's corner falls on a whole pixel
};

class BoardGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(BoardGeometry, CellsLinesBoardAndDotsFollowTheFrameWidth) {
    const GeometryCase& c = GetParam();
    fw::Harness h(c.frame);
    fw::Files::getInstance()->addSearchDir(REVERSI_RESOURCES_DIR);
    fw::Files::getInstance()->addSearchDir(REVERSI_SOURCE_RESOURCES_DIR);
    ASSERT_TRUE(TitleScene::loadSheet());
    BoardOnStage stage(h, c.lineWidth);
    BoardLayer* board = stage.board;
    EXPECT_EQ(board->getLineWidth(), c.line);
    EXPECT_EQ(board->getCellSize(), fw::Size(static_cast<float>(c.cell), static_cast<float>(c.cell)));
    EXPECT_EQ(board->getContentSize(),
              fw::Size(static_cast<float>(c.board), static_cast<float>(c.board)));

    // Cell (0, 7) is the lower-left one; columns and rows step by a cell and a line.
    const float step = static_cast<float>(c.cell + c.line);
    EXPECT_EQ(board->getCellCenter(56), fw::Vec2(c.cell / 2.0f, c.cell / 2.0f));
    EXPECT_EQ(board->getCellCenter(7), fw::Vec2(7 * step + c.cell / 2.0f, 7 * step + c.cell / 2.0f));

    // The four dots sit on the crossings around the central 4x4 block.
    std::vector<fw::Vec2> dots;
    for (fw::Sprite* s : fw::Harness::findAll<fw::Sprite>(board))
        if (frameName(s) == "circle.png") {
            dots.push_back(s->getPosition());
            EXPECT_EQ(s->getZOrder(), 1);
            EXPECT_EQ(s->getColor(), (fw::Rgb{9, 173, 113}));
        }
    const float low = 2 * step - c.line / 2.0f, high = 6 * step - c.line / 2.0f;
    EXPECT_EQ(dots, (std::vector<fw::Vec2>{{low, low}, {high, low}, {low, high}, {high, high}}));

    // The gaps show what is behind: the line colour between two cells, the cell colour inside.
    if (!c.pixelAligned) return;
    fw::Vec2 origin = board->toWorld({0, 0});
    int gapX = static_cast<int>(origin.x) + c.cell + c.line / 2;
    int midY = static_cast<int>(origin.y) + c.cell / 2;
    EXPECT_EQ(h.pixel(gapX, midY).rgb(), (fw::Rgb{9, 173, 113}));
    EXPECT_EQ(h.pixel(static_cast<int>(origin.x) + c.cell / 2, midY).rgb(), (fw::Rgb{37, 203, 146}));
}

INSTANTIATE_TEST_SUITE_P(Frames, BoardGeometry,
                         ::testing::Values(GeometryCase{{640, 1136}, 2, 2, 74, 606, true},
                                           GeometryCase{{1080, 1920}, 2, 3, 125, 1021, true},
                                           // 1 x 0.3125 rounds to 0: drawn 1 pixel wide
                                           GeometryCase{{200, 356}, 1, 1, 23, 191, false}));

class Board : public GameStage {};

TEST_F(Board, TapsReportTheCellUnderTheFingerAndNothingOnTheLines) {
    BoardOnStage stage(h, 2);
    BoardLayer* board = stage.board;
    fw::Vec2 origin = board->toWorld({0, 0});
    fw::Size size = board->getContentSize();
    h.tap(origin + fw::Vec2(3, size.height - 3));  // top-left corner of the board
    h.tap(origin + fw::Vec2(size.width - 3, 3));   // bottom-right
    h.tap(board->toWorld(board->getCellCenter(8 * 2 + 5)));
    h.tap(origin + fw::Vec2(75, 37));  // on the line between the two lower-left cells
    EXPECT_EQ(stage.taps, (std::vector<int>{0, 63, 21}));
}

TEST_F(Board, DiscsArePlacedAtOnceTurnOverInThreeTenthsAndCanBeRemoved) {
    BoardOnStage stage(h, 2);
    BoardLayer* board = stage.board;
    const float u = 1;
    auto disk = [&] { return dynamic_cast<fw::Sprite*>(board->getChildByTag(3 + 8 * 4 + 10)); };

    board->setDisk(3, 4, 0, true);  // a new disc: placed without animation whatever flip says
    ASSERT_NE(disk(), nullptr);
    EXPECT_EQ(frameName(disk()), "disk_black.png");
    EXPECT_EQ(disk()->getPosition(), board->getCellCenter(3 + 8 * 4));
    EXPECT_EQ(disk()->getZOrder(), 2);
    EXPECT_EQ(disk()->getNumberOfRunningActions(), 0u);

    board->setDisk(3, 4, 2, true);
    struct Moment {
        int frames;  // of 1/64 s since the flip began
        const char* frame;
        float scaleX;
    };
    // 0.1 s wait, 0.1 s to edge-on, the new face, 0.1 s back.
    const Moment moments[] = {{6, "disk_black.png", u},        {10, "disk_black.png", 0.4375f * u},
                              {12, "disk_black.png", 0.125f * u}, {13, "disk_white.png", 0.03125f * u},
                              {16, "disk_white.png", 0.5f * u},   {20, "disk_white.png", u}};
    h.setFrameDelta(1.0f / 64);
    int done = 0;
    for (const Moment& m : moments) {
        h.step(m.frames - done);
        done = m.frames;
        EXPECT_EQ(frameName(disk()), m.frame) << m.frames;
        EXPECT_NEAR(disk()->getScaleX(), m.scaleX, 0.01f) << m.frames;
        EXPECT_FLOAT_EQ(disk()->getScaleY(), u) << m.frames;
    }
    EXPECT_EQ(disk()->getNumberOfRunningActions(), 0u);

    board->setDisk(3, 4, 0, false);  // switched at once
    EXPECT_EQ(frameName(disk()), "disk_black.png");
    board->setDisk(3, 4, 1, false);
    EXPECT_EQ(disk(), nullptr);
}

TEST_F(Board, ASwitchDuringATurnWinsOverTheTurn) {
    BoardOnStage stage(h, 2);
    BoardLayer* board = stage.board;
    board->setDisk(0, 0, 0, false);
    board->setDisk(0, 0, 2, true);
    h.step(3);
    board->setDisk(0, 0, 0, false);  // a refresh while the disc is still turning
    h.step(30);
    auto* disk = dynamic_cast<fw::Sprite*>(board->getChildByTag(10));
    EXPECT_EQ(frameName(disk), "disk_black.png");
    EXPECT_FLOAT_EQ(disk->getScaleX(), 1.0f);
}

TEST_F(Board, MarksAreMadeOnFirstUseThenOnlyShownOrHiddenAndFadeInWhenAsked) {
    BoardOnStage stage(h, 2);
    BoardLayer* board = stage.board;
    auto mark = [&] { return dynamic_cast<fw::Sprite*>(board->getChildByTag(6 + 8 * 1 + 100)); };
    board->setCanFlip(6, 1, false, true);
    EXPECT_EQ(mark(), nullptr);

    board->setCanFlip(6, 1, true, false);
    ASSERT_NE(mark(), nullptr);
    EXPECT_EQ(frameName(mark()), "flip.png");
    EXPECT_EQ(mark()->getColor(), (fw::Rgb{9, 173, 113}));
    EXPECT_EQ(mark()->getOpacity(), 255);
    EXPECT_EQ(mark()->getPosition(), board->getCellCenter(14));

    fw::Sprite* first = mark();
    board->setCanFlip(6, 1, false, false);
    EXPECT_EQ(mark(), first);
    EXPECT_FALSE(mark()->isVisible());

    board->setCanFlip(6, 1, true, true);  // 0.2 s hidden, then 0.1 s of fading in
    EXPECT_TRUE(mark()->isVisible());
    EXPECT_EQ(mark()->getOpacity(), 0);
    h.step(12);  // 0.1875 s
    EXPECT_EQ(mark()->getOpacity(), 0);
    h.step(4);  // 0.25 s: half way
    EXPECT_NEAR(mark()->getOpacity(), 128, 10);
    h.step(4);
    EXPECT_EQ(mark()->getOpacity(), 255);
    EXPECT_EQ(mark(), first);
}

}  // namespace
