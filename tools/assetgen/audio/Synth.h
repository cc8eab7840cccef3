#pragma once

// A small additive/FM synthesiser: notes with envelopes mixed into a mono buffer, filtered
// noise, and writers for 16-bit WAV and OGG Vorbis. Everything is deterministic.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen::audio {

inline constexpr int kSampleRate = 22050;

/// Attack, decay and release in seconds; sustain as a fraction of the peak.
struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.1;
};

enum class Wave { Sine, Triangle, Square, Saw };

/// One note: `seconds` long (before the release), at `hz`, gliding to `hzEnd` when it is set.
/// An FM modulator at `fmRatio` × the pitch with index `fmIndex` colours the tone (0 for none).
struct Note {
    double start = 0, seconds = 0.2, hz = 440, hzEnd = 0;
    double gain = 0.3;
    Wave wave = Wave::Sine;
    Envelope envelope;
    double fmRatio = 0, fmIndex = 0;
    double vibrato = 0;  ///< depth in semitones at 5.5 Hz
};

/// A mono buffer of samples in [-1, 1] at kSampleRate.
class Track {
public:
    explicit Track(double seconds);

    void add(const Note& note);
    /// Noise through a one-pole band around `hz` (low values rumble, high ones hiss).
    void addNoise(double start, double seconds, double gain, double hz, const Envelope& envelope, std::uint32_t seed);
    /// A decaying echo `delay` seconds later at `feedback` level, wrapping round so loops stay seamless.
    void echo(double delay, double feedback, bool wrap);
    /// Scales the whole buffer so its loudest sample reaches `peak`.
    void normalise(double peak);
    /// Short fades at both ends so a one-shot sound starts and stops without a click.
    void fadeEdges(double seconds);

    const std::vector<float>& samples() const { return samples_; }
    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

private:
    std::vector<float> samples_;
};

/// A MIDI note number as a frequency (69 = A4 = 440 Hz).
double midiHz(double note);

/// 16-bit PCM mono WAV.
void writeWav(const std::filesystem::path& file, const Track& track);
/// OGG Vorbis, mono, with a fixed stream serial number so the bytes repeat from run to run.
void writeOgg(const std::filesystem::path& file, const Track& track, float quality);

}  // namespace assetgen::audio
