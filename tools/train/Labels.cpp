/*
 * Turns a game's moves into labelled positions and stores them in binary files. planLabels decides
 * where a game's values come from, the caller solves the positions from firstSolved on, and
 * labelsFromPlan joins the two, with each score seen from the side to move. The files hold
 * LabelRecord as it lies in memory, so its layout is part of the format.
 */
#include "Labels.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "FileBytes.h"

namespace train {

namespace {

constexpr char LABEL_MAGIC[8] = {'R', 'V', 'L', 'A', 'B', 'E', 'L', '1'};

}  // namespace

std::vector<GameMove> gamePositions(const std::vector<Square>& moves) {
    std::vector<GameMove> out;
    GamePosition p = GamePosition::start();
    for (Square s : moves) {
        // The pass is made before the position is stored, so the stored side is the one that plays
        // the move. The board after the last move is not in the list.
        if (!p.canMove()) p.pass();
        out.push_back({p, s});
        if (!p.play(s)) return {};  // the records were checked; a fault here is the caller's
    }
    return out;
}

LabelPlan planLabels(const std::vector<Square>& moves, int solveEmpties) {
    LabelPlan plan;
    plan.positions = gamePositions(moves);
    for (std::size_t i = 0; i < plan.positions.size(); ++i) {
        // Each move fills one square, so all later positions are within the limit too. From the
        // usual 60 empties, a limit of 20 is first met at index 40.
        if (plan.positions[i].position.empties() <= solveEmpties) {
            plan.firstSolved = static_cast<int>(i);
            return plan;
        }
    }
    const Replay r = replayMoves(moves);
    if (r.status == ReplayStatus::finished) {
        plan.finishedEarly = true;
        plan.finalMarginForBlack = r.end.finalMargin(BLACK);
    } else {
        // The game stopped before any value was known, so it gives no labels.
        plan.positions.clear();
    }
    return plan;
}

std::vector<LabelRecord> labelsFromPlan(const LabelPlan& plan, const std::vector<int>& solved,
                                        std::uint32_t game, bool validation) {
    std::vector<LabelRecord> out;
    auto add = [&](const GamePosition& p, int score, LabelKind kind) {
        // The values follow the order of LabelRecord's members; both disc sets come first and
        // would swap unnoticed if those were reordered.
        out.push_back({p.discs(BLACK), p.discs(WHITE), game, static_cast<std::uint8_t>(p.side()),
                       static_cast<std::int8_t>(score), kind,
                       static_cast<std::uint8_t>(validation)});
    };
    if (plan.finishedEarly) {
        for (const GameMove& g : plan.positions) {
            const int m = plan.finalMarginForBlack;
            add(g.position, g.position.side() == BLACK ? m : -m, LabelKind::finished);
        }
        return out;
    }
    // solved[0] is read below, so an empty list must leave here.
    if (plan.firstSolved < 0 || solved.empty()) return out;
    const GamePosition& anchor = plan.positions[plan.firstSolved].position;
    for (int i = 0; i < plan.firstSolved; ++i) {
        const GamePosition& p = plan.positions[i].position;
        // The score belongs to the side to move at the anchor. If black is to move there and
        // scores +6, earlier positions get 6 with black to move and -6 with white.
        add(p, p.side() == anchor.side() ? solved[0] : -solved[0], LabelKind::propagated);
    }
    // solved may be shorter than the rest of the game, but never longer, as k indexes the
    // positions.
    for (std::size_t k = 0; k < solved.size(); ++k) {
        add(plan.positions[plan.firstSolved + k].position, solved[k], LabelKind::solved);
    }
    return out;
}

bool writeLabelFile(const std::string& path, const std::vector<LabelRecord>& records) {
    const std::uint32_t count = static_cast<std::uint32_t>(records.size());
    std::string bytes(LABEL_MAGIC, sizeof LABEL_MAGIC);
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    // Raw memory in the machine's byte order: a change to LabelRecord needs a new magic, or old
    // files of matching size would be misread.
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(LabelRecord));
    return replaceFileWhole(path, bytes);
}

// The count is believed only when the file's size agrees with it, so a damaged count never
// sizes an allocation.
bool readLabelFile(const std::string& path, std::vector<LabelRecord>& records) {
    constexpr std::size_t HEADER_BYTES = sizeof LABEL_MAGIC + sizeof(std::uint32_t);
    const FileBytes file = readFileBytes(path, MAX_LABEL_FILE_BYTES);
    // The size is tested first, since the count and magic are read from these first 12 bytes.
    if (!file || file.bytes->size() < HEADER_BYTES) return false;
    const std::vector<std::uint8_t>& bytes = *file.bytes;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + sizeof LABEL_MAGIC, sizeof count);
    if (std::memcmp(bytes.data(), LABEL_MAGIC, sizeof LABEL_MAGIC) != 0 ||
        bytes.size() != HEADER_BYTES + std::size_t{count} * sizeof(LabelRecord))
        return false;
    // Appends, so several files can fill one list; on failure the list is unchanged.
    const std::size_t at = records.size();
    records.resize(at + count);
    std::memcpy(records.data() + at, bytes.data() + HEADER_BYTES, count * sizeof(LabelRecord));
    return true;
}

}  // namespace train
