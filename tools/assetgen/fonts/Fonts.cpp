// The Nanum font, regular and bold, copied from Debian's fonts-nanum into the assets.
#include <filesystem>
#include <stdexcept>

#include "core/Family.h"

namespace assetgen {
namespace {

// Copies two installed system fonts into the output's fonts directory under the asset names, after
// listing each one, so a run without an output directory still reports both and never looks for
// the source files.
void copyFonts(const Run& run) {
    const std::filesystem::path source = "/usr/share/fonts/truetype/nanum";
    const struct {
        const char* name;
        const char* file;
    } fonts[] = {{"Nanum", "NanumGothic.ttf"}, {"NanumBold", "NanumGothicBold.ttf"}};
    for (const auto& font : fonts) {
        run.list(std::string("font ") + font.name);
        if (run.outDir.empty()) continue;
        const auto target = run.outDir / "fonts" / (std::string(font.name) + ".ttf");
        std::filesystem::create_directories(target.parent_path());
        if (!std::filesystem::exists(source / font.file))
            throw std::runtime_error("missing " + (source / font.file).string() + " (install fonts-nanum)");
        // A repeated run into the same directory replaces the earlier copy; without this option
        // copy_file would throw on an existing target.
        std::filesystem::copy_file(source / font.file, target, std::filesystem::copy_options::overwrite_existing);
    }
}

const FamilyRegistration reg{"fonts", &copyFonts};

}  // namespace
}  // namespace assetgen
