// Cold start of the real petalia program to a touchable title, headless, on the game's own
// embedded server: once with an empty data folder (the consent form is answered as soon as it
// shows) and once more as the returning player. Prints the wall time from the program's start to the end of
// the frame after which the title takes a touch, and the program's peak resident memory.
//
// A first start of each kind, not counted, dumps the state after every frame to find the frame
// at which the title takes a touch; the counted starts dump that frame alone, so that writing
// dumps does not weigh on what is measured. Headless, the logo's frames run as fast as the
// machine allows; on a real screen the logo adds its own 0.9 s.
//
//   bench_cold_start [--runs N] [--program PATH]   (--help lists the flags)

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchFlags.h"


extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 60;
constexpr int kFirstDumpedFrame = 20;
constexpr double kGoalSecondsFirst = 0.3;
constexpr double kGoalSecondsReturning = 0.2;
constexpr double kGoalMegabytes = 90.0;
constexpr double kLogoSeconds = 0.9;

/// The program beside this benchmark.
fs::path programBeside() {
    std::error_code error;
    return fs::canonical("/proc/self/exe", error).parent_path() / "petalia";
}

struct Measured {
    bool reached = false;
    int frame = -1;
    double seconds = 0;
    double megabytes = 0;      ///< resident at the title
    double peakMegabytes = 0;  ///< the most the run ever held
    double cpu = 0;            ///< processor seconds used until the title was touchable
};

/// The processor time a running process has used so far (user and system), from /proc: the
/// part of the wall time that does not depend on what else the machine is doing.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos) return 0;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    double ticks = 0;
    // Fields 14 and 15 of the line (utime, stime); the state is field 3.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The resident memory of a running process, from /proc.
double residentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

/// Runs the program once, dumping the frames from `firstDump` to `lastDump`; the title counts
/// as touchable from the first dump that says so.
Measured coldStart(const fs::path& program, const fs::path& runFolder, bool answerConsent, int firstDump, int lastDump) {
    // The data folder is the run's; the dumps are this start's alone.
    const fs::path folder = runFolder / (answerConsent ? "first" : "returning");
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> args{program.string(), "--headless", "--frames", std::to_string(kFrames), "--data-dir",
                                  (runFolder / "data").string(), "--locale", "en-US"};
    if (answerConsent) {
        // The form is up once the logo has gone (frame 28): both boxes, then OK.
        const fs::path touches = folder / "consent.txt";
        std::ofstream(touches) << "28 began 33 407\n29 ended 33 407\n30 began 423 407\n31 ended 423 407\n"
                                  "32 began 400 452\n33 ended 400 452\n";
        args.insert(args.end(), {"--touch-script", touches.string()});
    }
    for (int frame = firstDump; frame <= lastDump; ++frame) {
        args.insert(args.end(), {"--dump-state", std::to_string(frame) + ":" + (folder / ("f" + std::to_string(frame) + ".json")).string()});
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto started = std::chrono::system_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        return {};
    }
    // Watch the dumps as they are written; the resident memory is read the moment the first
    // one with a touchable title appears, while the program goes on showing the title.
    Measured measured;
    int status = 0;
    rusage usage{};
    int nextFrame = firstDump;
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (!measured.reached && nextFrame <= lastDump) {
            const fs::path dump = folder / ("f" + std::to_string(nextFrame) + ".json");
            // A dump is complete once it exists (written by rename).
            if (fs::exists(dump)) {
                std::ifstream in(dump);
                const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
                if (state.is_object() && state.value("titleTouchable", false)) {
                    measured.reached = true;
                    measured.frame = nextFrame;
                    measured.megabytes = residentMegabytes(child);
                    measured.cpu = cpuSeconds(child);
                    struct stat info {};
                    stat(dump.c_str(), &info);
                    const auto written = std::chrono::system_clock::time_point(
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
                    measured.seconds = std::chrono::duration<double>(written - started).count();
                }
                ++nextFrame;
                continue;
            }
        }
        usleep(200);
    }
    posix_spawn_file_actions_destroy(&actions);
    measured.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) measured.reached = false;
    return measured;
}

