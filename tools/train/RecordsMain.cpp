// train-records: reads the tournament archives, checks and cleans their games and writes the
// games file of the training steps (format in GameRecords.h).
//
//   train-records --wthor PATH --out FILE
//
// PATH is a folder of yearly archives, the tagged text form (*.pgn) or the federation's binary
// files (*.wtb, with WTHOR.JOU and WTHOR.TRN beside them), or one such file. A year found in
// both forms is read once, from its text.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRecords.h"
#include "Options.h"

namespace {

// Damaged games are named one a line up to this many; the rest are counted.
constexpr std::size_t LISTED_FAULTS = 20;

void listFaults(const char* what, const std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < faults.size() && i < LISTED_FAULTS; ++i)
        std::fprintf(stderr, "%s: %s\n", what, faults[i].c_str());
    if (faults.size() > LISTED_FAULTS)
        std::fprintf(stderr, "%s: %zu more\n", what, faults.size() - LISTED_FAULTS);
}

bool isArchiveName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".pgn" || extension == ".wtb";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace train;
    const Options options(argc, argv);
    const std::string dir = options.text("--wthor"), out = options.text("--out");
    if (dir.empty() || out.empty()) {
        std::fprintf(stderr, "usage: train-records --wthor PATH --out FILE\n");
        return 2;
    }
    std::vector<std::string> files;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        files.push_back(dir);
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            if (isArchiveName(entry.path())) files.push_back(entry.path().string());
        }
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "error: no .pgn or .wtb files in %s\n", dir.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    // The same year twice would count every game twice (as duplicates).
    std::erase_if(files, [&](const std::string& path) {
        const std::filesystem::path p(path);
        return p.extension() == ".wtb" &&
               std::find(files.begin(), files.end(),
                         std::filesystem::path(p).replace_extension(".pgn").string()) != files.end();
    });
    std::vector<GameRecord> raw;
    std::vector<std::string> notes;
    for (const std::string& path : files) {
        if (const std::string fault = readArchiveGames(path, raw, notes); !fault.empty()) {
            std::fprintf(stderr, "error: %s\n", fault.c_str());
            return 1;
        }
    }
    RecordStats stats;
    const std::vector<GameRecord> games = cleanRecords(std::move(raw), stats);
    listFaults("note", notes);
    listFaults("skipped", stats.brokenGames);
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
