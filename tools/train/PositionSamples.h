// Labelled position files (PositionFile, as train-position-labels writes them) turned into
// fit samples. A directory's labelled-*.bin files are read in name order and converted a
// batch at a time, so that only the samples, not the records, grow with the data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "PatternFit.h"
#include "PositionFile.h"

namespace train {

struct PositionSampleCounts {
    std::size_t files = 0;
    std::size_t records = 0;
    std::size_t used = 0;     // exact or searched labels, now samples
    std::size_t skipped = 0;  // unlabelled, or labelled by a played game's margin only
};

// The training sample of a labelled record (its score in discs for the side to move).
Sample sampleOf(const PositionRecord& r);

// Whether a record's label is one a fit takes: an exact solve or a search.
bool fitsLabel(const PositionRecord& r);

class PositionSamples {
  public:
    explicit PositionSamples(int threads) : threads_(threads) {}

    // The samples of one file, or of every labelled-*.bin of a directory, appended to `out`;
    // "" or the first fault (the path named). A faulty file adds nothing; a directory with
    // one is to be given up (its earlier files' samples may be in `out`).
    std::string readFile(const std::string& path, std::vector<Sample>& out);
    std::string readDirectory(const std::string& dir, std::vector<Sample>& out);

    const PositionSampleCounts& counts() const { return counts_; }

    // The records a directory's labelled files hold, by their sizes: room to reserve, so
    // that the samples never need twice their memory while they grow.
    static std::size_t recordsIn(const std::string& dir);

  private:
    // A file's usable records into the batch (converted whenever it is full).
    std::string load(const std::string& path, std::vector<Sample>& out);
    void convert(std::vector<Sample>& out);

    int threads_;
    std::vector<PositionRecord> batch_;
    PositionSampleCounts counts_;
};

}  // namespace train