void report(const char* what, const std::vector<Measured>& runs, double goalSeconds) {
    std::vector<double> seconds;
    std::vector<double> cpu;
    double megabytes = 0;
    double peak = 0;
    for (const Measured& run : runs) {
        if (!run.reached) {
            std::printf("%s the title never became touchable (see the run's stderr.txt)\n", what);
            return;
        }
        seconds.push_back(run.seconds);
        cpu.push_back(run.cpu);
        megabytes = std::max(megabytes, run.megabytes);
        peak = std::max(peak, run.peakMegabytes);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(cpu.begin(), cpu.end());
    const double wall = seconds[seconds.size() / 2];
    const double processor = cpu[cpu.size() / 2];
    std::printf("%s touchable title at frame %d, %zu runs\n"
                "  wall      median %.3f s (best %.3f, worst %.3f), goal %.1f s headless: %s; on a real screen add "
                "the logo's %.1f s\n"
                "  processor median %.3f s (best %.3f, worst %.3f) of user and system time\n"
                "  resident  %.1f MB at the title (the most of the runs), goal %.0f MB: %s; peak %.1f MB\n",
                what, runs.front().frame, seconds.size(), wall, seconds.front(), seconds.back(), goalSeconds,
                wall <= goalSeconds ? "met" : "missed", kLogoSeconds, processor, cpu.front(), cpu.back(), megabytes,
                kGoalMegabytes, megabytes <= kGoalMegabytes ? "met" : "missed", peak);
    if (wall > goalSeconds) {
        // Processor time well below the wall time means waiting: for the disk, the server's
        // answers or the machine's other work.
        std::printf("  where it goes: %s (%.0f%% of the wall time on the processor)\n",
                    processor >= 0.7 * wall ? "the program's own work" : "waiting, not working", 100 * processor / wall);
    }
}

/// The machine's one-minute load average: wall times mean little when it is far above the processors.
double loadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Flags flags(argc, argv,
                       {"bench_cold_start",
                        "Wall time and memory of the petalia program from its start to a touchable title, headless.",
                        {{"--runs", "N", "counted starts of each kind, from 1 to 100 (default 5)"},
                         {"--program", "PATH", "the petalia program to start (default: the one beside this benchmark)"}},
                        false,
                        {}});
    int runs = 5;
    std::string programPath = programBeside().string();
    if (!flags.ok() || !flags.whole("--runs", runs, 100) || !flags.text("--program", programPath)) return flags.exitCode();
    const fs::path program = programPath;
    if (!fs::exists(program)) {
        std::fprintf(stderr, "bench_cold_start: %s is not built\n", program.c_str());
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / ("petalia-bench-cold-start-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // The game's own server, not one a settings file of this machine's user names.
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

    // Headless runs answer on the same frames every time: one start of each kind finds the frame.
    const fs::path probe = root / "probe";
    fs::create_directories(probe);
    const Measured firstProbe = coldStart(program, probe, true, kFirstDumpedFrame, kFrames - 1);
    const Measured returningProbe = coldStart(program, probe, false, kFirstDumpedFrame, kFrames - 1);
    if (!firstProbe.reached || !returningProbe.reached) {
        std::printf("the title never became touchable (see %s)\n", probe.c_str());
        return 1;
    }

    std::vector<Measured> first;
    std::vector<Measured> returning;
    for (int run = 0; run < runs; ++run) {
        const fs::path folder = root / ("run" + std::to_string(run));
        fs::create_directories(folder);
        first.push_back(coldStart(program, folder, true, firstProbe.frame, firstProbe.frame));
        returning.push_back(coldStart(program, folder, false, returningProbe.frame, returningProbe.frame));
    }
    std::printf("cold start of %s, headless, on its own server; %ld processors, load %.1f\n", program.c_str(),
                sysconf(_SC_NPROCESSORS_ONLN), loadAverage());
    report("empty data folder:", first, kGoalSecondsFirst);
    report("returning player:", returning, kGoalSecondsReturning);
    fs::remove_all(root);
    return 0;
}
