/*
 * Turns descriptions of notes and noise into sample buffers, balances their loudness and writes
 * them as WAV or Ogg Vorbis. A note passes through renderNote, which picks the waveform once, to
 * renderWave, which walks its samples and hands each to a callback: Track adds it to one buffer,
 * Stereo to two with pan weights. Voices add to what is already there, while echoes, fades and
 * loudness matching work on the mix so far and so belong after the voices they should affect.
 * Oscillator phases count cycles, not radians. Both writers build the whole file in memory before
 * writing it.
 */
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

// A sine by table with linear interpolation: the same on every machine, and far cheaper than
// std::sin for the millions of samples a piece of music needs.
double sine(double phase) {
    // The phase is in cycles: 0.25 becomes p = 1024, a quarter of the table, where the sine is 1.
    constexpr int kSize = 4096;
    // Built on the first call and shared by later ones. The extra entry closes the cycle, so
    // table[i + 1] exists even for the last index.
    static const std::vector<double> table = [] {
        std::vector<double> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i) t[static_cast<size_t>(i)] = std::sin(kTau * i / kSize);
        return t;
    }();
    // Floor rather than truncation keeps negative phases, which FM can produce, in range: -0.25
    // becomes 0.75.
    const double p = (phase - std::floor(phase)) * kSize;
    // A phase a hair under 1 can round up to the table's end.
    const auto i = std::min(static_cast<size_t>(p), static_cast<size_t>(kSize - 1));
    const double f = p - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// The polynomial correction of a unit step at phase 0 for a wave advancing `dt` cycles a sample:
// subtracting it from a hard edge removes most of the aliasing a naive square or saw makes.
double polyBlep(double p, double dt) {
    // Just after the edge x runs from 0 to 1 and the result climbs from -1 to 0. With dt = 0.01
    // and p = 0.005, x is 0.5 and the result -0.25.
    if (p < dt) {
        const double x = p / dt;
        return x + x - x * x - 1;
    }
    // Just before the edge x runs from -1 to 0 and the result climbs from 0 to 1, so x = -0.5
    // gives 0.25.
    if (p > 1 - dt) {
        const double x = (p - 1) / dt;
        return x * x + x + x + 1;
    }
    return 0;
}

// One cycle of `W` at phase p (any real; the fraction counts), advancing dt cycles a sample.
template <Wave W>
double oscillator(double phase, double dt) {
    const double p = phase - std::floor(phase);
    if constexpr (W == Wave::Sine) {
        return sine(p);
    } else if constexpr (W == Wave::Triangle) {
        // Runs from -1 at p = 0 to 1 at p = 0.5 and back. It has no jump, so it needs no edge
        // correction.
        return 1 - 4 * std::abs(p - 0.5);
    } else if constexpr (W == Wave::Square) {  // softened so it sits with the others
        // Above half a cycle a sample, the zones before and after the edge would overlap in
        // polyBlep.
        dt = std::min(dt, 0.5);
        // The falling edge lies at p = 0.5. Shifting by half a cycle moves it to 0, where the same
        // correction applies with its sign reversed.
        const double half = p + 0.5 - std::floor(p + 0.5);
        return 0.7 * ((p < 0.5 ? 1 : -1) + polyBlep(p, dt) - polyBlep(half, dt));
    } else {
        dt = std::min(dt, 0.5);
        // The ramp climbs from -1 to 1 and drops at the wrap, so its one edge falls and the
        // correction is subtracted.
        return 0.8 * (2 * p - 1 - polyBlep(p, dt));
    }
}

// Silence maps to -200 instead of minus infinity, so gains computed from it stay finite.
double toDb(double level) { return level > 0 ? 20 * std::log10(level) : -200; }

