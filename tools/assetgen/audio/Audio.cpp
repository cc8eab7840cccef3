// The "audio" family: effect and common sounds as WAV under sounds/, music as OGG Vorbis under
// music/ (effects synthesised mono and written at the mixer's 44100 Hz in two channels, music 44100 Hz stereo). The pieces of music are synthesised and encoded in parallel. The
// review sheet draws every waveform, so a silent, clipped or clicking sound shows at a glance.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

#include "audio/Sounds.h"
#include "core/Canvas.h"
#include "core/Caption.h"
#include "core/Family.h"
#include "core/Files.h"

namespace assetgen::audio {

namespace {

constexpr float kMusicQuality = 0.0f;  // about 64 kbit/s for 44.1 kHz stereo

// Draws one bar per pixel column, from the lowest to the highest sample falling in it. Full scale
// of plus or minus 1 fills the height `h`, and larger samples stick out of the white box.
void drawWaveform(const Canvas& sheet, const Track& track, double x, double y, double w, double h) {
    const auto& s = track.samples();
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    sheet.setColor(palette::kLeafDark);
    const int columns = static_cast<int>(w);
    for (int c = 0; c < columns && !s.empty(); ++c) {
        const size_t from = s.size() * static_cast<size_t>(c) / static_cast<size_t>(columns);
        // A second at 22050 Hz over 680 columns gives column 0 the samples 0 to 31. With fewer
        // samples than columns both bounds could be equal, so at least one sample is taken and the
        // iterators below can be dereferenced.
        const size_t to = std::max(from + 1, s.size() * static_cast<size_t>(c + 1) / static_cast<size_t>(columns));
        const auto [low, high] = std::minmax_element(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to));
        // The minimum height of 1 keeps silence visible as a flat line.
        cairo_rectangle(cr, x + c, y + h / 2 - *high * h / 2, 1, std::max(1.0, (*high - *low) * h / 2));
    }
    cairo_fill(cr);
}

// `names` and `tracks` run in parallel and must be equally long. Seven tracks make a sheet 810 by
// 388.
void writeSheet(const std::filesystem::path& dir, const std::string& stem, const std::vector<std::string>& names,
                const std::vector<const Track*>& tracks) {
    constexpr int kRowHeight = 54, kLabel = 120, kWave = 680;
    const Canvas sheet(kLabel + kWave + 10, kRowHeight * static_cast<int>(tracks.size()) + 10);
    cairo_set_source_rgb(sheet.cr(), 0.95, 0.94, 0.9);
    cairo_paint(sheet.cr());
    for (size_t i = 0; i < tracks.size(); ++i) {
        const double y = 5 + static_cast<double>(i) * kRowHeight;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, " %.2f s", tracks[i]->seconds());
        caption(sheet, names[i] + seconds, 4, y, kLabel - 8, kRowHeight - 6, {.size = 13});
        drawWaveform(sheet, *tracks[i], kLabel, y, kWave, kRowHeight - 6);
    }
    sheet.writePng(dir / (stem + ".png"));
}

void generate(const Run& run) {
    const std::vector<Recipe> sounds = soundRecipes();
    const std::vector<MusicRecipe> music = musicRecipes();
    for (const Recipe& r : sounds) run.list("sound " + r.name);
    for (const MusicRecipe& r : music) run.list("music " + r.name);
    if (!run.draws()) return;

    // The pieces are composed and encoded by a few workers taking them in turn; each piece is let go
    // once written unless the review sheet needs its waveform, which keeps the memory down.
    struct Measured {
        double seconds = 0, loudness = 0, peak = 0;
        std::optional<Track> left;
    };
    std::vector<Measured> measured(music.size());
    std::vector<std::exception_ptr> failures(music.size() + 1);
    std::atomic<size_t> next{0};
    const size_t workerCount = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 3);
    std::vector<std::thread> workers;
    for (size_t w = 0; w < workerCount; ++w)
        workers.emplace_back([&] {
            for (size_t i = next++; i < music.size(); i = next++) {
                try {
                    const Stereo piece = music[i].make();
                    if (!run.outDir.empty()) writeOgg(run.outDir / "music" / (music[i].name + ".ogg"), piece, kMusicQuality);
                    const double power = (std::pow(10.0, piece.left().loudness() / 10) + std::pow(10.0, piece.right().loudness() / 10)) / 2;
                    measured[i] = {piece.seconds(), 10 * std::log10(power), std::max(piece.left().peak(), piece.right().peak()),
                                   run.contactSheetDir.empty() ? std::nullopt : std::optional<Track>(piece.left())};
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            }
        });
    std::vector<Track> shorts;
    try {
        for (const Recipe& r : sounds) {
            shorts.push_back(r.make());
            if (!run.outDir.empty()) writeWav(run.outDir / "sounds" / (r.name + ".wav"), shorts.back());
        }
    } catch (...) {
        failures.back() = std::current_exception();
    }
    for (auto& w : workers) w.join();
    for (const auto& failure : failures)
        if (failure) std::rethrow_exception(failure);

    if (!run.contactSheetDir.empty()) {
        std::vector<std::string> names;
        std::vector<const Track*> tracks;
        for (size_t i = 0; i < sounds.size(); ++i) names.push_back(sounds[i].name), tracks.push_back(&shorts[i]);
        writeSheet(run.contactSheetDir, "sounds", names, tracks);
        names.clear();
        tracks.clear();
        for (size_t i = 0; i < music.size(); ++i) names.push_back(music[i].name + " L"), tracks.push_back(&*measured[i].left);
        writeSheet(run.contactSheetDir, "music", names, tracks);
    }
    if (!run.reportDir.empty()) {
        // Effects by their loudest 400 ms, music over the whole loop, both in dB of full scale.
        std::string table = "name\tkind\trate\tchannels\tseconds\tloudness_db\tpeak_db\n";
        const auto row = [&](const std::string& name, const char* kind, int rate, int channels, double seconds, double loudness,
                             double peak) {
            char line[256];
            std::snprintf(line, sizeof line, "%s\t%s\t%d\t%d\t%.2f\t%.2f\t%.2f\n", name.c_str(), kind, rate, channels, seconds,
                          loudness, 20 * std::log10(std::max(peak, 1e-9)));
            table += line;
        };
        for (size_t i = 0; i < sounds.size(); ++i)
            row(sounds[i].name, "effect", kEffectRate, 2, shorts[i].seconds(), shorts[i].momentaryLoudness(), shorts[i].peak());
        for (size_t i = 0; i < music.size(); ++i)
            row(music[i].name, "music", kMusicRate, 2, measured[i].seconds, measured[i].loudness, measured[i].peak);
        writeFile(run.reportDir / "loudness.tsv", table);
    }
}

// Hands over `generate` by pointer when this object is constructed at program start; nothing else
// here refers to it.
const FamilyRegistration registration{"audio", &generate};

}  // namespace

}  // namespace assetgen::audio
