#pragma once

// The command line of every benchmark, read by the engine's shared reader: `--help` lists the
// flags, and an unknown flag, a flag without its value or a bad value is refused by name.

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/app/AppOptions.h"

namespace bench {

class Flags {
public:
    Flags(int argc, char** argv, engine::ProgramDescription program)
        : _program(std::move(program)), _line(engine::readCommandLine(argc, argv, _program)), _exitCode(_line.exitCode) {}

    /// Whether the benchmark should run; otherwise `main` returns `exitCode()`.
    [[nodiscard]] bool ok() const { return _line.options.has_value() && _exitCode == 0; }
    [[nodiscard]] int exitCode() const { return _exitCode; }

    /// Sets `target` from a flag taking a whole number from 1 to `most`, when given; false
    /// (with the refusal said) for any other value.
    bool whole(std::string_view flag, int& target, int most = 1 << 30) {
        const auto value = _line.options->value(flag);
        if (!value) return true;
        const std::optional<int> number = engine::parsePositiveWhole(*value);
        if (!number || *number > most) {
            return refuse(std::string(flag) + " needs a whole number from 1 to " + std::to_string(most) + ", got '" + *value + "'");
        }
        target = *number;
        return true;
    }

    /// Sets `target` from a flag taking a positive decimal number, when given.
    bool positive(std::string_view flag, double& target) {
        const auto value = _line.options->value(flag);
        if (!value) return true;
        char* end = nullptr;
        const double number = std::strtod(value->c_str(), &end);
        if (value->empty() || end != value->c_str() + value->size() || !(number > 0.0) || number > 1e6) {
            return refuse(std::string(flag) + " needs a positive number, got '" + *value + "'");
        }
        target = number;
        return true;
    }

    /// Whether a flag without a value was given.
    [[nodiscard]] bool has(std::string_view flag) const { return _line.options->has(flag); }

    /// Sets `target` from a flag taking any text (a path), when given.
    bool text(std::string_view flag, std::string& target) const {
        if (const auto value = _line.options->value(flag)) target = *value;
        return true;
    }

    /// Refuses the command line for a reason of the benchmark's own checks; returns false.
    bool refuse(const std::string& why) {
        _exitCode = engine::refuseCommandLine(_program, why);
        return false;
    }

private:
    engine::ProgramDescription _program;
    engine::CommandLine _line;
    int _exitCode;
};

}  // namespace bench