// The envelope of one note, its level at the release worked out once.
class EnvelopeCurve {
public:
    // The release is floored at 0.1 ms because at() divides by it.
    EnvelopeCurve(const Envelope& e, double held) : e_(e), held_(held), release_(std::max(e.release, 1e-4)) {
        atRelease_ = held_ < 0 ? 0 : holding(held_);
    }
    double at(double t) const {
        if (t < 0) return 0;
        if (t <= held_) return holding(t);
        // Halfway through the release r is 0.5, so a note let go at level 0.6 is down to 0.6 *
        // 0.25 = 0.15.
        const double r = (t - held_) / release_;
        // The release falls from wherever the note was when it was let go.
        return r >= 1 ? 0 : atRelease_ * (1 - r) * (1 - r);
    }

private:
    // An attack or decay of zero fails its comparison and so never reaches its division. With
    // attack 0.005, decay 0.1 and sustain 0.6, t = 0.055 is halfway down the decay and gives 0.8.
    double holding(double t) const {
        if (t < e_.attack) return t / e_.attack;
        if (t < e_.attack + e_.decay) return 1 - (1 - e_.sustain) * (t - e_.attack) / e_.decay;
        return e_.sustain;
    }
    Envelope e_;
    double held_, release_, atRelease_ = 0;
};

// The waveform is a template parameter so that the inner loop doesn't choose it again for each
// sample.
template <Wave W, class Put>
void renderWave(const Note& note, int rate, long size, Put&& put) {
    const auto first = static_cast<long>(note.start * rate);
    const auto count = static_cast<long>((note.seconds + note.envelope.release) * rate);
    const double hzEnd = note.hzEnd > 0 ? note.hzEnd : note.hz;
    const bool steady = hzEnd == note.hz;
    const EnvelopeCurve envelope(note.envelope, note.seconds);
    // The glide and the FM decay advance by a fixed factor a sample.
    const double glideStep = std::pow(hzEnd / note.hz, 1.0 / (std::max(note.seconds, 1e-4) * rate));
    // The FM index shrinks by exp(-3) a second, to about 5% after one second, whatever the note's
    // length.
    const double decayStep = std::exp(-3.0 / rate);
    // The glide ends with the held part, and the release stays at the final pitch. From 440 to 880
    // Hz over one second at 44100, the factor 2^(1/44100) is applied 44100 times.
    const long glideEnd = static_cast<long>(std::max(note.seconds, 1e-4) * rate);
    double phase = 0, modPhase = 0, glided = note.hz, decay = 1;
    for (long i = 0; i < count; ++i, decay *= decayStep) {
        if (!steady && i > 0 && i <= glideEnd) glided *= glideStep;
        const long at = first + i;
        // A note starting before the buffer loses its head: envelope time, glide and FM decay
        // still advance, but both phases wait at 0 for the first sample inside.
        if (at < 0) continue;
        if (at >= size) break;
        const double t = static_cast<double>(i) / rate;
        double hz = glided;
        // A depth of 1 swings the pitch one semitone either way, between factors of 2^(-1/12) and
        // 2^(1/12).
        if (note.vibrato > 0) hz *= std::pow(2.0, note.vibrato * sine(5.5 * t) / 12.0);
        double modulation = 0;
        if (note.fmIndex > 0) {
            modPhase += hz * note.fmRatio / rate;
            // The FM brightness fades with the note, like a struck tone.
            modulation = note.fmIndex * decay * sine(modPhase);
        }
        const double dt = hz / rate;
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // the pitch; hz * t would jump.
        phase += dt;
        // The modulation is in radians, hence the division by kTau. It shifts only this sample's
        // phase and is not accumulated.
        put(at, note.gain * envelope.at(t) * oscillator<W>(phase + modulation / kTau, dt));
    }
}

// Renders `note` at `rate`, handing each sample to `put(index, value)`; indexes stop at `size`.
template <class Put>
void renderNote(const Note& note, int rate, long size, Put&& put) {
    switch (note.wave) {
        case Wave::Sine: return renderWave<Wave::Sine>(note, rate, size, put);
        case Wave::Triangle: return renderWave<Wave::Triangle>(note, rate, size, put);
        case Wave::Square: return renderWave<Wave::Square>(note, rate, size, put);
        case Wave::Saw: return renderWave<Wave::Saw>(note, rate, size, put);
    }
}

