// The sound effects decode as Ogg Vorbis, are short and normalised, start and end quietly,
// and move in pitch the way their meaning asks.

#include <gtest/gtest.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace {

enum class Pitch { Rising, Falling };

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

const SoundCase kSounds[] = {
    {"sound/decide.ogg", 0.15, 0.8}, {"sound/lose.ogg", 0.5, 1.6},   {"sound/tap.ogg", 0.05, 0.25},
    {"sound/win.ogg", 0.5, 1.6},     {"sound/cancel.ogg", 0.1, 0.5}, {"sound/pass.ogg", 0.15, 0.8},
};

struct PitchCase {
    const char* name;
    Pitch pitch;
};

const PitchCase kPitches[] = {
    {"sound/win.ogg", Pitch::Rising},
    {"sound/lose.ogg", Pitch::Falling},
    {"sound/cancel.ogg", Pitch::Falling},
};

struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // the first channel
    std::vector<std::string> comments;
};

bool decode(const std::string& path, Decoded& out) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    const vorbis_comment* vc = ov_comment(&file, -1);
    for (int i = 0; i < vc->comments; ++i) out.comments.emplace_back(vc->user_comments[i]);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            return false;
        }
        if (n == 0) break;
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return true;
}

// The pitch over a span, by zero crossings of the signal. The effects
// are near-sine tones, for which that is the fundamental.
double crossingRate(const std::vector<float>& s, size_t from, size_t to, long rate) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings * static_cast<double>(rate) / (2.0 * static_cast<double>(to - from));
}

// The span of the signal that is above a tenth of its peak.
std::pair<size_t, size_t> audibleSpan(const std::vector<float>& s, float peak) {
    size_t first = 0, last = s.size();
    while (first < s.size() && std::fabs(s[first]) < peak / 10) ++first;
    while (last > first && std::fabs(s[last - 1]) < peak / 10) --last;
    return {first, last};
}

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class Sound : public testing::TestWithParam<SoundCase> {};

TEST_P(Sound, DecodesAsShortNormalisedMonoVorbis) {
    const SoundCase& c = GetParam();
    Decoded d;
    ASSERT_TRUE(decode(assets::resourcePath(c.name), d));
    EXPECT_EQ(d.channels, 1);
    EXPECT_EQ(d.rate, 44100);
    const double seconds = static_cast<double>(d.samples.size()) / d.rate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    float peak = 0;
    for (float v : d.samples) peak = std::max(peak, std::fabs(v));
    // Normalised close to full scale without clipping.
    EXPECT_GT(peak, 0.7f);
    EXPECT_LE(peak, 1.0f);
    // Starts from silence and fades out to it: no click at either edge.
    EXPECT_LT(std::fabs(d.samples.front()), 0.05f);
    const size_t edge = static_cast<size_t>(d.rate / 1000);  // 1 ms
    for (size_t i = 0; i < edge; ++i)
        EXPECT_LT(std::fabs(d.samples[d.samples.size() - 1 - i]), 0.02f) << "end " << i;
    bool tagged = false;
    for (const std::string& comment : d.comments)
        tagged = tagged || comment == "ENCODED_BY=reversi_sound (tools/sound)";
    EXPECT_TRUE(tagged);
}

TEST(Sounds, MoveInPitchAsTheirMeaningAsks) {
    for (const PitchCase& c : kPitches) {
        SCOPED_TRACE(c.name);
        Decoded d;
        ASSERT_TRUE(decode(assets::resourcePath(c.name), d));
        float peak = 0;
        for (float v : d.samples) peak = std::max(peak, std::fabs(v));
        auto [first, last] = audibleSpan(d.samples, peak);
        ASSERT_GT(last - first, static_cast<size_t>(d.rate / 10));
        const size_t quarter = (last - first) / 4;
        const double early = crossingRate(d.samples, first, first + quarter, d.rate);
        const double late = crossingRate(d.samples, last - quarter, last, d.rate);
        if (c.pitch == Pitch::Rising)
            EXPECT_GT(late, early * 1.3) << early << " Hz then " << late << " Hz";
        else
            EXPECT_LT(late, early / 1.2) << early << " Hz then " << late << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, Sound, testing::ValuesIn(kSounds), [](const auto& info) {
    std::string name = info.param.name + 6;  // past "sound/"
    return name.substr(0, name.find('.'));
});

}  // namespace
