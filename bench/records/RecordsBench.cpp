// Every year of the tournament archives read in both forms, the tagged text (WTH_YYYY.pgn) and
// the federation's binary files (WTH_YYYY.wtb with WTHOR.JOU and WTHOR.TRN): the time each
// form takes to read (the best of a few rounds), and whether every year gives the same number
// of games with the same results and moves in both.
//
//   records_bench [--text DIR] [--binary DIR] [--rounds N]
//   (defaults: wthor/ and wthor-wtb/ of the records folder $REVERSI_RECORDS, 3 rounds)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRecords.h"

namespace {

using Clock = std::chrono::steady_clock;

// A folder of the records folder, empty when REVERSI_RECORDS is not set.
std::string recordsFolder(const char* name) {
    const char* folder = std::getenv("REVERSI_RECORDS");
    return folder == nullptr || *folder == '\0' ? std::string() : std::string(folder) + "/" + name;
}

struct Settings {
    std::string text = recordsFolder("wthor");
    std::string binary = recordsFolder("wthor-wtb");
    int rounds = 3;
};

struct Year {
    std::string text, binary;
};

// The games of every file, in file order; false (the reason said) when one is refused.
bool readAll(const std::vector<std::string>& files,
             std::vector<std::vector<train::GameRecord>>& out, std::size_t& notes) {
    out.assign(files.size(), {});
    notes = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> faults;
        if (const std::string error = train::readArchiveGames(files[i], out[i], faults);
            !error.empty()) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return false;
        }
        notes += faults.size();
    }
    return true;
}

// The best of `rounds` readings of the files, in seconds; negative when one is refused.
double timeReading(const std::vector<std::string>& files, int rounds,
                   std::vector<std::vector<train::GameRecord>>& games, std::size_t& notes) {
    double best = -1;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        if (!readAll(files, games, notes)) return -1;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--text" && i + 1 < argc) {
            s.text = argv[++i];
        } else if (a == "--binary" && i + 1 < argc) {
            s.binary = argv[++i];
        } else if (a == "--rounds" && i + 1 < argc) {
            s.rounds = std::atoi(argv[++i]);
        } else {
            s.rounds = 0;
        }
    }
    if (s.rounds < 1) {
        std::fprintf(stderr, "usage: records_bench [--text DIR] [--binary DIR] [--rounds N]\n");
        return 2;
    }
    if (s.text.empty() || s.binary.empty()) {
        std::fprintf(stderr, "error: give --text DIR and --binary DIR, or set REVERSI_RECORDS to "
                             "the records folder holding wthor/ and wthor-wtb/ (see README.md)\n");
        return 2;
    }
    std::vector<Year> years;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(s.binary, error)) {
        if (entry.path().extension() != ".wtb") continue;
        const std::filesystem::path text =
            std::filesystem::path(s.text) /
            std::filesystem::path(entry.path().filename()).replace_extension(".pgn");
        if (std::filesystem::exists(text, error))
            years.push_back({text.string(), entry.path().string()});
    }
    if (years.empty()) {
        std::fprintf(stderr, "error: no year in both %s (.pgn) and %s (.wtb)\n", s.text.c_str(),
                     s.binary.c_str());
        return 1;
    }
    std::sort(years.begin(), years.end(),
              [](const Year& a, const Year& b) { return a.text < b.text; });
    std::vector<std::string> textFiles, binaryFiles;
    for (const Year& y : years) {
        textFiles.push_back(y.text);
        binaryFiles.push_back(y.binary);
    }

    std::vector<std::vector<train::GameRecord>> text, binary;
    std::size_t textNotes = 0, binaryNotes = 0;
    const double textSeconds = timeReading(textFiles, s.rounds, text, textNotes);
    const double binarySeconds = timeReading(binaryFiles, s.rounds, binary, binaryNotes);
    if (textSeconds < 0 || binarySeconds < 0) return 1;

    std::size_t textGames = 0, binaryGames = 0, sameGames = 0, textMoves = 0, binaryMoves = 0;
    int differingYears = 0;
    for (std::size_t y = 0; y < years.size(); ++y) {
        textGames += text[y].size();
        binaryGames += binary[y].size();
        std::size_t same = 0;
        for (const auto& g : text[y]) textMoves += g.moves.size();
        for (const auto& g : binary[y]) binaryMoves += g.moves.size();
        for (std::size_t i = 0; i < std::min(text[y].size(), binary[y].size()); ++i) {
            const train::GameRecord &a = text[y][i], &b = binary[y][i];
            same += a.moves == b.moves && a.blackDiscs == b.blackDiscs &&
                    a.whiteDiscs == b.whiteDiscs && a.year == b.year;
        }
        sameGames += same;
        if (same != text[y].size() || same != binary[y].size()) {
            ++differingYears;
            std::printf("differs %s: %zu games, %s: %zu games, %zu the same\n",
                        years[y].text.c_str(), text[y].size(), years[y].binary.c_str(),
                        binary[y].size(), same);
        }
    }
    std::printf(
        "years=%zu text_games=%zu binary_games=%zu same_games=%zu text_moves=%zu "
        "binary_moves=%zu differing_years=%d notes=%zu+%zu\n",
        years.size(), textGames, binaryGames, sameGames, textMoves, binaryMoves, differingYears,
        textNotes, binaryNotes);
    std::printf("read text=%.3f s binary=%.3f s (best of %d)\n", textSeconds, binarySeconds,
                s.rounds);
    return differingYears == 0 ? 0 : 1;
}