// A little-endian number of `bytes` bytes, as WAV headers and samples are stored.
void putWord(std::string& out, std::uint32_t v, int bytes) {
    // Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

// A negative length gives an empty buffer, and a fraction of a sample is dropped.
Track::Track(double seconds, int rate) : rate_(rate), samples_(static_cast<size_t>(std::max(0.0, seconds) * rate), 0.0f) {}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Track::add(const Note& note) {
    // renderNote keeps the index inside the size passed here, so the callback needs no check. Sums
    // may pass 1 until limit() is called.
    renderNote(note, rate_, static_cast<long>(samples_.size()),
               [this](long at, double v) { samples_[static_cast<size_t>(at)] += static_cast<float>(v); });
}

void Track::addNoise(double start, double seconds, double gain, double hz, const Envelope& envelope, std::uint32_t seed) {
    const auto first = static_cast<long>(start * rate_);
    const auto count = static_cast<long>((seconds + envelope.release) * rate_);
    // A band: the difference of two one-pole low-passes around the centre.
    const double lowCut = std::exp(-kTau * hz * 0.5 / rate_);
    // The upper cutoff stays below half the sample rate: at 44100, a centre of 12000 Hz asks for
    // 24000 and gets 19845.
    const double highCut = std::exp(-kTau * std::min(hz * 2.0, rate_ * 0.45) / rate_);
    double wide = 0, narrow = 0;
    const EnvelopeCurve curve(envelope, seconds);
    // The same seed always gives the same noise; 0 and 1 give the same sequence.
    std::uint32_t state = seed ? seed : 1;
    for (long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // Uses the upper 24 bits, since the low bits of this kind of generator repeat in short
        // cycles. The range 0 to 16777215 maps to -1 up to just under 1.
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        wide = (1 - highCut) * white + highCut * wide;
        narrow = (1 - lowCut) * white + lowCut * narrow;
        const long at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<long>(samples_.size())) break;
        const double t = static_cast<double>(i) / rate_;
        samples_[static_cast<size_t>(at)] += static_cast<float>(gain * 3 * (wide - narrow) * curve.at(t));
    }
}

void Track::echo(double delay, double feedback, bool wrap) {
    const auto offset = static_cast<size_t>(delay * rate_);
    // A delay under one sample, or as long as the buffer, leaves the samples unchanged.
    if (offset == 0 || offset >= samples_.size()) return;
    // A feedback comb in place; a second pass over the wrapped start lets the tail of the end
    // echo into the start, so a loop stays seamless.
    const size_t n = samples_.size();
    std::vector<float> dry(samples_.begin(), samples_.begin() + static_cast<long>(std::min(n, offset)));
    // Reads samples that already carry echoes, which makes the echo repeat: at feedback 0.5 a
    // click of 1 returns as 0.5, then 0.25.
    for (size_t i = offset; i < n; ++i) samples_[i] += static_cast<float>(feedback) * samples_[i - offset];
    if (!wrap) return;
    for (size_t i = 0; i < offset; ++i) samples_[i] = dry[i] + static_cast<float>(feedback) * samples_[n - offset + i];
    // Feeds forward only what the wrap added to the start, because the dry part was already echoed
    // in the first pass.
    for (size_t i = offset; i < 2 * offset && i < n; ++i) samples_[i] += static_cast<float>(feedback) * (samples_[i - offset] - dry[i - offset]);
}

void Track::scale(double gain) {
    for (float& s : samples_) s = static_cast<float>(s * gain);
}

double Track::momentaryLoudness() const {
    // At 44100 the window is 17640 samples and moves on by 2205, so neighbouring windows overlap
    // and a short burst isn't split between two.
    const auto window = static_cast<size_t>(0.4 * rate_), step = static_cast<size_t>(0.05 * rate_);
    if (samples_.empty()) return toDb(0);
    double loudest = 0;
    for (size_t from = 0;; from += step) {
        const size_t to = std::min(samples_.size(), from + window);
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples_[i]) * samples_[i];
        // A sound shorter than the window is heard over its own length.
        loudest = std::max(loudest, sum / static_cast<double>(std::min(window, samples_.size())));
        if (to == samples_.size()) break;
    }
    return toDb(std::sqrt(loudest));
}

