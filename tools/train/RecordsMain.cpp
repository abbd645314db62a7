// train-records: reads the tournament archives, checks and cleans their games and writes the
// games file of the training steps (format in GameRecords.h).
//
//   train-records --wthor DIR --out FILE
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "GameRecords.h"
#include "Options.h"

int main(int argc, char** argv) {
    using namespace train;
    const Options options(argc, argv);
    const std::string dir = options.text("--wthor"), out = options.text("--out");
    if (dir.empty() || out.empty()) {
        std::fprintf(stderr, "usage: train-records --wthor DIR --out FILE\n");
        return 2;
    }
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".pgn") files.push_back(entry.path().string());
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "error: no .pgn files in %s\n", dir.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<GameRecord> raw;
    for (const std::string& path : files) {
        std::string text;
        if (const std::string fault = readRecordsFile(path, text); !fault.empty()) {
            std::fprintf(stderr, "error: %s\n", fault.c_str());
            return 1;
        }
        parseTaggedGames(text, raw);
    }
    RecordStats stats;
    const std::vector<GameRecord> games = cleanRecords(std::move(raw), stats);
    char summary[512];
    std::snprintf(summary, sizeof summary,
                  "records files=%zu read=%d broken=%d result_mismatch=%d duplicates=%d kept=%d "
                  "finished=%d validation=%d",
                  files.size(), stats.read, stats.broken, stats.resultMismatch, stats.duplicates,
                  stats.kept, stats.finished, stats.validation);
    const std::string header = "Made by tools/train (train-records) from " + dir + "\n" + summary +
                               "\nhash split result moves; lines in hash order";
    if (!writeGamesFile(out, games, header)) {
        std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", summary);
    return 0;
}
