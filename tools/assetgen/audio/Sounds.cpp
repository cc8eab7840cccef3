// The effect sounds ("sound0".."sound34") and common sounds ("csound0".."csound12"), each
// shaped for the moment the game plays it.
#include "audio/Sounds.h"

#include <cmath>

namespace assetgen::audio {

namespace {

// ---- building blocks -----------------------------------------------------------------------

void bell(Track& t, double start, double midi, double seconds, double gain) {
    t.add({.start = start, .seconds = 0.01, .hz = midiHz(midi), .gain = gain, .wave = Wave::Sine,
           .envelope = {0.002, seconds, 0.0, seconds * 0.6}, .fmRatio = 3.5, .fmIndex = 3.2});
}

void pluck(Track& t, double start, double midi, double seconds, double gain, Wave wave = Wave::Triangle) {
    t.add({.start = start, .seconds = seconds, .hz = midiHz(midi), .gain = gain, .wave = wave,
           .envelope = {0.003, seconds * 0.6, 0.25, seconds * 0.5}});
}

void glide(Track& t, double start, double seconds, double fromHz, double toHz, double gain, Wave wave = Wave::Sine) {
    t.add({.start = start, .seconds = seconds, .hz = fromHz, .hzEnd = toHz, .gain = gain, .wave = wave,
           .envelope = {0.004, seconds * 0.3, 0.7, 0.05}});
}

void knock(Track& t, double start, double hz, double gain) {
    t.add({.start = start, .seconds = 0.01, .hz = hz, .gain = gain, .wave = Wave::Sine,
           .envelope = {0.001, 0.08, 0.0, 0.05}, .fmRatio = 1.4, .fmIndex = 2.5});
}

void hiss(Track& t, double start, double seconds, double hz, double gain, unsigned seed) {
    t.addNoise(start, seconds, gain, hz, {0.01, seconds * 0.3, 0.7, seconds * 0.4}, seed);
}

void arpeggio(Track& t, double start, std::initializer_list<double> notes, double step, double gain, bool bells) {
    double at = start;
    for (double n : notes) {
        if (bells) bell(t, at, n, 0.6, gain);
        else pluck(t, at, n, step * 1.4, gain);
        at += step;
    }
}

// A little voice: a formant-like FM tone with vibrato, one syllable per pitch.
void voice(Track& t, double start, std::initializer_list<double> syllables, double length, double gain) {
    double at = start;
    for (double n : syllables) {
        t.add({.start = at, .seconds = length * 0.7, .hz = midiHz(n + 2), .hzEnd = midiHz(n), .gain = gain,
               .wave = Wave::Triangle, .envelope = {0.015, 0.05, 0.8, 0.05}, .fmRatio = 2.0, .fmIndex = 1.2,
               .vibrato = 0.4});
        at += length;
    }
}

Track finished(Track t, double peak = 0.8) {
    t.normalise(peak);
    t.fadeEdges(0.003);
    return t;
}

// ---- the effect sounds ---------------------------------------------------------------------

Track doorChime() {  // a customer comes in
    Track t(1.4);
    bell(t, 0.0, 88, 0.9, 0.5);
    bell(t, 0.22, 84, 1.0, 0.5);
    return finished(t);
}
Track closingBell() {
    Track t(2.2);
    bell(t, 0.0, 79, 1.2, 0.5);
    bell(t, 0.45, 76, 1.2, 0.5);
    bell(t, 0.9, 72, 1.6, 0.55);
    return finished(t);
}
Track bubblePop() {
    Track t(0.3);
    glide(t, 0, 0.1, 380, 950, 0.5);
    bell(t, 0.08, 91, 0.2, 0.15);
    return finished(t);
}
Track served() {
    Track t(0.6);
    pluck(t, 0, 72, 0.14, 0.4);
    pluck(t, 0.12, 79, 0.3, 0.45);
    return finished(t);
}
Track giveUp() {
    Track t(0.9);
    glide(t, 0, 0.3, 420, 330, 0.35, Wave::Square);
    glide(t, 0.33, 0.45, 330, 220, 0.35, Wave::Square);
    return finished(t, 0.7);
}
Track handOver() {
    Track t(0.35);
    pluck(t, 0, 79, 0.08, 0.4);
    pluck(t, 0.07, 84, 0.16, 0.4);
    return finished(t);
}
Track trash() {
    Track t(0.5);
    glide(t, 0, 0.15, 140, 55, 0.6);
    hiss(t, 0.02, 0.25, 1800, 0.35, 11);
    return finished(t);
}
Track setDown() {
    Track t(0.25);
    knock(t, 0, 260, 0.6);
    knock(t, 0.06, 200, 0.35);
    return finished(t);
}
Track watering() {
    Track t(1.1);
    hiss(t, 0, 0.9, 1400, 0.45, 21);
    for (int i = 0; i < 9; ++i) glide(t, 0.05 + i * 0.1, 0.04, 600 + (i * 137) % 500, 1300, 0.12);
    return finished(t, 0.7);
}
Track pesticide() {
    Track t(0.7);
    hiss(t, 0, 0.15, 5500, 0.5, 31);
    hiss(t, 0.22, 0.35, 5000, 0.5, 32);
    return finished(t, 0.7);
}
Track tonic() {
    Track t(0.7);
    for (int i = 0; i < 5; ++i) glide(t, i * 0.1, 0.06, 300 + i * 80, 700 + i * 120, 0.35);
    return finished(t);
}
Track bloom() {
    Track t(1.5);
    arpeggio(t, 0, {84, 88, 91, 96}, 0.1, 0.35, true);
    hiss(t, 0.3, 0.6, 8000, 0.08, 41);
    return finished(t);
}
Track spraying() {
    Track t(0.55);
    hiss(t, 0, 0.12, 6500, 0.5, 51);
    hiss(t, 0.2, 0.16, 6500, 0.5, 52);
    return finished(t, 0.7);
}
Track cutFlower() {
    Track t(0.35);
    hiss(t, 0, 0.12, 3000, 0.4, 61);
    pluck(t, 0.08, 76, 0.12, 0.3);
    return finished(t);
}
Track pestGone() {
    Track t(0.5);
    glide(t, 0, 0.3, 1300, 380, 0.4);
    hiss(t, 0.05, 0.2, 2500, 0.25, 71);
    return finished(t);
}
Track wilt() {
    Track t(1.1);
    glide(t, 0, 0.8, 620, 290, 0.4, Wave::Triangle);
    glide(t, 0.1, 0.7, 310, 150, 0.2, Wave::Sine);
    return finished(t, 0.7);
}
Track phoneDone() {
    Track t(0.8);
    bell(t, 0, 86, 0.5, 0.45);
    bell(t, 0.12, 91, 0.6, 0.45);
    return finished(t);
}
// Three telephone rings, one for each look of the phone.
Track bellRing() {
    Track t(1.6);
    for (int burst = 0; burst < 2; ++burst)
        for (int i = 0; i < 12; ++i) bell(t, burst * 0.7 + i * 0.045, i % 2 ? 86 : 83, 0.08, 0.3);
    return finished(t, 0.75);
}
Track beepRing() {
    Track t(1.6);
    for (int burst = 0; burst < 2; ++burst)
        for (int i = 0; i < 4; ++i)
            t.add({.start = burst * 0.75 + i * 0.12, .seconds = 0.08, .hz = i % 2 ? 1200.0 : 1000.0, .gain = 0.3,
                   .wave = Wave::Square, .envelope = {0.004, 0.02, 0.8, 0.02}});
    return finished(t, 0.7);
}
Track melodyRing() {
    Track t(1.8);
    arpeggio(t, 0, {79, 83, 86, 91, 86, 83}, 0.12, 0.35, true);
    arpeggio(t, 0.9, {79, 83, 86, 91}, 0.12, 0.35, true);
    return finished(t);
}
Track softClick() {
    Track t(0.1);
    knock(t, 0, 1500, 0.5);
    return finished(t, 0.6);
}
Track softChime() {
    Track t(0.9);
    bell(t, 0, 91, 0.6, 0.4);
    return finished(t, 0.6);
}
Track sunTable() {
    Track t(0.4);
    knock(t, 0, 300, 0.5);
    hiss(t, 0.05, 0.2, 900, 0.2, 81);
    return finished(t);
}
Track sunshine() {
    Track t(1.3);
    for (double n : {72.0, 76.0, 79.0, 84.0})
        t.add({.start = 0, .seconds = 0.7, .hz = midiHz(n), .gain = 0.2, .wave = Wave::Sine,
               .envelope = {0.45, 0.2, 0.8, 0.4}, .vibrato = 0.08});
    bell(t, 0.5, 96, 0.5, 0.12);
    return finished(t, 0.7);
}
Track answerPhone() {
    Track t(0.35);
    knock(t, 0, 900, 0.4);
    pluck(t, 0.08, 76, 0.08, 0.3, Wave::Square);
    pluck(t, 0.16, 83, 0.1, 0.3, Wave::Square);
    return finished(t, 0.7);
}
Track till() {
    Track t(0.9);
    knock(t, 0, 700, 0.4);
    hiss(t, 0, 0.05, 4000, 0.3, 91);
    bell(t, 0.07, 93, 0.6, 0.4);
    bell(t, 0.07, 100, 0.6, 0.3);
    return finished(t);
}
Track tap() {
    Track t(0.09);
    glide(t, 0, 0.05, 900, 1300, 0.5);
    return finished(t, 0.6);
}
Track reward() {
    Track t(1.4);
    arpeggio(t, 0, {72, 76, 79}, 0.12, 0.35, false);
    for (double n : {84.0, 88.0, 91.0})
        t.add({.start = 0.36, .seconds = 0.6, .hz = midiHz(n), .gain = 0.22, .wave = Wave::Triangle,
               .envelope = {0.01, 0.3, 0.6, 0.35}});
    return finished(t);
}
Track upgraded() {
    Track t(1.0);
    arpeggio(t, 0, {84, 88, 91}, 0.09, 0.4, true);
    return finished(t);
}
Track refusal() {
    Track t(0.45);
    pluck(t, 0, 45, 0.12, 0.4, Wave::Square);
    pluck(t, 0.17, 45, 0.16, 0.4, Wave::Square);
    return finished(t, 0.7);
}
Track swooshUp() {
    Track t(0.3);
    glide(t, 0, 0.2, 300, 900, 0.3);
    hiss(t, 0, 0.2, 2000, 0.2, 101);
    return finished(t, 0.7);
}
Track swooshDown() {
    Track t(0.28);
    glide(t, 0, 0.18, 800, 300, 0.3);
    hiss(t, 0, 0.16, 1500, 0.2, 102);
    return finished(t, 0.7);
}
Track drawRoll() {
    Track t(1.6);
    double at = 0;
    for (int i = 0; at < 1.2; ++i) {
        hiss(t, at, 0.02, 1800, 0.35, 110 + static_cast<unsigned>(i));
        at += 0.11 - std::min(0.07, i * 0.004);
    }
    glide(t, 0, 1.3, 200, 800, 0.2, Wave::Triangle);
    bell(t, 1.3, 91, 0.3, 0.3);
    return finished(t);
}
Track wrapping() {
    Track t(0.14);
    for (int i = 0; i < 3; ++i) hiss(t, i * 0.035, 0.02, 4200, 0.4, 120 + static_cast<unsigned>(i));
    return finished(t, 0.6);
}
Track countTick() {
    Track t(0.07);
    pluck(t, 0, 96, 0.03, 0.4, Wave::Sine);
    return finished(t, 0.6);
}

// ---- the common sounds ---------------------------------------------------------------------

Track popOpen() {
    Track t(0.3);
    glide(t, 0, 0.08, 500, 1100, 0.4);
    pluck(t, 0.07, 86, 0.1, 0.25);
    return finished(t);
}
Track click() {
    Track t(0.07);
    knock(t, 0, 1800, 0.5);
    hiss(t, 0, 0.01, 5000, 0.15, 131);
    return finished(t, 0.6);
}
Track warn() {
    Track t(0.5);
    pluck(t, 0, 76, 0.15, 0.4);
    pluck(t, 0.18, 72, 0.2, 0.4);
    return finished(t, 0.75);
}
Track startJingle() {
    Track t(1.2);
    arpeggio(t, 0, {67, 72, 76, 79, 84}, 0.1, 0.35, false);
    return finished(t);
}
Track overLow() {
    Track t(1.4);
    arpeggio(t, 0, {72, 67, 64, 60}, 0.22, 0.35, false);
    return finished(t, 0.7);
}
Track overSoft() {
    Track t(1.2);
    arpeggio(t, 0, {76, 72, 69}, 0.25, 0.3, true);
    return finished(t, 0.7);
}
Track laugh() {
    Track t(0.8);
    voice(t, 0, {81, 84, 81, 86}, 0.15, 0.35);
    return finished(t, 0.75);
}
Track cry() {
    Track t(1.0);
    voice(t, 0, {79, 77, 74, 70}, 0.22, 0.35);
    return finished(t, 0.7);
}
Track slotAdded() {
    Track t(0.8);
    bell(t, 0, 88, 0.4, 0.4);
    bell(t, 0.1, 93, 0.5, 0.4);
    return finished(t);
}
Track levelUpRise() {
    Track t(1.0);
    const double rising[] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i) {
        const double n = rising[i];
        t.add({.start = i * 0.1, .seconds = 0.12, .hz = midiHz(n), .gain = 0.3, .wave = Wave::Saw,
               .envelope = {0.01, 0.05, 0.7, 0.08}, .fmRatio = 1.0, .fmIndex = 0.8});
    }
    return finished(t);
}
Track levelUpChord() {
    Track t(1.8);
    for (double n : {60.0, 67.0, 72.0, 76.0, 79.0, 84.0})
        t.add({.start = 0, .seconds = 0.9, .hz = midiHz(n), .gain = 0.18, .wave = Wave::Saw,
               .envelope = {0.02, 0.3, 0.6, 0.6}, .fmRatio = 1.0, .fmIndex = 0.6, .vibrato = 0.1});
    arpeggio(t, 0.2, {96, 100, 103, 108}, 0.08, 0.12, true);
    return finished(t);
}
Track clearJingle() {
    Track t(1.3);
    arpeggio(t, 0, {72, 74, 76, 79, 84}, 0.09, 0.35, false);
    bell(t, 0.5, 96, 0.6, 0.2);
    return finished(t);
}
Track clearBright() {
    Track t(1.3);
    arpeggio(t, 0, {79, 84, 88, 91, 96}, 0.08, 0.3, true);
    return finished(t);
}

}  // namespace

