// assetgen: draws every picture, skeleton, sound and text of the game.
#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <tuple>

#include "composite/Composite.h"
#include "core/Caption.h"
#include "core/Family.h"
#include "core/Files.h"

namespace assetgen {

// The vector is a function-local static, so it is built on the first call. Registrations in other
// source files run during static initialisation, whose order between files is not fixed, and a
// plain global might not exist yet when they push into it.
std::vector<Family>& families() {
    static std::vector<Family> all;
    return all;
}

// Runs before main() for objects at namespace scope, so main() finds the list already filled.
FamilyRegistration::FamilyRegistration(std::string name, std::function<void(const Run&)> generate) {
    families().push_back({std::move(name), std::move(generate)});
}

}  // namespace assetgen

namespace {

constexpr const char* kHelp =
    "usage: assetgen [--out DIR] [--list] [--contact-sheet DIR] [--composite DIR] [--report DIR] [--only FAMILY]...\n"
    "  --out DIR            write every asset to DIR\n"
    "  --list               print one line per asset a run writes\n"
    "  --contact-sheet DIR  write labelled review sheets of every atlas, bitmap, armature and sound to DIR\n"
    "  --composite DIR      write whole screens at 800x480 and 1600x960 to DIR, drawn from the assets\n"
    "                       (those of --out, else written to DIR/assets first)\n"
    "  --report DIR         write the caption and loudness tables (captions.tsv, loudness.tsv) to DIR\n"
    "  --only FAMILY        run one family only; repeatable\n"
    "  --help               print this help\n";

// Returns the exit code so that main() can return the call itself: 2 for a bad command line,
// against 1 for a run that failed.
int usageError(const std::string& why) {
    std::cerr << "assetgen: " << why << "\n" << kHelp;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::Run run;
    bool listing = false;
    std::filesystem::path compositeDir;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--list") {
            listing = true;
            continue;
        }
        // Stays null both for --only, which has no path to fill, and for an unknown flag; the next
        // check tells the two apart.
        std::filesystem::path* target = arg == "--out"             ? &run.outDir
                                        : arg == "--contact-sheet" ? &run.contactSheetDir
                                        : arg == "--composite"     ? &compositeDir
                                        : arg == "--report"        ? &run.reportDir
                                                                   : nullptr;
        if (!target && arg != "--only") return usageError("unknown flag " + arg);
        // A following flag does not count as a value: "--out --list" stops here instead of writing
        // to a folder named "--list".
        if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) return usageError("missing value for " + arg);
        const std::string value = argv[++i];
        // A repeated folder flag keeps its last value, while --only adds up.
        if (target) *target = value;
        else only.insert(value);
    }
    // Has to come before the check below, which does not look at compositeDir: "--composite shots"
    // alone sets outDir to shots/assets and so counts as work.
    if (!compositeDir.empty() && run.outDir.empty()) run.outDir = compositeDir / "assets";
    if (run.outDir.empty() && run.contactSheetDir.empty() && run.reportDir.empty() && !listing) {
        return usageError("nothing to do");
    }

    // Set even when not listing, so a family can call it without testing for an empty function.
    run.list = [listing](const std::string& line) {
        if (listing) std::cout << line << "\n";
    };
    for (const auto* dir : {&run.outDir, &run.contactSheetDir, &run.reportDir}) {
        if (!dir->empty()) std::filesystem::create_directories(*dir);
    }

    // A copy, so sorting leaves the registry alone. It must not change once the loop below starts,
    // because the sound thread holds a reference into it.
    auto all = assetgen::families();
    // Checked before any family runs; otherwise a mistyped name would match nothing and be skipped
    // without a word.
    for (const auto& name : only)
        if (std::none_of(all.begin(), all.end(), [&](const auto& f) { return f.name == name; }))
            return usageError("unknown family " + name);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // The sounds take as long as all the pictures together and use other resources, so a run that
    // writes files draws them on a thread of their own beside the pictures. A listing stays in one
    // thread, so its lines keep their order.
    const auto runFamily = [&run, listing](const assetgen::Family& family) -> bool {
        const auto start = std::chrono::steady_clock::now();
        // Caught inside the lambda, so a failure on either thread becomes a plain false and the
        // other families still run.
        try {
            family.generate(run);
        } catch (const std::exception& e) {
            std::cerr << "assetgen: family " << family.name << " failed: " << e.what() << "\n";
            return false;
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Timings go to stderr, which leaves stdout to the listing.
        if (!listing) std::fprintf(stderr, "assetgen: %s in %lld ms\n", family.name.c_str(), static_cast<long long>(ms));
        return true;
    };
    bool succeeded = true;
    std::optional<std::future<bool>> sounds;
    for (const auto& family : all) {
        if (!only.empty() && !only.count(family.name)) continue;
        if (family.name == "audio" && !listing) {
            // The async policy starts the thread now; the default policy may put the work off
            // until get().
            sounds = std::async(std::launch::async, runFamily, std::cref(family));
            continue;
        }
        // runFamily stands on the left of && so that it still runs after an earlier failure.
        succeeded = runFamily(family) && succeeded;
    }
    // Waits for the sound thread, so its files and captions are complete before the table and the
    // composites use them.
    if (sounds) succeeded = sounds->get() && succeeded;
    if (!succeeded) return 1;
    if (!run.reportDir.empty()) {
        // Captions as drawn: text, box, the size asked for and the size used, and whether it fitted.
        std::string table = "text\tbox_width\tbox_height\trequested\tused\tfits\n";
        // Sorted, so the table is the same whatever order the families' threads drew in.
        auto records = assetgen::captionRecords();
        std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
            return std::tie(a.text, a.boxWidth, a.boxHeight, a.requested, a.used) < std::tie(b.text, b.boxWidth, b.boxHeight, b.requested, b.used);
        });
        for (const auto& r : records) {
            std::string text = r.text;
            // A line break would split the row, so "Buy\nnow" is written as "Buy now".
            std::replace(text.begin(), text.end(), '\n', ' ');
            table += text + "\t" + std::to_string(r.boxWidth) + "\t" + std::to_string(r.boxHeight) + "\t" +
                     std::to_string(r.requested) + "\t" + std::to_string(r.used) + "\t" + (r.fits ? "yes" : "no") + "\n";
        }
        try {
            assetgen::writeFile(run.reportDir / "captions.tsv", table);
        } catch (const std::exception& e) {
            std::cerr << "assetgen: " << e.what() << "\n";
            return 1;
        }
    }
    if (!compositeDir.empty()) {
        try {
            // outDir cannot be empty here, since a composite run without --out was given its own
            // assets folder above.
            assetgen::composite::writeComposites(run.outDir, compositeDir);
        } catch (const std::exception& e) {
            std::cerr << "assetgen: composites failed: " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}
