#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

/// What a generator family is asked to do in one run.
struct Run {
    /// Where the assets go; empty when only listing.
    std::filesystem::path outDir;
    /// Where contact sheets go; empty when none are wanted.
    std::filesystem::path contactSheetDir;
    /// Where the caption and loudness tables go; empty when none are wanted.
    std::filesystem::path reportDir;
    /// One line per asset written: "picture NAME", "clip PREFIX FRAMES", "armature NAME",
    /// "animation ARMATURE NAME", "sound NAME", "music NAME", "text NAME", "font NAME", "bitmap NAME".
    std::function<void(const std::string& line)> list;

    /// Whether anything is drawn: for the assets, the contact sheets or the report's tables
    /// (which are measured from the drawing).
    [[nodiscard]] bool draws() const { return !outDir.empty() || !contactSheetDir.empty() || !reportDir.empty(); }
};

/// A group of assets drawn together (an atlas, the characters, the sounds...).
struct Family {
    std::string name;
    std::function<void(const Run&)> generate;
};

/// Every family, in registration order (sorted by name for a deterministic run).
std::vector<Family>& families();

/// Registers a family at start-up: `static const FamilyRegistration reg{"bg", &writeBackgrounds};`.
struct FamilyRegistration {
    FamilyRegistration(std::string name, std::function<void(const Run&)> generate);
};

}  // namespace assetgen
