// Synthesises the game's sound effects and encodes them as Ogg Vorbis:
//   reversi_sound OUTPUT_DIR
// writes decide.ogg, lose.ogg, tap.ogg, win.ogg, cancel.ogg and pass.ogg. Everything is
// computed from fixed numbers (the noise too), so every build makes the same files.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kPeak = 0.891f;  // -1 dBFS, headroom for the codec
constexpr const char* kGenerator = "reversi_sound (tools/sound)";

using Samples = std::vector<float>;

Samples silence(double seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0f);
}

// A sine partial that starts at `start`, rises over `attack` seconds (raised cosine, so it
// starts without a click) and then decays exponentially with time constant `tau`.
void partial(Samples& out, double start, double freq, double amp, double tau,
             double attack = 0.002) {
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < out.size(); ++i) {
        double t = static_cast<double>(i - first) / kRate;
        double env = std::exp(-t / tau);
        if (env < 1e-4) break;
        if (t < attack) env *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
        out[i] += static_cast<float>(amp * env * std::sin(kTwoPi * freq * t));
    }
}

// A soft mallet note: a fundamental with a few quieter, quicker overtones.
void note(Samples& out, double start, double freq, double amp, double tau) {
    partial(out, start, freq, amp, tau, 0.003);
    partial(out, start, freq * 2.0, amp * 0.22, tau * 0.45, 0.003);
    partial(out, start, freq * 3.0, amp * 0.06, tau * 0.25, 0.003);
    partial(out, start, freq * 4.0, amp * 0.05, tau * 0.15, 0.002);
}

// A tone whose pitch moves exponentially from f0 to f1 over its length, with a short rise
// and a smooth fall.
void glide(Samples& out, double start, double length, double f0, double f1, double amp) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t n = 0; n < count && first + n < out.size(); ++n) {
        double x = static_cast<double>(n) / count;
        double freq = f0 * std::pow(f1 / f0, x);
        phase += kTwoPi * freq / kRate;
        double env = std::min(1.0, x * length / 0.006) * std::pow(1 - x, 1.6);
        double wave = std::sin(phase) + 0.18 * std::sin(2 * phase);
        out[first + n] += static_cast<float>(amp * env * wave);
    }
}

// A short burst of band-limited noise: the knock of a disc on the board.
void knock(Samples& out, double start, double length, double amp) {
    uint32_t state = 0x2545F491u;
    double low = 0, band = 0;
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t n = 0; n < count && first + n < out.size(); ++n) {
        state = state * 1664525u + 1013904223u;
        double white = static_cast<double>(state >> 8) / (1 << 24) * 2 - 1;
        // State-variable band-pass around 1.8 kHz.
        const double f = 2 * std::sin(std::numbers::pi * 1800.0 / kRate), q = 0.9;
        low += f * band;
        double high = white - low - q * band;
        band += f * high;
        double env = std::exp(-static_cast<double>(n) / kRate / (length / 4));
        out[first + n] += static_cast<float>(amp * env * band);
    }
}

void finish(Samples& out) {
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0)
        for (float& s : out) s *= kPeak / peak;
    // A short fade at the end, so a cut tail never clicks.
    const size_t fade = std::min<size_t>(out.size(), kRate / 100);
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

// A wooden tap: the low body of a disc, a hollow wooden mode above it and a brief knock.
// A millisecond of lead-in keeps the codec's ringing before the attack in silence.
Samples tap() {
    Samples s = silence(0.16);
    const double at = 0.001;
    partial(s, at, 196, 0.55, 0.018, 0.0012);
    partial(s, at, 830, 0.9, 0.030, 0.0010);
    partial(s, at, 1870, 0.35, 0.012, 0.0008);
    partial(s, at, 3120, 0.12, 0.006, 0.0006);
    knock(s, at, 0.012, 0.8);
    return s;
}

// A soft chime: one bell-like note with a faint inharmonic shimmer.
Samples decide() {
    Samples s = silence(0.5);
    note(s, 0, 1046.50, 0.8, 0.16);
    partial(s, 0, 1046.50 * 2.76, 0.07, 0.05);
    partial(s, 0.045, 1567.98, 0.25, 0.12);
    return s;
}

// A falling tone.
Samples cancel() {
    Samples s = silence(0.28);
    glide(s, 0, 0.26, 880, 392, 0.8);
    return s;
}

// A rising figure: the notes of a major chord upwards, the last one ringing.
Samples win() {
    Samples s = silence(1.3);
    const double notes[] = {523.25, 659.26, 783.99, 1046.50};
    for (int i = 0; i < 4; ++i)
        note(s, 0.1 * i, notes[i], i == 3 ? 0.9 : 0.7, i == 3 ? 0.45 : 0.16);
    partial(s, 0.3, 1318.51, 0.18, 0.35);
    partial(s, 0.3, 1567.98, 0.14, 0.3);
    return s;
}

// A falling minor figure, slower and darker.
Samples lose() {
    Samples s = silence(1.25);
    const double notes[] = {392.00, 311.13, 261.63};
    for (int i = 0; i < 3; ++i) note(s, 0.2 * i, notes[i], 0.8, i == 2 ? 0.4 : 0.14);
    return s;
}

// Two gentle blips of the same pitch: the turn goes over.
Samples pass() {
    Samples s = silence(0.42);
    note(s, 0, 783.99, 0.7, 0.07);
    note(s, 0.14, 783.99, 0.7, 0.09);
    return s;
}

bool encode(const Samples& samples, const std::string& path, const std::string& title, int serial) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.5f) != 0) {
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_comment_add_tag(&comment, "ENCODED_BY", kGenerator);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    bool ok = true;
    auto writePage = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, page.header_len, file) ==
                       static_cast<size_t>(page.header_len);
        ok = ok &&
             std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
    };

    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) writePage(page);
            }
        }
    };
    constexpr size_t kChunk = 1024;
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[0]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reversi_sound OUTPUT_DIR\n");
        return 2;
    }
    struct Effect {
        const char* name;
        Samples (*make)();
    };
    const Effect effects[] = {{"decide", decide}, {"lose", lose},     {"tap", tap},
                              {"win", win},       {"cancel", cancel}, {"pass", pass}};
    int serial = 0x52560000;
    for (const Effect& e : effects) {
        Samples samples = e.make();
        finish(samples);
        std::string path = std::string(argv[1]) + "/" + e.name + ".ogg";
        if (!encode(samples, path, e.name, ++serial)) {
            std::fprintf(stderr, "reversi_sound: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
