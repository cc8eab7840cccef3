#include "game/manager/EvtMgr.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "game/Main.h"
#include "game/net/ServerAnswer.h"
#include "protocol/Wire.h"

namespace petalia {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t steadyMilliseconds() {
    using namespace std::chrono;
    static const auto origin = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - origin).count();
}

std::int64_t machineZoneOffset(std::int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

// 1970-01-01 was a Thursday (4, counting Sunday as 0).
int weekdayOfLocalMs(std::int64_t localMs) {
    return static_cast<int>(((floorDiv(localMs, kDayMs) + 4) % 7 + 7) % 7);
}

}  // namespace

EvtMgr::EvtMgr(RunClock runClock, ZoneOffset zoneOffset)
    : _runClock(runClock ? std::move(runClock) : RunClock(steadyMilliseconds)),
      _zoneOffset(zoneOffset ? std::move(zoneOffset) : ZoneOffset(machineZoneOffset)) {}

void EvtMgr::setSvrTime(std::int64_t t) {
    _svr_start_t = t;
    _game_start_t = _runClock();
}

std::int64_t EvtMgr::getSvrTime() const {
    const std::int64_t elapsedMs = _runClock() - _game_start_t;
    return _svr_start_t + floorDiv(elapsedMs, 1000);
}

void EvtMgr::setEvtData(const nlohmann::json& list) {
    vEvtData.clear();
    if (!list.is_array()) return;
    for (const auto& element : list) {
        if (!element.is_object()) continue;
        namespace event = protocol::event;
        vEvtData.push_back(EvtData{textMember(element, event::kType).value_or(""),
                                   int64Member(element, event::kStarts).value_or(0),
                                   int64Member(element, event::kEnds).value_or(0),
                                   textMember(element, event::kText).value_or(""),
                                   textMember(element, event::kData).value_or("")});
    }
}

std::vector<EvtData> EvtMgr::getEvtData(std::string_view type, bool remove) {
    std::vector<EvtData> found;
    for (const EvtData& event : vEvtData) {
        if (event.type == type) found.push_back(event);
    }
    if (remove) std::erase_if(vEvtData, [&](const EvtData& event) { return event.type == type; });
    return found;
}

bool EvtMgr::hasEvt(std::string_view type) const {
    return std::any_of(vEvtData.begin(), vEvtData.end(), [&](const EvtData& event) { return event.type == type; });
}

std::string EvtMgr::getRankLimitTime() const {
    const std::int64_t nowMs = getSvrTime() * 1000;
    const std::int64_t nowOffsetMs = _zoneOffset(floorDiv(nowMs, 1000)) * 1000;
    // Counted on the local calendar: the next Wednesday, or the one a week on when today is one.
    std::int64_t targetLocalMs = nowMs + nowOffsetMs;
    if (weekdayOfLocalMs(targetLocalMs) == 3) {
        targetLocalMs += 7 * kDayMs;
    } else {
        do {
            targetLocalMs += kDayMs;
        } while (weekdayOfLocalMs(targetLocalMs) != 3);
    }
    const std::int64_t resetLocalMs = floorDiv(targetLocalMs, kDayMs) * kDayMs;
    // The offset at the reset itself, which differs from today's across a daylight-saving change.
    const std::int64_t guessMs = resetLocalMs - nowOffsetMs;
    const std::int64_t resetMs = resetLocalMs - _zoneOffset(floorDiv(guessMs, 1000)) * 1000;
    return getLimitTimeTxt(floorDiv(resetMs - nowMs, 1000));
}

std::string EvtMgr::getLimitTimeTxt(std::int64_t t) {
    const bool korean = Main::LANG == "ko";
    const std::int64_t days = floorDiv(t, 86400);
    const std::int64_t hours = floorDiv(t, 3600);
    if (days > 0) return std::to_string(days) + (korean ? "일 남음" : "day");
    if (hours > 0) return std::to_string(hours) + (korean ? "시간 남음" : "hour");
    const std::int64_t minutes = -floorDiv(-t, 60);
    return std::to_string(minutes) + (korean ? "분 남음" : "min.");
}

}  // namespace petalia
