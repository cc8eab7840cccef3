// assetgen: draws every picture, skeleton, sound and text of the game.
//   assetgen --out DIR              write everything to DIR
//   assetgen --list                 print every asset written, one a line
//   assetgen --contact-sheet DIR    draw labelled review sheets of every atlas and armature
//   assetgen --only NAME            limit a run to one family (repeatable)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>

#include "core/Family.h"

namespace assetgen {

std::vector<Family>& families() {
    static std::vector<Family> all;
    return all;
}

FamilyRegistration::FamilyRegistration(std::string name, std::function<void(const Run&)> generate) {
    families().push_back({std::move(name), std::move(generate)});
}

}  // namespace assetgen

namespace {

int usage(const char* why) {
    if (why) std::cerr << "assetgen: " << why << "\n";
    std::cerr << "usage: assetgen [--out DIR] [--list] [--contact-sheet DIR] [--only FAMILY]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::Run run;
    bool listing = false;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            run.outDir = argv[++i];
        } else if (arg == "--contact-sheet" && hasValue) {
            run.contactSheetDir = argv[++i];
        } else if (arg == "--only" && hasValue) {
            only.insert(argv[++i]);
        } else if (arg == "--list") {
            listing = true;
        } else if (arg == "--help" || arg == "-h") {
            return usage(nullptr);
        } else {
            return usage(("unknown or incomplete argument: " + arg).c_str());
        }
    }
    if (run.outDir.empty() && run.contactSheetDir.empty() && !listing) return usage("nothing to do");

    run.list = [listing](const std::string& line) {
        if (listing) std::cout << line << "\n";
    };
    for (const auto* dir : {&run.outDir, &run.contactSheetDir}) {
        if (!dir->empty()) std::filesystem::create_directories(*dir);
    }

    auto all = assetgen::families();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& family : all) {
        if (!only.empty() && !only.count(family.name)) continue;
        const auto start = std::chrono::steady_clock::now();
        try {
            family.generate(run);
        } catch (const std::exception& e) {
            std::cerr << "assetgen: family " << family.name << " failed: " << e.what() << "\n";
            return 1;
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start).count();
        if (!listing) std::fprintf(stderr, "assetgen: %s in %lld ms\n", family.name.c_str(),
                                   static_cast<long long>(ms));
    }
    return 0;
}