std::vector<Recipe> soundRecipes() {
    return {
        {"sound0", doorChime},    {"sound1", closingBell}, {"sound2", bubblePop},   {"sound3", served},
        {"sound4", giveUp},       {"sound5", handOver},    {"sound6", trash},       {"sound7", setDown},
        {"sound8", watering},     {"sound9", pesticide},   {"sound10", tonic},      {"sound11", bloom},
        {"sound12", spraying},    {"sound13", cutFlower},  {"sound14", pestGone},   {"sound15", wilt},
        {"sound16", phoneDone},   {"sound17", bellRing},   {"sound18", beepRing},   {"sound19", melodyRing},
        {"sound20", softClick},   {"sound21", softChime},  {"sound22", sunTable},   {"sound23", sunshine},
        {"sound24", answerPhone}, {"sound25", till},       {"sound26", tap},        {"sound27", reward},
        {"sound28", upgraded},    {"sound29", refusal},    {"sound30", swooshUp},   {"sound31", swooshDown},
        {"sound32", drawRoll},    {"sound33", wrapping},   {"sound34", countTick},
        {"csound0", popOpen},     {"csound1", click},      {"csound2", warn},       {"csound3", startJingle},
        {"csound4", overLow},     {"csound5", overSoft},   {"csound6", laugh},      {"csound7", cry},
        {"csound8", slotAdded},   {"csound9", levelUpRise}, {"csound10", levelUpChord}, {"csound11", clearJingle},
        {"csound12", clearBright},
    };
}

}  // namespace assetgen::audio
