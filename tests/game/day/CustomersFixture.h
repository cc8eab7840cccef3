#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/FakeAudio.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/headless/FakePlatformServices.h"
#include "engine/platform/Storage.h"
#include "game/app/Runtime.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/Cus.h"
#include "game/objects/FloorClip.h"
#include "game/objects/PopCusOrder.h"
#include "tests/game/day/DayFixture.h"

namespace petalia::test {

/// The day fixture with the sound heard: effect sounds are recorded by a fake audio device.
class CustomersFixture : public DayFixture {
protected:
    CustomersFixture()
        : folder(std::filesystem::temp_directory_path() / ("petalia-customers-" + std::to_string(::getpid()))),
          platform(folder / "platform"),
          storage(folder / "data"),
          runtime{app.loop(), app.device(), app.fonts(), audio, http, platform, storage, random, PETALIA_ASSET_DIR},
          scope(runtime) {
        // Short sounds under every name the day plays, so that none is reported missing.
        for (int id = 0; id < 64; ++id) {
            for (const auto& name : {SoundMgr::effectName(id), SoundMgr::commonName(id), SoundMgr::musicName(id)}) {
                if (name) audio.registerSound(*name, 0.1);
            }
        }
    }
    ~CustomersFixture() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Every draw not scripted answers `r` from now on.
    void drawsOtherwise(double r) { random = engine::ScriptedRandom({}, r); }

    /// How often effect sound `effect` played.
    [[nodiscard]] int played(int effect) const {
        const auto names = audio.playedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), *SoundMgr::effectName(effect)));
    }

    /// The starting items with some levels changed.
    [[nodiscard]] static std::string itemsWith(std::initializer_list<std::pair<int, int>> levels) {
        std::vector<std::string> pieces;
        std::string all(ItemMgr::START_ITEMS);
        for (std::size_t at = 0, next = 0; at <= all.size(); at = next + 1) {
            next = all.find(',', at);
            if (next == std::string::npos) next = all.size();
            pieces.push_back(all.substr(at, next - at));
        }
        for (const auto& [item, level] : levels) pieces[static_cast<std::size_t>(item)] = std::to_string(level);
        std::string joined;
        for (const auto& piece : pieces) joined += (joined.empty() ? "" : ",") + piece;
        return joined;
    }

    /// A draw that makes `below(range)` answer `k`.
    [[nodiscard]] static double drawFor(int k, int range) { return (k + 0.5) / range; }

    [[nodiscard]] Cus* firstInLine() const { return game->day().getWaitCus()[0]; }

    std::filesystem::path folder;
    engine::FakeAudio audio;
    engine::FakeHttpClient http;
    engine::FakePlatformServices platform;
    engine::FileStorage storage;
    Runtime runtime;
    RuntimeScope scope;
    SoundMgr sound;
};

}  // namespace petalia::test