double Track::loudness() const {
    double sum = 0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return toDb(samples_.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples_.size())));
}

double Track::peak() const {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    return loudest;
}

void Track::limit() {
    constexpr double kKnee = 0.8, kRoom = 0.18;  // never above 0.98
    for (float& s : samples_) {
        const double a = std::abs(s);
        // The curve leaves the knee with slope 1, so there is no kink: 0.8 stays 0.8 and 1.0
        // becomes about 0.945.
        if (a > kKnee) s = static_cast<float>(std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), s));
    }
}

void matchEffectLoudness(Track& track) {
    // Two rounds: limiting the peaks takes a little off, the second round gives it back.
    for (int round = 0; round < 2; ++round) {
        const double now = track.momentaryLoudness();
        // Silence reads as -200 dB and has no level to raise, so it is left alone.
        if (now < -150) return;
        // A sound at -22 dB needs 6 dB more to reach -16, a factor of about 1.995.
        track.scale(std::pow(10.0, (kEffectLoudness - now) / 20));
        track.limit();
    }
}

Stereo::Stereo(double seconds) : left_(seconds, kMusicRate), right_(seconds, kMusicRate) {}

void Stereo::add(const Note& note, double pan) {
    // Pan maps to an angle from 0 to a quarter turn. The centre gives both channels a weight of 1;
    // hard left gives 1.414 and 0, the same total power.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * M_PI / 4;
    const auto l = static_cast<float>(std::cos(angle) * M_SQRT2), r = static_cast<float>(std::sin(angle) * M_SQRT2);
    auto& left = left_.samples();
    auto& right = right_.samples();
    renderNote(note, kMusicRate, static_cast<long>(left.size()), [&](long at, double v) {
        left[static_cast<size_t>(at)] += l * static_cast<float>(v);
        right[static_cast<size_t>(at)] += r * static_cast<float>(v);
    });
}

void Stereo::addNoise(double start, double seconds, double gain, double hz, const Envelope& envelope, std::uint32_t seed,
                      double pan) {
    // Rendered on its own short buffer, then placed in both channels.
    Track burst(seconds + envelope.release + 0.01, kMusicRate);
    burst.addNoise(0, seconds, gain, hz, envelope, seed);
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * M_PI / 4;
    const auto l = static_cast<float>(std::cos(angle) * M_SQRT2), r = static_cast<float>(std::sin(angle) * M_SQRT2);
    // A negative start is moved to 0, so the burst plays whole instead of losing its head as in
    // Track::addNoise.
    const auto first = static_cast<size_t>(std::max(0.0, start) * kMusicRate);
    auto& left = left_.samples();
    auto& right = right_.samples();
    for (size_t i = 0; i < burst.samples().size() && first + i < left.size(); ++i) {
        left[first + i] += l * burst.samples()[i];
        right[first + i] += r * burst.samples()[i];
    }
}

void Stereo::pingPong(double delay, double feedback) {
    // Each channel echoes the other's, in place; the start is echoed again from the end so the
    // loop point stays seamless.
    const auto offset = static_cast<size_t>(delay * kMusicRate);
    auto& l = left_.samples();
    auto& r = right_.samples();
    const size_t n = l.size();
    // With more than two delays of room, the wrap below reads from the end without touching the
    // start it is rewriting.
    if (offset == 0 || 2 * offset >= n) return;
    const auto fb = static_cast<float>(feedback);
    const std::vector<float> dryL(l.begin(), l.begin() + static_cast<long>(offset)), dryR(r.begin(), r.begin() + static_cast<long>(offset));
    // Both reads lie a full delay back, so updating l[i] first doesn't disturb r[i]. A click on
    // the left returns on the right, then on the left again.
    for (size_t i = offset; i < n; ++i) {
        l[i] += fb * r[i - offset];
        r[i] += fb * l[i - offset];
    }
    for (size_t i = 0; i < offset; ++i) {
        l[i] = dryL[i] + fb * r[n - offset + i];
        r[i] = dryR[i] + fb * l[n - offset + i];
    }
    // The changed start feeds the next stretch again.
    for (size_t i = offset; i < 2 * offset; ++i) {
        l[i] += fb * (r[i - offset] - dryR[i - offset]);
        r[i] += fb * (l[i - offset] - dryL[i - offset]);
    }
}

