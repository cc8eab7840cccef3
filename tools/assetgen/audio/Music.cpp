// The music: a title theme, a calm shop theme, four livelier day themes in major keys and a tense
// pest-alarm theme, in stereo. Each is composed from chord progressions, a groove and melodies
// grown from seeded motifs, and loops seamlessly over whole bars. The day themes run over a minute
// and they and the shop theme are a first section and a contrasting second one with its own chords, a
// melody in a higher register, bell-like stabs and a lighter groove at its start, so the two
// passes of a two-minute day do not repeat one short loop.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "audio/Sounds.h"

namespace assetgen::audio {

namespace {

enum class Groove { Gentle, Bouncy, Driving, Tense };

struct Theme {
    double bpm;
    int root;  // MIDI note of the key's tonic, around middle C
    bool minor;
    int bars;
    std::vector<int> progression;  // scale degree of each bar's chord, cycled
    std::vector<int> bridge;       // the second section's chords; empty for a piece of one section
    Groove groove;
    Wave lead;
    double leadFm;       // FM index of the lead (0 for a plain tone)
    double leadVibrato;  // semitones
    std::uint32_t seed;
};

// A tiny deterministic generator for the composing choices.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    int below(int n) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t state_;
};

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

// The MIDI note of scale step `step` (0 the tonic; may run past an octave either way).
int scaleNote(const Theme& theme, int step) {
    const auto& scale = theme.minor ? kMinor : kMajor;
    const int octave = static_cast<int>(std::floor(step / 7.0));
    const int index = step - octave * 7;
    return theme.root + 12 * octave + scale[static_cast<size_t>(index)];
}

// Rhythms of a two-bar motif in eighth notes (each adds up to 16).
const std::vector<std::vector<int>> kRhythms = {
    {2, 2, 2, 2, 4, 4},       {1, 1, 2, 2, 2, 4, 4},    {3, 1, 2, 2, 3, 1, 4},
    {2, 1, 1, 2, 2, 2, 2, 4}, {4, 2, 2, 2, 2, 4},       {2, 2, 1, 1, 2, 4, 2, 2},
};

struct MelodyNote {
    double beat;    // from the start of the piece
    double beats;   // length
    int step;       // scale step
};

// A two-bar motif starting on a chord tone of `degree`, walking the scale.
std::vector<MelodyNote> motif(Dice& dice, double startBeat, int degree, int& step) {
    std::vector<MelodyNote> notes;
    const auto& rhythm = kRhythms[static_cast<size_t>(dice.below(static_cast<int>(kRhythms.size())))];
    double at = startBeat;
    bool first = true;
    for (int eighths : rhythm) {
        if (first) {
            // Land on the chord's root, third or fifth nearest the line so far.
            const int chordTone = degree + 2 * dice.below(3);
            step = chordTone + 7 * static_cast<int>(std::round((step - chordTone) / 7.0));
            first = false;
        } else {
            step += dice.below(5) - 2;
        }
        step = std::clamp(step, 2, 12);
        notes.push_back({at, eighths * 0.5, step});
        at += eighths * 0.5;
    }
    return notes;
}

// The melody: phrases of four bars as A A' B A, the last note of every eight bars on the tonic.
std::vector<MelodyNote> melody(const Theme& theme) {
    Dice dice(theme.seed);
    std::vector<MelodyNote> line;
    int step = 7;
    const auto degreeAt = [&](int bar) { return theme.progression[static_cast<size_t>(bar) % theme.progression.size()]; };
    // Drawn in this order, so the same seed always grows the same tune.
    const auto a1 = motif(dice, 0, degreeAt(0), step);
    const auto a2 = motif(dice, 8, degreeAt(2), step);
    const auto b1 = motif(dice, 0, degreeAt(1) + 1, step);
    const auto b2 = motif(dice, 8, degreeAt(3), step);
    const std::vector<MelodyNote>* plan[4][2] = {{&a1, &a2}, {&a1, &b2}, {&b1, &b2}, {&a1, &a2}};
    for (int phrase = 0; phrase * 4 < theme.bars; ++phrase) {
        const auto& halves = plan[phrase % 4];
        for (int half = 0; half < 2; ++half) {
            for (MelodyNote n : *halves[half]) {
                n.beat += phrase * 16;
                if (n.beat >= theme.bars * 4) continue;
                // Later passes lift a few notes so repeats do not sound copied.
                if (phrase >= 4 && dice.below(4) == 0) n.step += 1;
                line.push_back(n);
            }
        }
        if ((phrase % 2 == 1 || (phrase + 1) * 4 >= theme.bars) && !line.empty()) {
            MelodyNote& last = line.back();
            last.step = 7 * static_cast<int>(std::round(last.step / 7.0));
        }
    }
    return line;
}

void kick(Stereo& t, double at, double gain) {
    t.add({.start = at, .seconds = 0.11, .hz = 150, .hzEnd = 48, .gain = gain, .wave = Wave::Sine,
           .envelope = {0.002, 0.1, 0.3, 0.04}});
}
void snare(Stereo& t, double at, double gain, std::uint32_t seed) {
    t.addNoise(at, 0.05, gain, 2200, {0.001, 0.05, 0.2, 0.06}, seed, -0.1);
    t.add({.start = at, .seconds = 0.04, .hz = 210, .hzEnd = 160, .gain = gain * 0.4, .wave = Wave::Triangle,
           .envelope = {0.001, 0.04, 0.0, 0.02}});
}
void hat(Stereo& t, double at, double gain, std::uint32_t seed) {
    t.addNoise(at, 0.015, gain, 8500, {0.001, 0.02, 0.0, 0.02}, seed, 0.35);
}

// One section of a piece: `bars` bars from `firstBar` on `progression`, its melody from `seed`.
struct Section {
    int firstBar, bars;
    std::vector<int> progression;
    std::uint32_t seed;
    int register_;   // scale steps the melody is lifted by
    bool lighter;    // the groove leaves out its drums for the first four bars
};

void playSection(Stereo& t, const Theme& theme, const Section& section, double beat, double length, std::uint32_t& noiseSeed) {
    Theme local = theme;
    local.bars = section.bars;
    local.progression = section.progression;
    local.seed = section.seed;
    const auto chordNotes = [&](int degree) {
        return std::array<int, 3>{scaleNote(theme, degree), scaleNote(theme, degree + 2), scaleNote(theme, degree + 4)};
    };
    for (int bar = 0; bar < section.bars; ++bar) {
        const int degree = section.progression[static_cast<size_t>(bar) % section.progression.size()];
        const auto chord = chordNotes(degree);
        const double start = (section.firstBar + bar) * 4 * beat;
        const int bass = scaleNote(theme, degree) - 24;
        const bool drums = !(section.lighter && bar < 4);

        // Harmony: a soft pad spread across the field under every groove, and its own accompaniment on top.
        for (size_t k = 0; k < chord.size(); ++k)
            t.add({.start = start, .seconds = 4 * beat - 0.3, .hz = midiHz(chord[k] - 12), .gain = 0.045, .wave = Wave::Triangle,
                   .envelope = {0.25, 0.5, 0.8, 0.25}},
                  -0.5 + 0.5 * static_cast<double>(k));
        switch (theme.groove) {
            case Groove::Gentle:
                for (int i = 0; i < 8; ++i)
                    t.add({.start = start + i * beat / 2, .seconds = beat * 0.45, .hz = midiHz(chord[static_cast<size_t>(i % 3)] + (i >= 4 ? 12 : 0)),
                           .gain = 0.06, .wave = Wave::Sine, .envelope = {0.005, 0.2, 0.3, 0.2}, .fmRatio = 2, .fmIndex = 0.8},
                          i % 2 ? 0.45 : -0.2);
                for (int i : {0, 2})
                    t.add({.start = start + i * beat, .seconds = beat * 1.6, .hz = midiHz(bass), .gain = 0.2, .wave = Wave::Sine,
                           .envelope = {0.01, 0.3, 0.6, 0.2}});
                if (drums)
                    for (int i = 0; i < 4; ++i) hat(t, start + (i + 0.5) * beat, 0.035, noiseSeed++);
                break;
            case Groove::Bouncy:
            case Groove::Driving:
                for (int i = 0; i < 4; ++i) {
                    const bool driving = theme.groove == Groove::Driving;
                    t.add({.start = start + i * beat, .seconds = beat * 0.45, .hz = midiHz(bass + (i % 2 ? 12 : 0)), .gain = 0.22,
                           .wave = Wave::Triangle, .envelope = {0.005, 0.15, 0.5, 0.08}});
                    if (driving)
                        t.add({.start = start + (i + 0.5) * beat, .seconds = beat * 0.4, .hz = midiHz(bass + 12), .gain = 0.15,
                               .wave = Wave::Triangle, .envelope = {0.005, 0.1, 0.4, 0.06}});
                    // Off-beat chord stabs; the second section plays them an octave up as bells.
                    for (int n : chord)
                        t.add({.start = start + (i + 0.5) * beat, .seconds = beat * 0.22, .hz = midiHz(n + (section.register_ ? 12 : 0)),
                               .gain = section.register_ ? 0.04 : 0.05, .wave = section.register_ ? Wave::Sine : Wave::Square,
                               .envelope = {0.004, 0.06, 0.4, 0.05}, .fmRatio = section.register_ ? 3.0 : 0.0,
                               .fmIndex = section.register_ ? 1.5 : 0.0},
                              0.4);
                    if (!drums) continue;
                    kick(t, start + i * beat, (i % 2 == 0 || driving) ? 0.3 : 0.0);
                    if (i % 2 == 1) snare(t, start + i * beat, 0.25, noiseSeed++);
                    hat(t, start + i * beat, 0.05, noiseSeed++);
                    hat(t, start + (i + 0.5) * beat, 0.07, noiseSeed++);
                }
                break;
            case Groove::Tense:
                for (int i = 0; i < 8; ++i)
                    t.add({.start = start + i * beat / 2, .seconds = beat * 0.4, .hz = midiHz(bass + (i % 4 == 3 ? 1 : 0)), .gain = 0.22,
                           .wave = Wave::Saw, .envelope = {0.004, 0.1, 0.5, 0.05}});
                for (size_t k = 0; k < chord.size(); ++k)
                    t.add({.start = start, .seconds = 4 * beat - 0.2, .hz = midiHz(chord[k]), .gain = 0.05, .wave = Wave::Saw,
                           .envelope = {0.05, 0.2, 0.8, 0.15}, .vibrato = 0.25},
                          -0.6 + 0.6 * static_cast<double>(k));
                for (int i = 0; i < 4; ++i) {
                    kick(t, start + i * beat, 0.3);
                    hat(t, start + (i + 0.5) * beat, 0.06, noiseSeed++);
                }
                snare(t, start + 3.5 * beat, 0.2, noiseSeed++);
                break;
        }
    }

    const double offset = section.firstBar * 4 * beat;
    for (const MelodyNote& n : melody(local)) {
        const double seconds = n.beats * beat * 0.85;
        if (offset + n.beat * beat + seconds > length - 0.05) continue;  // nothing rings across the loop point
        t.add({.start = offset + n.beat * beat, .seconds = seconds, .hz = midiHz(scaleNote(theme, n.step + section.register_)),
               .gain = 0.2, .wave = theme.lead, .envelope = {0.01, 0.12, 0.65, 0.12}, .fmRatio = 1, .fmIndex = theme.leadFm,
               .vibrato = theme.leadVibrato},
              -0.1);
    }
}

Stereo compose(const Theme& theme) {
    const double beat = 60.0 / theme.bpm;
    const double length = theme.bars * 4 * beat;
    Stereo t(length);
    std::uint32_t noiseSeed = theme.seed * 7919u;
    if (theme.bridge.empty()) {
        playSection(t, theme, {0, theme.bars, theme.progression, theme.seed, 0, false}, beat, length, noiseSeed);
    } else {
        const int half = theme.bars / 2;
        playSection(t, theme, {0, half, theme.progression, theme.seed, 0, false}, beat, length, noiseSeed);
        playSection(t, theme, {half, theme.bars - half, theme.bridge, theme.seed * 31 + 7, 2, true}, beat, length, noiseSeed);
    }
    // A room: a soft echo bouncing between the channels, wrapping round so the loop point is seamless.
    t.pingPong(beat * 0.75, 0.22);
    t.setLoudness(kMusicLoudness);
    return t;
}

// Bars of four beats that last at least half a business day (a minute), in whole eight-bar
// phrases, so each section is whole four-bar phrases.
constexpr int dayBars(double bpm) {
    const double bars = 60.0 * bpm / 240.0;
    int whole = static_cast<int>(bars);
    if (whole < bars) ++whole;
    return (whole + 7) / 8 * 8;
}

struct Piece {
    const char* name;
    Theme theme;
};

// bpm, key, minor, bars, chord degrees, second section's degrees, groove, lead voice, its FM index
// and vibrato, seed.
const Piece kPieces[] = {
    {"msound0", {92, 60, false, 16, {0, 5, 3, 4}, {}, Groove::Gentle, Wave::Sine, 1.6, 0.12, 11}},             // title
    {"music0", {80, 65, false, 16, {0, 3, 5, 4}, {3, 4, 1, 4}, Groove::Gentle, Wave::Triangle, 0.0, 0.18, 23}},  // the shop
    {"music1", {118, 62, false, dayBars(118), {0, 4, 5, 3}, {3, 4, 0, 5}, Groove::Bouncy, Wave::Square, 0.0, 0.0, 37}},  // day
    {"music2", {126, 67, false, dayBars(126), {0, 3, 4, 4}, {5, 3, 1, 4}, Groove::Driving, Wave::Triangle, 1.2, 0.0, 41}},
    {"music3", {112, 64, false, dayBars(112), {0, 5, 1, 4}, {3, 0, 3, 4}, Groove::Bouncy, Wave::Sine, 2.2, 0.1, 53}},
    {"music4", {132, 69, false, dayBars(132), {0, 5, 3, 4}, {1, 4, 0, 5}, Groove::Driving, Wave::Square, 0.0, 0.0, 67}},
    {"music5", {144, 57, true, 24, {0, 0, 5, 4}, {}, Groove::Tense, Wave::Saw, 0.8, 0.0, 79}},                   // pest alarm
};

}  // namespace

std::vector<MusicRecipe> musicRecipes() {
    std::vector<MusicRecipe> recipes;
    for (const Piece& piece : kPieces) recipes.push_back({piece.name, [&piece] { return compose(piece.theme); }});
    return recipes;
}

}  // namespace assetgen::audio
