#pragma once

// A small additive/FM synthesiser: notes with envelopes mixed into a buffer, filtered noise,
// loudness matching, and writers for 16-bit WAV and OGG Vorbis. Everything is deterministic.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen::audio {

/// Effect sounds are synthesised mono and written as the mixer plays them (44100 Hz, two
/// channels, 16 bit), so that loading one converts nothing; music is stereo at 44100 Hz.
inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 44100;

/// Loudness targets in dB of full scale: effects by their loudest 400 ms, music over its whole loop.
inline constexpr double kEffectLoudness = -16;
inline constexpr double kMusicLoudness = -22;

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

/// A mono buffer of samples in [-1, 1].
class Track {
public:
    explicit Track(double seconds, int rate = kEffectRate);

    void add(const Note& note);
    /// Noise through a one-pole band around `hz` (low values rumble, high ones hiss).
    void addNoise(double start, double seconds, double gain, double hz, const Envelope& envelope, std::uint32_t seed);
    /// A decaying echo `delay` seconds later at `feedback` level, wrapping round so loops stay seamless.
    void echo(double delay, double feedback, bool wrap);
    /// Scales the whole buffer by `gain`.
    void scale(double gain);
    /// The loudest RMS over 400 ms windows, in dB of full scale (a sound's loudness as heard).
    double momentaryLoudness() const;
    /// The RMS of the whole buffer in dB of full scale (a loop's loudness).
    double loudness() const;
    /// The largest absolute sample.
    double peak() const;
    /// Rounds peaks above 0.8 off smoothly so no sample reaches full scale.
    void limit();
    /// Short fades at both ends so a one-shot sound starts and stops without a click.
    void fadeEdges(double seconds);

    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }
    int rate() const { return rate_; }
    double seconds() const { return static_cast<double>(samples_.size()) / rate_; }

private:
    int rate_;
    std::vector<float> samples_;
};

/// Two channels at kMusicRate: every voice is synthesised once and placed by its pan.
class Stereo {
public:
    explicit Stereo(double seconds);

    /// `pan` from -1 (left) to 1 (right), equal power.
    void add(const Note& note, double pan = 0);
    void addNoise(double start, double seconds, double gain, double hz, const Envelope& envelope, std::uint32_t seed,
                  double pan = 0);
    /// A wrapped echo that bounces between the channels.
    void pingPong(double delay, double feedback);
    /// Brings the RMS of both channels together to `dbfs`, then limits the peaks.
    void setLoudness(double dbfs);

    const Track& left() const { return left_; }
    const Track& right() const { return right_; }
    double seconds() const { return left_.seconds(); }

private:
    Track left_, right_;
};

/// A MIDI note number as a frequency (69 = A4 = 440 Hz).
double midiHz(double note);

/// Scales a one-shot sound to kEffectLoudness and limits its peaks.
void matchEffectLoudness(Track& track);

/// 16-bit PCM WAV with the mono track on both channels.
void writeWav(const std::filesystem::path& file, const Track& track);
/// OGG Vorbis, stereo, with a fixed stream serial number so the bytes repeat from run to run.
void writeOgg(const std::filesystem::path& file, const Stereo& music, float quality);

}  // namespace assetgen::audio
