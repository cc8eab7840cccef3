// The "audio" family: effect and common sounds as WAV under sounds/, music as OGG Vorbis under
// music/, all 22050 Hz mono. The pieces of music are synthesised and encoded in parallel. The
// review sheet draws every waveform, so a silent, clipped or clicking sound shows at a glance.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

#include "audio/Sounds.h"
#include "core/Canvas.h"
#include "core/Caption.h"
#include "core/Family.h"

namespace assetgen::audio {

namespace {

constexpr float kMusicQuality = 0.2f;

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
        const size_t to = std::max(from + 1, s.size() * static_cast<size_t>(c + 1) / static_cast<size_t>(columns));
        const auto [low, high] = std::minmax_element(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to));
        cairo_rectangle(cr, x + c, y + h / 2 - *high * h / 2, 1, std::max(1.0, (*high - *low) * h / 2));
    }
    cairo_fill(cr);
}

void writeSheet(const std::filesystem::path& dir, const std::string& stem, const std::vector<Recipe>& recipes,
                const std::vector<Track>& tracks) {
    constexpr int kRowHeight = 54, kLabel = 120, kWave = 680;
    const Canvas sheet(kLabel + kWave + 10, kRowHeight * static_cast<int>(tracks.size()) + 10);
    cairo_set_source_rgb(sheet.cr(), 0.95, 0.94, 0.9);
    cairo_paint(sheet.cr());
    for (size_t i = 0; i < tracks.size(); ++i) {
        const double y = 5 + static_cast<double>(i) * kRowHeight;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, " %.2f s", tracks[i].seconds());
        caption(sheet, recipes[i].name + seconds, 4, y, kLabel - 8, kRowHeight - 6, {.size = 13});
        drawWaveform(sheet, tracks[i], kLabel, y, kWave, kRowHeight - 6);
    }
    sheet.writePng(dir / (stem + ".png"));
}

void generate(const Run& run) {
    const std::vector<Recipe> sounds = soundRecipes();
    const std::vector<Recipe> music = musicRecipes();
    for (const Recipe& r : sounds) run.list("sound " + r.name);
    for (const Recipe& r : music) run.list("music " + r.name);
    if (run.outDir.empty() && run.contactSheetDir.empty()) return;

    // One slot per piece of music and one for the short sounds; threads are joined before any rethrow.
    std::vector<std::optional<Track>> pieces(music.size());
    std::vector<std::exception_ptr> failures(music.size() + 1);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < music.size(); ++i)
        workers.emplace_back([&, i] {
            try {
                pieces[i] = music[i].make();
                if (!run.outDir.empty()) writeOgg(run.outDir / "music" / (music[i].name + ".ogg"), *pieces[i], kMusicQuality);
            } catch (...) {
                failures[i] = std::current_exception();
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
        writeSheet(run.contactSheetDir, "sounds", sounds, shorts);
        std::vector<Track> loops;
        for (auto& piece : pieces) loops.push_back(std::move(*piece));
        writeSheet(run.contactSheetDir, "music", music, loops);
    }
}

const FamilyRegistration registration{"audio", &generate};

}  // namespace

}  // namespace assetgen::audio
