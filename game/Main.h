#pragma once

#include <string>

namespace petalia {

class Game;

/// The application's entry object: start-up order, the logo, the native-layer forms and the
/// lifecycle forwarding. Holds the process-wide values every screen reads.
class Main {
public:
    /// The device id read at start-up ("test" in debug builds); the online client substitutes
    /// its own when it is empty or meaningless.
    static inline std::string DEVICE_ID;
    /// "ko" when the locale's name is exactly "ko-KR", otherwise "en".
    static inline std::string LANG = "en";
    /// The advertising id once the service answers; empty until then.
    static inline std::string AD_ID;
    /// The application's version as a decimal number; 1 until start-up reads it.
    static inline double GAME_VERSION = 1;
    static constexpr const char* GAME_ID = "M0012";
    static constexpr const char* APP_ID = "air.com.kesto.Petalia";
    static constexpr bool debug = false;
    static constexpr bool adFlag = true;

    /// True when texts should be shown in Korean.
    [[nodiscard]] static bool isKorean() { return LANG == "ko"; }
};

}  // namespace petalia
