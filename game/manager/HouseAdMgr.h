#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/RepeatingTimer.h"
#include "game/util/SingleInstance.h"

namespace engine {
class Image;
struct PixelImage;
}  // namespace engine

namespace petalia {

/// One house advertisement: the promoted game's code, its link, its picture and its title.
struct HouseAdEntry {
    std::string code;
    std::string link;
    std::string picture;
    std::string title;
};

/// The maker's own banners for its other games, at the top-left corner of the stage on the
/// title screen and on the day's result: a weighted list shuffled once per run, walked one
/// banner per showing, each up for the server-set time; once per run, by the server-set
/// probability, the first game is offered in an alert. One per process; Game adds it to its
/// root over every screen and popup.
class HouseAdMgr : public engine::Sprite, public SingleInstance<HouseAdMgr> {
public:
    using SingleInstance<HouseAdMgr>::getInstance;
    static constexpr const char* CACHE_PREFIX = "com.kesto.HouseAd.";

    HouseAdMgr();
    ~HouseAdMgr() override;

    /// The version check's "housead_list", "housead_path", "housead_time" and "housealert_prob".
    void init(const nlohmann::json& list, const std::string& path, int time = 10, double prob = 0);
    void show();
    void hide();

    /// Logs a click that leads to a store: `kind` "banner", "alert" or "icon". Shared with the
    /// exit popup.
    static void logClick(const std::string& code, const std::string& kind);

    [[nodiscard]] const std::vector<HouseAdEntry>& dataList() const { return data_list; }
    [[nodiscard]] int index() const { return _idx; }
    [[nodiscard]] int seconds() const { return _time; }
    /// The entry whose banner is up now; null when none is shown.
    [[nodiscard]] const HouseAdEntry* shown() const;
    [[nodiscard]] engine::Image* banner() const { return _banner; }

private:
    void onPicture(const engine::PixelImage& picture, bool fromCache, const std::string& name);
    void onBannerTouched();
    void stopTimer();

    std::vector<HouseAdEntry> data_list;
    int _time = 10;
    int _idx = 0;
    std::string _path;
    engine::Image* _banner = nullptr;
    engine::RepeatingTimer _timer{10.0};
    bool _timerAdded = false;
    bool _bannerUp = false;
    engine::HttpRequestId _loading = 0;
    engine::ScopedListener _touchListener;
};

}  // namespace petalia
