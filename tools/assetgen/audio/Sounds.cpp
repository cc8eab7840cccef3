// The effect sounds ("sound0".."sound34") and common sounds ("csound0".."csound12"), each
// shaped for the moment the game plays it.
#include "audio/Sounds.h"

#include <cmath>
#include <type_traits>
#include <variant>

namespace assetgen::audio {

namespace {

// ---- gestures ------------------------------------------------------------------------------

void bell(Track& t, double start, double midi, double seconds, double gain) {
    // The note is held for just 0.01 s, so nearly all of a bell is its release, which starts close
    // to full level and lasts 0.6 of `seconds`. With `seconds` 0.9 the level at release is still
    // about 0.99, and the sound is over after 0.01 + 0.54 = 0.55 s, not 0.9.
    t.add({.start = start, .seconds = 0.01, .hz = midiHz(midi), .gain = gain, .wave = Wave::Sine,
           .envelope = {0.002, seconds, 0.0, seconds * 0.6}, .fmRatio = 3.5, .fmIndex = 3.2});
}

void pluck(Track& t, double start, double midi, double seconds, double gain, Wave wave = Wave::Triangle) {
    // A pluck sinks to a quarter of its level while held and then rings on for half its length
    // again, so 0.14 s takes up 0.21 s of the track.
    t.add({.start = start, .seconds = seconds, .hz = midiHz(midi), .gain = gain, .wave = wave,
           .envelope = {0.003, seconds * 0.6, 0.25, seconds * 0.5}});
}

void glide(Track& t, double start, double seconds, double fromHz, double toHz, double gain, Wave wave = Wave::Sine) {
    // The pitch reaches `toHz` when the hold ends and stays there through the fixed 0.05 s
    // release. A `toHz` of zero or less would mean no slide at all, since the renderer then keeps
    // the starting pitch.
    t.add({.start = start, .seconds = seconds, .hz = fromHz, .hzEnd = toHz, .gain = gain, .wave = wave,
           .envelope = {0.004, seconds * 0.3, 0.7, 0.05}});
}

void knock(Track& t, double start, double hz, double gain) {
    // All times are fixed, so a knock lasts 0.06 s whatever its pitch. The FM ratio of 1.4 puts
    // the side tones off the harmonic series, which makes it sound struck rather than sung.
    t.add({.start = start, .seconds = 0.01, .hz = hz, .gain = gain, .wave = Wave::Sine,
           .envelope = {0.001, 0.08, 0.0, 0.05}, .fmRatio = 1.4, .fmIndex = 2.5});
}

void hiss(Track& t, double start, double seconds, double hz, double gain, unsigned seed) {
    // Noise lasts 1.4 times `seconds`, release included. The same seed gives the same noise again,
    // so strokes that should not sound identical need different seeds.
    t.addNoise(start, seconds, gain, hz, {0.01, seconds * 0.3, 0.7, seconds * 0.4}, seed);
}

void arpeggio(Track& t, double start, const std::vector<double>& notes, double step, double gain, bool bells) {
    double at = start;
    for (double n : notes) {
        // Bells ring for the same time whatever the step, so quick ones overlap into a chord,
        // while plucks scale with the step and are held 1.4 steps to run into the next note.
        if (bells) bell(t, at, n, 0.6, gain);
        else pluck(t, at, n, step * 1.4, gain);
        at += step;
    }
}

// A little voice: a formant-like FM tone with vibrato, one syllable per pitch.
void voice(Track& t, double start, const std::vector<double>& syllables, double length, double gain) {
    double at = start;
    for (double n : syllables) {
        // Each syllable starts two semitones high and slides down onto its pitch during the first
        // 0.7 of its slot. At a length of 0.15 s it is held 0.105 s and released over 0.05 s,
        // which just touches the next one.
        t.add({.start = at, .seconds = length * 0.7, .hz = midiHz(n + 2), .hzEnd = midiHz(n), .gain = gain,
               .wave = Wave::Triangle, .envelope = {0.015, 0.05, 0.8, 0.05}, .fmRatio = 2.0, .fmIndex = 1.2,
               .vibrato = 0.4});
        at += length;
    }
}

// ---- what a sound is made of --------------------------------------------------------------

struct Bell {
    // The table fills these structs by position and nearly all members are doubles, so swapped
    // values still compile. The order also differs between types: the second value is a pitch here
    // but a duration in `Glide` and `Hiss`.
    double start, midi, seconds, gain;
};
struct Pluck {
    double start, midi, seconds, gain;
    Wave wave = Wave::Triangle;
};
struct Glide {
    double start, seconds, fromHz, toHz, gain;
    Wave wave = Wave::Sine;
};
struct Knock {
    double start, hz, gain;
};
struct Hiss {
    double start, seconds, hz, gain;
    unsigned seed;
};
struct Arpeggio {
    double start;
    std::vector<double> notes;
    double step, gain;
    bool bells;
};
struct Voice {
    double start;
    std::vector<double> syllables;
    double length, gain;
};
/// The same note struck at every pitch of `notes` (MIDI numbers).
struct Chord {
    // Everything but the pitch is taken from here; `hz` is overwritten for each entry of `notes`,
    // so the table leaves it out.
    Note shape;
    std::vector<double> notes;
};
/// A figure of repeated strokes that a list would only spell out.
struct Figure {
    // A plain function pointer carries no settings, so a figure has its times, pitches and gains
    // written into its own body and places itself from the start of the track.
    void (*play)(Track&);
};
using Stroke = std::variant<Bell, Pluck, Glide, Knock, Hiss, Arpeggio, Voice, Chord, Figure>;

struct SoundDefinition {
    const char* name;
    // This is the length of the buffer, not a sum of the strokes: whatever rings past it is cut
    // off, and whatever is left over stays silent.
    double seconds;
    // Strokes are added on top of each other, so they may overlap and need not be listed in order
    // of time.
    std::vector<Stroke> strokes;
};

void play(Track& t, const Stroke& stroke) {
    // The alternative is chosen at compile time. The final `else` takes whatever type is left, so
    // a new kind of stroke needs its own branch above it, or it compiles only if it has a callable
    // `play` member as `Figure` does.
    std::visit(
        [&t](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Bell>) bell(t, s.start, s.midi, s.seconds, s.gain);
            else if constexpr (std::is_same_v<S, Pluck>) pluck(t, s.start, s.midi, s.seconds, s.gain, s.wave);
            else if constexpr (std::is_same_v<S, Glide>) glide(t, s.start, s.seconds, s.fromHz, s.toHz, s.gain, s.wave);
            else if constexpr (std::is_same_v<S, Knock>) knock(t, s.start, s.hz, s.gain);
            else if constexpr (std::is_same_v<S, Hiss>) hiss(t, s.start, s.seconds, s.hz, s.gain, s.seed);
            else if constexpr (std::is_same_v<S, Arpeggio>) arpeggio(t, s.start, s.notes, s.step, s.gain, s.bells);
            else if constexpr (std::is_same_v<S, Voice>) voice(t, s.start, s.syllables, s.length, s.gain);
            else if constexpr (std::is_same_v<S, Chord>) {
                for (double n : s.notes) {
                    // The shape belongs to the constant table, so each pitch is set on a copy.
                    Note note = s.shape;
                    note.hz = midiHz(n);
                    t.add(note);
                }
            } else {
                s.play(t);
            }
        },
        stroke);
}

Track synthesise(const SoundDefinition& sound) {
    Track t(sound.seconds);
    for (const Stroke& stroke : sound.strokes) play(t, stroke);
    // The fade comes before the level is measured, so the loudness is that of the faded sound, and
    // the scaling afterwards leaves the zero end samples at zero. It matters where a stroke is
    // cut: "sound26" has 0.09 s, but its glide needs 0.05 + 0.05 s, and without the fade it would
    // stop on a step.
    t.fadeEdges(0.003);
    matchEffectLoudness(t);
    return t;
}

// ---- figures -------------------------------------------------------------------------------

void wateringDrips(Track& t) {
    // The remainder scatters the starting pitches without a random source: 600, 737, 874, 1011,
    // 648 and so on, all rising to 1300. The last drip starts at 0.85 s, inside the 1.1 s of its
    // sound.
    for (int i = 0; i < 9; ++i) glide(t, 0.05 + i * 0.1, 0.04, 600 + (i * 137) % 500, 1300, 0.12);
}
void tonicBubbles(Track& t) {
    // Both ends of the slide move up with each bubble, from 300 to 700 Hz for the first to 620 to
    // 1180 Hz for the fifth.
    for (int i = 0; i < 5; ++i) glide(t, i * 0.1, 0.06, 300 + i * 80, 700 + i * 120, 0.35);
}
// Two bursts of a bell telephone's clapper.
void bellRing(Track& t) {
    // Twelve strokes 0.045 s apart, alternating between two pitches, fade out by about 0.55 s,
    // which leaves a short pause before the second burst at 0.7 s.
    for (int burst = 0; burst < 2; ++burst)
        for (int i = 0; i < 12; ++i) bell(t, burst * 0.7 + i * 0.045, i % 2 ? 86 : 83, 0.08, 0.3);
}
// Two bursts of an electronic phone's beeps.
void beepRing(Track& t) {
    // The sustain of 0.8 and the short release keep each beep level and clearly cut off, which the
    // falling envelope of `pluck` would not do.
    for (int burst = 0; burst < 2; ++burst)
        for (int i = 0; i < 4; ++i)
            t.add({.start = burst * 0.75 + i * 0.12, .seconds = 0.08, .hz = i % 2 ? 1200.0 : 1000.0, .gain = 0.3,
                   .wave = Wave::Square, .envelope = {0.004, 0.02, 0.8, 0.02}});
}
// A drum roll that speeds up while the draw spins.
void drawDrumRoll(Track& t) {
    double at = 0;
    // The roll is bounded by time, not by a count: 15 hits fit, the last at 1.176 s, just ahead of
    // the bell that "sound32" places at 1.3 s.
    for (int i = 0; at < 1.2; ++i) {
        // A seed of its own for each hit keeps the roll from repeating one identical burst.
        hiss(t, at, 0.02, 1800, 0.35, 110 + static_cast<unsigned>(i));
        // The gap starts at 0.11 s and shrinks by 0.004 s a hit, down to 0.054 s after the last
        // one. The cap of 0.07 would hold it at 0.04 s in a longer roll, so `at` keeps growing and
        // the loop ends.
        at += 0.11 - std::min(0.07, i * 0.004);
    }
}
void paperRustle(Track& t) {
    // Each burst lasts 0.028 s with its release, so the three stay separate at a spacing of 0.035
    // s.
    for (int i = 0; i < 3; ++i) hiss(t, i * 0.035, 0.02, 4200, 0.4, 120 + static_cast<unsigned>(i));
}
// A bright saw scale climbing an octave and a half.
void levelUpScale(Track& t) {
    const double rising[] = {60, 64, 67, 72, 76, 79};
    // Notes start 0.1 s apart but sound for 0.2 s, so each one blends into the next. An FM ratio
    // of 1 keeps the added tones on the harmonics of the note.
    for (int i = 0; i < 6; ++i) {
        const double n = rising[i];
        t.add({.start = i * 0.1, .seconds = 0.12, .hz = midiHz(n), .gain = 0.3, .wave = Wave::Saw,
               .envelope = {0.01, 0.05, 0.7, 0.08}, .fmRatio = 1.0, .fmIndex = 0.8});
    }
}

// ---- the sounds, in id order ---------------------------------------------------------------

// Effect sounds "sound0".."sound34", then the common sounds "csound0".."csound12".
const std::vector<SoundDefinition>& soundTable() {
    // Built on the first call and kept until the program ends, which the recipes rely on because
    // they hold references to its entries. The order of the entries is the order in which
    // `soundRecipes` returns them.
    static const std::vector<SoundDefinition> table = {
        {"sound0", 1.4, {Bell{0.0, 88, 0.9, 0.5}, Bell{0.22, 84, 1.0, 0.5}}},  // a customer comes in
        {"sound1", 2.2, {Bell{0.0, 79, 1.2, 0.5}, Bell{0.45, 76, 1.2, 0.5}, Bell{0.9, 72, 1.6, 0.55}}},  // closing
        {"sound2", 0.3, {Glide{0, 0.1, 380, 950, 0.5}, Bell{0.08, 91, 0.2, 0.15}}},  // a bubble pops up
        {"sound3", 0.6, {Pluck{0, 72, 0.14, 0.4}, Pluck{0.12, 79, 0.3, 0.45}}},       // served
        {"sound4", 0.9, {Glide{0, 0.3, 420, 330, 0.35, Wave::Square}, Glide{0.33, 0.45, 330, 220, 0.35, Wave::Square}}},                                                                         // a customer gives up
        {"sound5", 0.35, {Pluck{0, 79, 0.08, 0.4}, Pluck{0.07, 84, 0.16, 0.4}}},     // handed over
        {"sound6", 0.5, {Glide{0, 0.15, 140, 55, 0.6}, Hiss{0.02, 0.25, 1800, 0.35, 11}}},  // thrown away
        {"sound7", 0.25, {Knock{0, 260, 0.6}, Knock{0.06, 200, 0.35}}},              // set down
        {"sound8", 1.1, {Hiss{0, 0.9, 1400, 0.45, 21}, Figure{wateringDrips}}}, // watering
        {"sound9", 0.7, {Hiss{0, 0.15, 5500, 0.5, 31}, Hiss{0.22, 0.35, 5000, 0.5, 32}}},  // pesticide
        {"sound10", 0.7, {Figure{tonicBubbles}}},                                     // tonic
        {"sound11", 1.5, {Arpeggio{0, {84, 88, 91, 96}, 0.1, 0.35, true}, Hiss{0.3, 0.6, 8000, 0.08, 41}}},  // bloom
        {"sound12", 0.55, {Hiss{0, 0.12, 6500, 0.5, 51}, Hiss{0.2, 0.16, 6500, 0.5, 52}}},  // spraying
        {"sound13", 0.35, {Hiss{0, 0.12, 3000, 0.4, 61}, Pluck{0.08, 76, 0.12, 0.3}}},  // a flower cut
        {"sound14", 0.5, {Glide{0, 0.3, 1300, 380, 0.4}, Hiss{0.05, 0.2, 2500, 0.25, 71}}},  // the pest is gone
        {"sound15", 1.1, {Glide{0, 0.8, 620, 290, 0.4, Wave::Triangle}, Glide{0.1, 0.7, 310, 150, 0.2, Wave::Sine}}},                                                                          // wilting
        {"sound16", 0.8, {Bell{0, 86, 0.5, 0.45}, Bell{0.12, 91, 0.6, 0.45}}},          // a phone order done
        // Three telephone rings, one for each look of the phone.
        {"sound17", 1.6, {Figure{bellRing}}},
        {"sound18", 1.6, {Figure{beepRing}}},
        {"sound19", 1.8, {Arpeggio{0, {79, 83, 86, 91, 86, 83}, 0.12, 0.35, true},
                          Arpeggio{0.9, {79, 83, 86, 91}, 0.12, 0.35, true}}},
        {"sound20", 0.1, {Knock{0, 1500, 0.5}}},                                   // a soft click
        {"sound21", 0.9, {Bell{0, 91, 0.6, 0.4}}},                                 // a soft chime
        {"sound22", 0.4, {Knock{0, 300, 0.5}, Hiss{0.05, 0.2, 900, 0.2, 81}}},          // the sun table
        {"sound23", 1.3,                                                                 // sunshine
         {Chord{{.start = 0, .seconds = 0.7, .gain = 0.2, .wave = Wave::Sine, .envelope = {0.45, 0.2, 0.8, 0.4},
                 .vibrato = 0.08},
                {72, 76, 79, 84}},
          Bell{0.5, 96, 0.5, 0.12}}},
        {"sound24", 0.35, {Knock{0, 900, 0.4}, Pluck{0.08, 76, 0.08, 0.3, Wave::Square}, Pluck{0.16, 83, 0.1, 0.3, Wave::Square}}},                                                                           // answering the phone
        {"sound25", 0.9, {Knock{0, 700, 0.4}, Hiss{0, 0.05, 4000, 0.3, 91}, Bell{0.07, 93, 0.6, 0.4}, Bell{0.07, 100, 0.6, 0.3}}},  // the till
        {"sound26", 0.09, {Glide{0, 0.05, 900, 1300, 0.5}}},                       // a tap
        {"sound27", 1.4,                                                                 // a reward
         {Arpeggio{0, {72, 76, 79}, 0.12, 0.35, false},
          Chord{{.start = 0.36, .seconds = 0.6, .gain = 0.22, .wave = Wave::Triangle, .envelope = {0.01, 0.3, 0.6, 0.35}},
                {84, 88, 91}}}},
        {"sound28", 1.0, {Arpeggio{0, {84, 88, 91}, 0.09, 0.4, true}}},                  // upgraded
        {"sound29", 0.45, {Pluck{0, 45, 0.12, 0.4, Wave::Square}, Pluck{0.17, 45, 0.16, 0.4, Wave::Square}}},  // refused
        {"sound30", 0.3, {Glide{0, 0.2, 300, 900, 0.3}, Hiss{0, 0.2, 2000, 0.2, 101}}},  // swoosh up
        {"sound31", 0.28, {Glide{0, 0.18, 800, 300, 0.3}, Hiss{0, 0.16, 1500, 0.2, 102}}},  // swoosh down
        {"sound32", 1.6, {Figure{drawDrumRoll}, Glide{0, 1.3, 200, 800, 0.2, Wave::Triangle}, Bell{1.3, 91, 0.3, 0.3}}},  // a draw
        {"sound33", 0.14, {Figure{paperRustle}}},                                   // wrapping
        {"sound34", 0.07, {Pluck{0, 96, 0.03, 0.4, Wave::Sine}}},                   // a count tick
        {"csound0", 0.3, {Glide{0, 0.08, 500, 1100, 0.4}, Pluck{0.07, 86, 0.1, 0.25}}},  // a popup opens
        {"csound1", 0.07, {Knock{0, 1800, 0.5}, Hiss{0, 0.01, 5000, 0.15, 131}}},   // a click
        {"csound2", 0.5, {Pluck{0, 76, 0.15, 0.4}, Pluck{0.18, 72, 0.2, 0.4}}},    // a warning
        {"csound3", 1.2, {Arpeggio{0, {67, 72, 76, 79, 84}, 0.1, 0.35, false}}},         // the day starts
        {"csound4", 1.4, {Arpeggio{0, {72, 67, 64, 60}, 0.22, 0.35, false}}},       // the day is over, low
        {"csound5", 1.2, {Arpeggio{0, {76, 72, 69}, 0.25, 0.3, true}}},             // the day is over, soft
        {"csound6", 0.8, {Voice{0, {81, 84, 81, 86}, 0.15, 0.35}}},                // a laugh
        {"csound7", 1.0, {Voice{0, {79, 77, 74, 70}, 0.22, 0.35}}},                 // a cry
        {"csound8", 0.8, {Bell{0, 88, 0.4, 0.4}, Bell{0.1, 93, 0.5, 0.4}}},              // a slot added
        {"csound9", 1.0, {Figure{levelUpScale}}},                                         // level up, rising
        {"csound10", 1.8,                                                                 // level up, the chord
         {Chord{{.start = 0, .seconds = 0.9, .gain = 0.18, .wave = Wave::Saw, .envelope = {0.02, 0.3, 0.6, 0.6},
                 .fmRatio = 1.0, .fmIndex = 0.6, .vibrato = 0.1},
                {60, 67, 72, 76, 79, 84}},
          Arpeggio{0.2, {96, 100, 103, 108}, 0.08, 0.12, true}}},
        {"csound11", 1.3, {Arpeggio{0, {72, 74, 76, 79, 84}, 0.09, 0.35, false}, Bell{0.5, 96, 0.6, 0.2}}},  // cleared
        {"csound12", 1.3, {Arpeggio{0, {79, 84, 88, 91, 96}, 0.08, 0.3, true}}},         // cleared, bright
    };
    return table;
}

}  // namespace

std::vector<Recipe> soundRecipes() {
    std::vector<Recipe> recipes;
    // Nothing is rendered here; each call of the stored function synthesises the sound anew. The
    // capture refers to the table entry itself, so it outlives this loop only because the table is
    // static; a table returned by value would leave it dangling.
    for (const SoundDefinition& sound : soundTable()) recipes.push_back({sound.name, [&sound] { return synthesise(sound); }});
    return recipes;
}

}  // namespace assetgen::audio
