/*
 * Writes the state dumps due on a given frame, and separately holds the caller until outstanding
 * HTTP requests are answered or real time runs out.
 */
#include "game/app/Automation.h"

#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/platform/Storage.h"
#include "game/app/StateDump.h"

namespace petalia {

StateDumper::StateDumper(std::vector<DumpRequest> requests, const Main& main, engine::Stage& stage)
    : _requests(std::move(requests)), _main(main), _stage(stage) {}

void StateDumper::afterFrame(int frame) {
    for (const DumpRequest& request : _requests) {
        // Frames are matched exactly, so a request for a frame number that is never passed in
        // writes nothing and isn't listed as a failure.
        if (request.frame != frame) continue;
        const std::string text = dumpState(_main, _stage, frame).dump(2) + "\n";
        if (!engine::writeFileAtomically(std::filesystem::absolute(request.path), text)) {
            _failures.push_back(request.path);
        }
    }
}

bool settleRequests(engine::HttpClient& http, double limitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    // Polling before the first check means a limit of 0 still gets one poll.
    http.poll();
    while (http.pending() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.poll();
    }
    return true;
}

}  // namespace petalia
