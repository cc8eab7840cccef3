#pragma once
// Runs the real petalia program headless, on its own server unless told otherwise, and reads
// back what it wrote.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace petalia::e2e {

/// A folder of this process alone: tests run side by side, in this build and in others.
inline std::filesystem::path scratch(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("petalia-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One headless run of the program.
struct Run {
    int exitCode = -1;
    std::string errors;                     ///< what it wrote to standard error
    std::map<int, nlohmann::json> dumps;    ///< the state after each frame asked for

    [[nodiscard]] const nlohmann::json& at(int frame) const { return dumps.at(frame); }
};

/// What to run: the folders and the automation the program is given.
struct Script {
    std::filesystem::path folder;           ///< scratch space for this run's files
    std::filesystem::path dataDir;          ///< the private storage folder
    int frames = 120;
    std::vector<int> dumpFrames;
    std::string touches;                    ///< a touch script, empty for none
    std::vector<std::string> extra;         ///< more arguments
    /// The run's XDG_DATA_HOME, where the desktop keeps the device id; empty for the user's.
    /// Players of one shared server need a device each.
    std::filesystem::path dataHome;
};

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// The shell command that runs the program with `args` as they stand, its output going to
/// "stdout.txt" and "stderr.txt" in `folder`. The user's own settings file never takes part:
/// the settings folder is the run's.
inline std::string programCommand(const std::vector<std::string>& args, const std::filesystem::path& folder,
                                  const std::filesystem::path& dataHome = {}) {
    std::string command = "env XDG_CONFIG_HOME=" + quoted((folder / "config").string()) + " ";
    if (!dataHome.empty()) command += "XDG_DATA_HOME=" + quoted(dataHome.string()) + " ";
    command += quoted(PETALIA_PROGRAM);
    for (const std::string& arg : args) command += " " + quoted(arg);
    return command + " >" + quoted((folder / "stdout.txt").string()) + " 2>" + quoted((folder / "stderr.txt").string());
}

/// What a finished run left: `status` as waitpid gives it.
inline Run finishedRun(int status, const std::filesystem::path& folder) {
    Run run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = readText(folder / "stderr.txt");
    return run;
}

/// Runs the program with `args` as they stand; answers its exit code and standard error.
inline Run runProgram(const std::vector<std::string>& args, const std::filesystem::path& folder,
                      const std::filesystem::path& dataHome = {}) {
    return finishedRun(std::system(programCommand(args, folder, dataHome).c_str()), folder);
}

inline std::filesystem::path dumpFile(const Script& script, int frame) {
    return script.folder / ("dump" + std::to_string(frame) + ".json");
}

/// The program's arguments for `script`; writes its touch script.
inline std::vector<std::string> scriptArguments(const Script& script) {
    std::vector<std::string> args{"--headless", "--frames", std::to_string(script.frames), "--data-dir",
                                  script.dataDir.string(), "--seed", "7"};
    if (!script.touches.empty()) {
        const std::filesystem::path touches = script.folder / "touches.txt";
        std::ofstream(touches) << script.touches;
        args.insert(args.end(), {"--touch-script", touches.string()});
    }
    for (const int frame : script.dumpFrames) {
        args.insert(args.end(), {"--dump-state", std::to_string(frame) + ":" + dumpFile(script, frame).string()});
    }
    args.insert(args.end(), script.extra.begin(), script.extra.end());
    return args;
}

/// Reads the dumps of `script` that its run wrote.
inline void readDumps(const Script& script, Run& run) {
    for (const int frame : script.dumpFrames) {
        const std::filesystem::path file = dumpFile(script, frame);
        if (std::filesystem::exists(file)) run.dumps[frame] = nlohmann::json::parse(readText(file));
    }
}

inline Run play(const Script& script) {
    Run run = runProgram(scriptArguments(script), script.folder, script.dataHome);
    readDumps(script, run);
    return run;
}

/// A tap at stage point (x, y): began and ended on consecutive frames.
inline std::string tapAt(int frame, double x, double y) {
    std::ostringstream line;
    line << frame << " began " << x << " " << y << "\n" << frame + 1 << " ended " << x << " " << y << "\n";
    return line.str();
}

/// A tap at the middle of a touchable the dump lists.
inline std::string tapOn(const nlohmann::json& state, const std::string& name, int frame) {
    for (const auto& t : state["touchables"]) {
        if (t["name"] != name) continue;
        return tapAt(frame, t["x"].get<double>() + t["width"].get<double>() / 2,
                     t["y"].get<double>() + t["height"].get<double>() / 2);
    }
    return "# no " + name + " on screen\n";
}

inline bool lists(const nlohmann::json& state, const std::string& name) {
    for (const auto& t : state["touchables"]) {
        if (t["name"] == name) return true;
    }
    return false;
}

/// Whether the touchable `name` is listed and lies wholly on the 800 x 480 stage.
inline bool onStage(const nlohmann::json& state, const std::string& name) {
    for (const auto& t : state["touchables"]) {
        if (t["name"] != name) continue;
        return t["x"].get<double>() >= 0 && t["y"].get<double>() >= 0 &&
               t["x"].get<double>() + t["width"].get<double>() <= 800 &&
               t["y"].get<double>() + t["height"].get<double>() <= 480;
    }
    return false;
}

}  // namespace petalia::e2e
