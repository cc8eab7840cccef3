#include "audio/Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/Files.h"

namespace assetgen::audio {

namespace {

constexpr double kTau = 2 * M_PI;
constexpr int kOggSerial = 0x5e7a11a;

double oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Triangle: return 1 - 4 * std::abs(p - 0.5);
        case Wave::Square: return p < 0.5 ? 0.7 : -0.7;  // softened so it sits with the others
        case Wave::Saw: return 0.8 * (2 * p - 1);
    }
    return 0;
}

double envelopeAt(const Envelope& e, double t, double held) {
    if (t < 0) return 0;
    double level;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    if (t > held) {
        const double r = (t - held) / std::max(e.release, 1e-4);
        // The release falls from wherever the note was when it was let go.
        const double atRelease = envelopeAt(e, held, held + 1);
        level = r >= 1 ? 0 : atRelease * (1 - r) * (1 - r);
    }
    return level;
}

// A little-endian number of `bytes` bytes, as WAV headers and samples are stored.
void putWord(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

Track::Track(double seconds) : samples_(static_cast<size_t>(std::max(0.0, seconds) * kSampleRate), 0.0f) {}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Track::add(const Note& note) {
    const auto first = static_cast<long>(note.start * kSampleRate);
    const auto count = static_cast<long>((note.seconds + note.envelope.release) * kSampleRate);
    const double hzEnd = note.hzEnd > 0 ? note.hzEnd : note.hz;
    double phase = 0, modPhase = 0;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<long>(samples_.size())) break;
        const double t = static_cast<double>(i) / kSampleRate;
        const double glide = std::min(1.0, t / std::max(note.seconds, 1e-4));
        double hz = note.hz * std::pow(hzEnd / note.hz, glide);
        if (note.vibrato > 0) hz *= std::pow(2.0, note.vibrato * std::sin(kTau * 5.5 * t) / 12.0);
        double modulation = 0;
        if (note.fmIndex > 0) {
            modPhase += hz * note.fmRatio / kSampleRate;
            // The FM brightness fades with the note, like a struck tone.
            modulation = note.fmIndex * std::exp(-3 * t) * std::sin(kTau * modPhase);
        }
        phase += hz / kSampleRate;
        samples_[static_cast<size_t>(at)] +=
            static_cast<float>(note.gain * envelopeAt(note.envelope, t, note.seconds) * oscillator(note.wave, phase + modulation / kTau));
    }
}

void Track::addNoise(double start, double seconds, double gain, double hz, const Envelope& envelope, std::uint32_t seed) {
    const auto first = static_cast<long>(start * kSampleRate);
    const auto count = static_cast<long>((seconds + envelope.release) * kSampleRate);
    // A band: the difference of two one-pole low-passes around the centre.
    const double lowCut = std::exp(-kTau * hz * 0.5 / kSampleRate);
    const double highCut = std::exp(-kTau * std::min(hz * 2.0, kSampleRate * 0.45) / kSampleRate);
    double wide = 0, narrow = 0;
    std::uint32_t state = seed ? seed : 1;
    for (long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        wide = (1 - highCut) * white + highCut * wide;
        narrow = (1 - lowCut) * white + lowCut * narrow;
        const long at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<long>(samples_.size())) break;
        const double t = static_cast<double>(i) / kSampleRate;
        samples_[static_cast<size_t>(at)] += static_cast<float>(gain * 3 * (wide - narrow) * envelopeAt(envelope, t, seconds));
    }
}

void Track::echo(double delay, double feedback, bool wrap) {
    const auto offset = static_cast<size_t>(delay * kSampleRate);
    if (offset == 0 || offset >= samples_.size()) return;
    // Two passes over a wrapped buffer let the tail of the end echo into the start.
    const int passes = wrap ? 2 : 1;
    std::vector<float> wet(samples_.size(), 0.0f);
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < samples_.size(); ++i) {
            size_t from;
            if (i >= offset) from = i - offset;
            else if (wrap) from = samples_.size() - offset + i;
            else continue;
            wet[i] = static_cast<float>(samples_[from] * feedback + wet[from] * feedback);
        }
    for (size_t i = 0; i < samples_.size(); ++i) samples_[i] += wet[i];
}

void Track::normalise(double peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const auto scale = static_cast<float>(peak / loudest);
    for (float& s : samples_) s *= scale;
}

void Track::fadeEdges(double seconds) {
    const auto n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        const auto k = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= k;
        samples_[samples_.size() - 1 - i] *= k;
    }
}

void writeWav(const std::filesystem::path& file, const Track& track) {
    const auto& s = track.samples();
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putWord(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putWord(out, 16, 4);
    putWord(out, 1, 2);  // PCM
    putWord(out, 1, 2);  // mono
    putWord(out, kSampleRate, 4);
    putWord(out, kSampleRate * 2, 4);
    putWord(out, 2, 2);
    putWord(out, 16, 2);
    out += "data";
    putWord(out, dataBytes, 4);
    for (float v : s) {
        const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        putWord(out, static_cast<std::uint16_t>(sample), 2);
    }
    writeFile(file, out);
}

void writeOgg(const std::filesystem::path& file, const Track& track, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "petalia assetgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kOggSerial);

    std::string out;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    const auto writePage = [&] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    const auto& s = track.samples();
    constexpr size_t kChunk = 4096;
    bool ended = false;
    for (size_t at = 0; !ended;) {
        const size_t n = std::min(kChunk, s.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage();
            ended = true;
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    writeFile(file, out);
}

}  // namespace assetgen::audio