void Stereo::setLoudness(double dbfs) {
    for (int round = 0; round < 2; ++round) {
        double sum = 0;
        for (const Track* t : {&left_, &right_})
            for (float s : t->samples()) sum += static_cast<double>(s) * s;
        // One RMS and one gain serve both channels, so scaling keeps the balance between them. The
        // minimum of 1 avoids dividing by zero for an empty buffer.
        const double rms = std::sqrt(sum / static_cast<double>(2 * std::max<size_t>(1, left_.samples().size())));
        const double gain = std::pow(10.0, (dbfs - toDb(rms)) / 20);
        for (Track* t : {&left_, &right_}) {
            t->scale(gain);
            t->limit();
        }
    }
}

void Track::fadeEdges(double seconds) {
    // At most half the buffer, so the two fades never overlap. The weight starts at 0, which makes
    // the very first and last samples silent.
    const auto n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * rate_));
    for (size_t i = 0; i < n; ++i) {
        const auto k = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= k;
        samples_[samples_.size() - 1 - i] *= k;
    }
}

void writeWav(const std::filesystem::path& file, const Track& track) {
    constexpr std::uint32_t kChannels = 2;
    const auto& s = track.samples();
    // Each mono sample takes four bytes, two per channel: one second at 44100 is 176400 bytes of
    // data after a 44-byte header.
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2 * kChannels);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putWord(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putWord(out, 16, 4);
    putWord(out, 1, 2);  // PCM
    putWord(out, kChannels, 2);
    putWord(out, static_cast<std::uint32_t>(track.rate()), 4);
    putWord(out, static_cast<std::uint32_t>(track.rate()) * 2 * kChannels, 4);
    putWord(out, 2 * kChannels, 2);
    putWord(out, 16, 2);
    out += "data";
    putWord(out, dataBytes, 4);
    for (float v : s) {
        // Clamping comes first because a value beyond full scale would wrap round in 16 bits and
        // click.
        const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        for (std::uint32_t channel = 0; channel < kChannels; ++channel) putWord(out, static_cast<std::uint16_t>(sample), 2);
    }
    writeFile(file, out);
}

void writeOgg(const std::filesystem::path& file, const Stereo& music, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kMusicRate, quality) != 0) {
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
    // The decoder needs these three headers first and in this order. Flushing them afterwards
    // makes the audio start on a fresh page, as Ogg Vorbis requires.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    const auto writePage = [&] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    const auto& s = music.left().samples();
    const auto& r = music.right().samples();
    constexpr size_t kChunk = 4096;
    bool ended = false;
    for (size_t at = 0; !ended;) {
        const size_t n = std::min(kChunk, s.size() - at);
        if (n == 0) {
            // A write of zero samples tells the encoder that no more input follows, so it releases
            // its remaining blocks and marks the last packet.
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + n), buffer[0]);
            std::copy(r.begin() + static_cast<long>(at), r.begin() + static_cast<long>(at + n), buffer[1]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // The encoder holds samples back until a block is complete, so one chunk may yield no
        // block or several.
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
        // Ends the loop even if no page carried the end mark, after writing whatever the stream
        // still holds.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage();
            ended = true;
        }
    }

    // Torn down in reverse: the block refers to the encoder state, and that state refers to info,
    // which therefore goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    writeFile(file, out);
}

}  // namespace assetgen::audio
