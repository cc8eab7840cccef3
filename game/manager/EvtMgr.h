#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/manager/EvtData.h"
#include "game/util/SingleInstance.h"

namespace petalia {

/// The events the server announced for this run and the server's clock. One per process.
class EvtMgr : public SingleInstance<EvtMgr> {
public:
    /// Milliseconds of the application's own run clock.
    using RunClock = std::function<std::int64_t()>;
    /// The local time zone's offset from UTC, in seconds east, at a moment in Unix seconds.
    using ZoneOffset = std::function<std::int64_t(std::int64_t unixSeconds)>;

    /// Uses the steady clock and the machine's time zone unless told otherwise (tests do).
    explicit EvtMgr(RunClock runClock = {}, ZoneOffset zoneOffset = {});

    /// Stores the server's time (Unix seconds) and the run clock now.
    void setSvrTime(std::int64_t t);
    /// The server's time now: the time stored plus the whole seconds run since.
    [[nodiscard]] std::int64_t getSvrTime() const;

    /// Replaces the list with one record per element of `list`, in order. Elements that are not
    /// objects are skipped; members of the wrong type read as empty text or 0.
    void setEvtData(const nlohmann::json& list);
    /// The records of `type` in list order (empty when none is listed); with `remove` they are
    /// also taken out of the list.
    std::vector<EvtData> getEvtData(std::string_view type, bool remove = false);
    /// Whether at least one event of `type` is listed.
    [[nodiscard]] bool hasEvt(std::string_view type) const;
    [[nodiscard]] const std::vector<EvtData>& allEvtData() const { return vEvtData; }

    /// Time left until the weekly ranking starts again (Wednesday 00:00 local time).
    [[nodiscard]] std::string getRankLimitTime() const;
    /// `t` seconds as "3일 남음" / "3day", "5시간 남음" / "5hour", "30분 남음" / "30min." by Main::LANG.
    [[nodiscard]] static std::string getLimitTimeTxt(std::int64_t t);

private:
    std::vector<EvtData> vEvtData;
    std::int64_t _svr_start_t = 0;
    std::int64_t _game_start_t = 0;
    RunClock _runClock;
    ZoneOffset _zoneOffset;
};

}  // namespace petalia
