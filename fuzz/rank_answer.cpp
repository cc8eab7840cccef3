// Ranking answers arrive from the game data server; whatever they hold, the lists must stay
// consistent and every entry readable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/manager/RankMgr.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setDebugLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static petalia::RankMgr ranks;
    const auto answer = nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (answer.is_discarded()) return 0;
    ranks.init([](const std::string&) {});
    for (const char* type : {"week", "total"}) {
        ranks.getMoreRank(type, 0, petalia::RankMgr::PAGE);
        ranks.setMoreRank(answer);
        if (const auto view = ranks.getRank(type)) {
            for (const petalia::RankData& entry : *view.value().list) {
                if (entry.custno().empty()) {
                    std::fprintf(stderr, "rank answer: an entry without a customer number\n");
                    std::abort();
                }
            }
        }
    }
    return 0;
}
