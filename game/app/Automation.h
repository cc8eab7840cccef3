#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/app/ProgramOptions.h"

namespace engine {
class HttpClient;
class Stage;
}  // namespace engine

namespace petalia {

class Main;

/// Writes the state dumps asked for on the command line as their frames pass.
class StateDumper {
public:
    StateDumper(std::vector<DumpRequest> requests, const Main& main, engine::Stage& stage);

    /// Writes every dump due after frame `frame`; a dump that cannot be written is remembered.
    void afterFrame(int frame);
    /// The files that could not be written.
    [[nodiscard]] const std::vector<std::string>& failures() const { return _failures; }

private:
    std::vector<DumpRequest> _requests;
    const Main& _main;
    engine::Stage& _stage;
    std::vector<std::string> _failures;
};

/// Waits, polling `http`, until no request is outstanding or `limitSeconds` of real time have
/// passed; answers true when none is left. Answers that arrive start no frame, so a headless
/// run, whose frames are virtual, sees each answer in the frame its request went out.
bool settleRequests(engine::HttpClient& http, double limitSeconds);

}  // namespace petalia
