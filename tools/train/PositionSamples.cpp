/*
 * Turns labelled position files into fit samples. Records that pass the label filter gather in a
 * batch shared by the reading methods, and each full batch is converted by several threads into
 * slots appended to the caller's vector. A load can leave a part-filled batch behind, so the
 * public readers finish by converting or dropping it.
 */
#include "PositionSamples.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace train {

namespace {

constexpr const char* FILE_PREFIX = "labelled-";
constexpr const char* FILE_EXTENSION = ".bin";
// Records decoded before they are converted together: enough to keep the threads busy.
constexpr std::size_t BATCH_RECORDS = std::size_t{1} << 20;

// The labelled-*.bin files of a directory, in name order.
bool labelledFiles(const std::string& dir, std::vector<std::string>& paths) {
    std::error_code fault;
    for (const auto& entry : std::filesystem::directory_iterator(dir, fault)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(FILE_PREFIX) && entry.path().extension() == FILE_EXTENSION)
            paths.push_back(entry.path().string());
    }
    // Directory iteration has no specified order; sorting gives the samples the same order on each
    // run.
    std::sort(paths.begin(), paths.end());
    return !fault;
}

}  // namespace

Sample sampleOf(const PositionRecord& r) {
    // The evaluation reads the side to move's view only, so the mover plays black here.
    const GamePosition p = GamePosition::fromDiscs(r.mover, r.opponent, BLACK);
    return makeSample(p, r.score, false);
}

bool fitsLabel(const PositionRecord& r) {
    return r.kind == PositionLabel::exact || r.kind == PositionLabel::search;
}

void PositionSamples::convert(std::vector<Sample>& out) {
    const std::size_t at = out.size(), n = batch_.size();
    // Growing the vector before the threads start gives each record a fixed slot, so they write
    // without a lock and nothing reallocates under them.
    out.resize(at + n);
    // One thread per 1024 records begun, up to the limit: 3000 records take at most 3. At least
    // one keeps the divisions below valid.
    const int threads = std::max(1, std::min<int>(threads_, static_cast<int>(n / 1024) + 1));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // Adjacent slices cover the batch without gap or overlap: 10 records over 3 threads give
        // 0-3, 3-6 and 6-10, ends excluded.
        const std::size_t begin = n * t / threads, end = n * (t + 1) / threads;
        pool.emplace_back([&, begin, end] {
            for (std::size_t i = begin; i < end; ++i) out[at + i] = sampleOf(batch_[i]);
        });
    }
    for (std::thread& th : pool) th.join();
    batch_.clear();
}

std::string PositionSamples::load(const std::string& path, std::vector<Sample>& out) {
    std::vector<PositionRecord> records;
    const std::string error = PositionFile::read(path, records);
    if (!error.empty()) return error;
    ++counts_.files;
    counts_.records += records.size();
    for (const PositionRecord& r : records) {
        if (!fitsLabel(r)) {
            ++counts_.skipped;
            continue;
        }
        batch_.push_back(r);
        ++counts_.used;
        if (batch_.size() >= BATCH_RECORDS) convert(out);
    }
    return {};
}

std::string PositionSamples::readFile(const std::string& path, std::vector<Sample>& out) {
    const std::string error = load(path, out);
    convert(out);
    return error;
}

std::string PositionSamples::readDirectory(const std::string& dir, std::vector<Sample>& out) {
    std::vector<std::string> paths;
    if (!labelledFiles(dir, paths)) return "cannot read the directory " + dir;
    if (paths.empty())
        return "no " + std::string(FILE_PREFIX) + "*" + FILE_EXTENSION + " in " + dir;
    for (const std::string& p : paths) {
        const std::string error = load(p, out);
        if (!error.empty()) {
            // Records of earlier files may still wait here; left in place, they would enter the
            // next call's samples.
            batch_.clear();
            return error;
        }
    }
    convert(out);
    return {};
}

std::size_t PositionSamples::recordsIn(const std::string& dir) {
    std::vector<std::string> paths;
    labelledFiles(dir, paths);
    std::size_t records = 0;
    for (const std::string& p : paths) {
        std::error_code fault;
        const std::size_t bytes = std::filesystem::file_size(p, fault);
        // Skipped records count too, so this can exceed the samples made. A file of 56 bytes
        // counts as (56 - 16) / 20 = 2.
        if (!fault && bytes > PositionFile::HEADER_BYTES)
            records += (bytes - PositionFile::HEADER_BYTES) / PositionFile::RECORD_BYTES;
    }
    return records;
}

}  // namespace train
