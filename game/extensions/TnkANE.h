#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "game/extensions/NativeExtension.h"

namespace petalia {

/// A status report of the TNK extension, re-sent with the code as its type and the level as
/// its text.
class TNKANEEvent : public engine::Event {
public:
    static constexpr std::string_view TNK_FAIL_NOAD = "tnkFailNoAd";
    static constexpr std::string_view TNK_FAIL_NOIMAGE = "tnkFailNoImage";
    static constexpr std::string_view TNK_FAIL_TIMEOUT = "tnkFailTimeout";
    static constexpr std::string_view TNK_FAIL_CANCELED = "tnkFailCanceled";
    static constexpr std::string_view TNK_FAIL_SYSTEM = "tnkFailSystem";
    static constexpr std::string_view TNK_FULL_ONCLOSE = "tnkOnClose";
    static constexpr std::string_view TNK_FULL_ONLOAD = "tnkFullOnLoad";
    static constexpr std::string_view TNK_VIDEO_ONLOAD = "tnkVideoOnLoad";
    static constexpr std::string_view TNK_VIDEO_COMPLETED = "tnkVideoCompleted";
    static constexpr std::string_view TNK_VIDEO_ONCLOSE = "tnkVideoOnClose";
    static constexpr std::array<std::string_view, 10> KNOWN_CODES{
        TNK_FAIL_NOAD,       TNK_FAIL_NOIMAGE,  TNK_FAIL_TIMEOUT, TNK_FAIL_CANCELED,   TNK_FAIL_SYSTEM,
        TNK_FULL_ONCLOSE,    TNK_FULL_ONLOAD,   TNK_VIDEO_ONLOAD, TNK_VIDEO_COMPLETED, TNK_VIDEO_ONCLOSE};

    TNKANEEvent(std::string_view type, std::string level) : engine::Event(type), data(std::move(level)) {}

    std::string data;
};

/// The TNK advertising network: full-screen ads, its offerwall, the Wi-Fi query and the
/// "ad_soo" switch. One per process, made by the first getInstance.
class TnkANE : public engine::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.kesto.TnkANE";
    static constexpr double VERSION = 1.12;
    static constexpr const char* TNK_PREPARE = "PREPARE";
    static constexpr const char* TNK_HAS_AD = "HAS_AD";
    static constexpr const char* TNK_SHOW = "SHOW";
    static constexpr const char* TNK_PREPARE_SHOW = "PREPARE_SHOW";

    /// Throws std::logic_error with kSingletonError when an instance exists.
    TnkANE();
    ~TnkANE() override;

    static TnkANE& getInstance();
    [[nodiscard]] static bool hasInstance();
    static void dispose();

    std::string TnkIncentiveAd(std::string_view type = TNK_PREPARE_SHOW);
    std::string setCustno(std::string_view custno);
    std::string showAdList(std::string_view title = {});
    std::string isWifi();
    std::string ADSoo(bool start = true);

    /// The opened extension, or null when it could not be opened.
    [[nodiscard]] engine::ExtensionContext* extensionContext() const { return _extension.context(); }

private:
    NativeExtension _extension;
};

/// The AdSync offerwall; made with plain construction.
class AdSyncANE {
public:
    static constexpr const char* EXTENSION_ID = "com.kesto.AdSyncANE";
    static constexpr double VERSION = 1.02;

    AdSyncANE();
    std::string list(std::string_view custno);

private:
    NativeExtension _extension;
};

}  // namespace petalia
