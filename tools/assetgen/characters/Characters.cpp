// The "characters" family: the character atlas (char/char_tex.ptex + char_tex.json), the
// skeleton data (char/char_ske.json) and review sheets of every armature in its animations.
#include <map>
#include <stdexcept>

#include "characters/Cast.h"
#include "core/Atlas.h"
#include "core/Caption.h"
#include "core/Files.h"
#include "core/Packer.h"

namespace assetgen::characters {

namespace {

using Json = nlohmann::ordered_json;

// Copies the skeleton's pictures onto one packed sheet and writes it with a JSON index that finds
// each rectangle by picture name. The index names the texture file, so the two names must change
// together.
void writeAtlas(const Skeleton& skeleton, const std::filesystem::path& dir) {
    std::vector<PackSize> sizes;
    for (const auto& [name, picture] : skeleton.pictures) sizes.push_back({picture->canvas.width(), picture->canvas.height()});
    const auto packed = pack(sizes, kMaxAtlasSide, kAtlasPadding);
    // Packing fails as a whole when the pictures exceed the largest allowed side, and stopping
    // here leaves no partial atlas behind.
    if (!packed) throw std::runtime_error("the character pictures do not fit in " + std::to_string(kMaxAtlasSide) + " x " + std::to_string(kMaxAtlasSide));

    Canvas sheet(packed->width, packed->height);
    Json regions = Json::array();
    size_t i = 0;
    for (const auto& [name, picture] : skeleton.pictures) {
        // Positions are matched to pictures by count alone, so this loop must visit the pictures
        // in the same order as the one that filled `sizes`.
        const PackedRect at = packed->positions[i++];
        // The source is offset to the packed corner, so the picture's own origin lands there, and
        // the rectangle keeps the fill off its neighbours.
        cairo_set_source_surface(sheet.cr(), picture->canvas.surface(), at.x, at.y);
        cairo_rectangle(sheet.cr(), at.x, at.y, picture->canvas.width(), picture->canvas.height());
        cairo_fill(sheet.cr());
        regions.push_back(Json{{"name", name},
                               {"x", at.x},
                               {"y", at.y},
                               {"width", picture->canvas.width()},
                               {"height", picture->canvas.height()}});
    }
    sheet.writeTexture(dir / "char_tex.ptex");
    const Json atlas{{"name", "char"},
                     {"imagePath", "char_tex.ptex"},
                     {"width", packed->width},
                     {"height", packed->height},
                     {"SubTexture", regions}};
    writeFile(dir / "char_tex.json", atlas.dump(1) + "\n");
}

// What the nested armatures show on the review sheets: goods that make each pose readable.
std::string reviewChild(const std::string& armature, const std::string& animation, const std::string& path) {
    if (path == "face") {
        // The face the game pairs with each body style.
        static const std::map<std::string, std::string> faces = {
            {"ang1", "a1"}, {"ang2", "a2"}, {"bad", "b"}, {"work", "w"}, {"work2", "w"}, {"work1", "w"},
            {"work3", "w"}, {"work4", "w"}};
        // Handled before the table because this face depends on the armature as well as the
        // animation.
        if (animation == "good") return armature == "lumi" ? "g1" : "g";
        const auto it = faces.find(animation);
        // Animations missing from the table get the plain face "d", so a new one needs an entry
        // only if its face differs.
        return it == faces.end() ? "d" : it->second;
    }
    // True for \"lumi\" animations ending in 1: \"df1\" counts as carrying, \"df\" does not. The
    // length check keeps a name of just \"1\" out, and an empty name never reaches back().
    const bool carrying = animation.size() > 1 && animation.back() == '1' && armature == "lumi";
    if (path == "item1/flower") return carrying ? "B44" : animation == "work" ? "A6" : "sprayer2";
    if (path == "item1/basket1" || path == "item1/basket2") return animation == "work" ? "b3" : "empty";
    if (path == "item1/bug") return carrying ? "fly" : "empty";
    if (path == "item2/flower") return carrying || animation == "work" ? "empty" : "watering3";
    if (path == "item/flower") return armature == "cus" ? "A29" : armature == "alba4" ? "H4" : "";
    if (path == "item/basket1" || path == "item/basket2") return armature == "cus" ? "w2" : "empty";
    if (path == "item/bug") return armature == "cus" || armature == "alba4" ? "fly" : "empty";
    return "";
}

// One sheet per character: a row per animation, six moments across its length.
void writeArmatureSheet(const Skeleton& skeleton, const Armature& armature, const std::filesystem::path& dir) {
    constexpr int kColumns = 6, kCell = 130, kLabel = 110, kScale = 1;
    constexpr double kZoom = 1.2;
    // The sheet grows by one row for each animation, while its width stays at 110 + 6 * 130 = 890
    // pixels.
    const int rows = static_cast<int>(armature.animations.size());
    Canvas sheet(kLabel + kColumns * kCell, rows * kCell);
    cairo_set_source_rgb(sheet.cr(), 0.96, 0.94, 0.9);
    cairo_paint(sheet.cr());
    for (int row = 0; row < rows; ++row) {
        const Animation& animation = armature.animations[static_cast<size_t>(row)];
        caption(sheet, armature.name + " " + animation.name, 4, row * kCell, kLabel - 8, kCell, {.size = 15});
        for (int column = 0; column < kColumns; ++column) {
            // Dividing by the number of columns leaves out the end frame, which in a loop would
            // look like the first. A duration of 30 shows frames 0, 5, 10, 15, 20 and 25.
            const double frame = animation.duration() * column / static_cast<double>(kColumns);
            // Restores the drawing state at the end of each pass; without it the translations and
            // scales would pile up from cell to cell.
            SavedState keep(sheet.cr());
            cairo_translate(sheet.cr(), kLabel + column * kCell + kCell / 2.0, row * kCell + kCell * 0.5);
            cairo_scale(sheet.cr(), kZoom * kScale, kZoom * kScale);
            // The floor point is 35 points below the armature's origin.
            sheet.groundShadow(0, 35, 14, 3.5);
            drawPose(sheet.cr(), skeleton, armature, animation.name, frame,
                     [&](const std::string& path) { return reviewChild(armature.name, animation.name, path); });
        }
    }
    sheet.writePng(dir / ("char-" + armature.name + ".png"));
}

// Each costume of a character side by side, standing, so the picture numbers can be compared.
// Each row is a character in one pose.
struct CostumeRow {
    std::string armature, animation;
};

void writeCostumeSheet(const Skeleton& skeleton, const std::vector<CostumeRow>& characters, const std::filesystem::path& dir) {
    constexpr int kCell = 120;
    Canvas sheet(kCell * 5, kCell * static_cast<int>(characters.size()));
    cairo_set_source_rgb(sheet.cr(), 0.96, 0.94, 0.9);
    cairo_paint(sheet.cr());
    for (size_t row = 0; row < characters.size(); ++row) {
        const Armature* armature = skeleton.find(characters[row].armature);
        // An unknown name leaves its row blank, so the other rows keep their places.
        if (!armature) continue;
        for (int number = 0; number <= 4; ++number) {
            const std::string costume = "i" + std::to_string(number);
            // Costumes are animations of the nested "<name>_body" armature, which must exist for
            // each character listed. The column follows the number, so a missing costume leaves a
            // gap and equal numbers stay aligned.
            if (!skeleton.find(armature->name + "_body")->findAnimation(costume)) continue;
            SavedState keep(sheet.cr());
            cairo_translate(sheet.cr(), number * kCell + kCell / 2.0, row * kCell + kCell * 0.52);
            cairo_scale(sheet.cr(), 1.2, 1.2);
            // Only top-level parts other than the face are given the costume name. Paths with a
            // slash, such as "item/flower", lie deeper and don't take it.
            drawPose(sheet.cr(), skeleton, *armature, characters[row].animation, 0, [&](const std::string& path) {
                return path.find('/') == std::string::npos && path != "face" ? costume : "";
            });
            // Placed relative to the figure, since the translation and scale still apply: 80 units
            // centred on it, just below the floor at 35.
            caption(sheet, costume, -40, 38, 80, 14, {.size = 11});
        }
    }
    sheet.writePng(dir / "char-costumes.png");
}

// Every character large, at rest, and the shopkeeper from behind, to judge the drawing itself.
void writeCloseups(const Skeleton& skeleton, const std::filesystem::path& dir) {
    constexpr double kZoom = 3;
    constexpr int kCell = 240;
    const std::pair<const char*, const char*> poses[] = {{"lumi", "df"}, {"lumi", "wb"}, {"lumi", "df1"}, {"cus", "good"},
                                                         {"alba1", "d"}, {"alba2", "d"}, {"alba3", "d"}, {"alba4", "good"}};
    // Eight cells, one for each pose above. A ninth pose would fall below the sheet, so the row
    // count must grow with the list.
    Canvas sheet(kCell * 4, kCell * 2);
    cairo_set_source_rgb(sheet.cr(), 0.96, 0.94, 0.9);
    cairo_paint(sheet.cr());
    int cell = 0;
    for (const auto& [name, animation] : poses) {
        SavedState keep(sheet.cr());
        // Cells fill row by row: cell 5 goes to column 1 of the second row.
        cairo_translate(sheet.cr(), (cell % 4) * kCell + kCell / 2.0, (cell / 4) * kCell + kCell * 0.52);
        cairo_scale(sheet.cr(), kZoom, kZoom);
        sheet.groundShadow(0, 35, 14, 3.5);
        // Made into strings once, since reviewChild takes strings and the callback can run for
        // several paths.
        const std::string armature = name, pose = animation;
        drawPose(sheet.cr(), skeleton, *skeleton.find(name), pose, 10,
                 [&](const std::string& path) { return reviewChild(armature, pose, path); });
        ++cell;
    }
    sheet.writePng(dir / "char-closeups.png");
}

// Draws the skeleton once and uses it for all outputs, so atlas, data and review sheets agree.
// Names are listed on every run, while files are written only for the directories that are set,
// each independently of the other.
void generate(const Run& run) {
    const Skeleton skeleton = buildSkeleton();
    for (const Armature& armature : skeleton.armatures) {
        run.list("armature " + armature.name);
        for (const Animation& animation : armature.animations) run.list("animation " + armature.name + " " + animation.name);
    }
    if (!run.outDir.empty()) {
        const std::filesystem::path dir = run.outDir / "char";
        writeAtlas(skeleton, dir);
        writeFile(dir / "char_ske.json", skeletonJson(skeleton).dump() + "\n");
    }
    if (!run.contactSheetDir.empty()) {
        // These names are looked up without a check, so each must exist in the skeleton; renaming
        // an armature means changing this list, the costume rows below and the poses in
        // writeCloseups.
        for (const char* name : {"lumi", "cus", "alba1", "alba2", "alba3", "alba4"})
            writeArmatureSheet(skeleton, *skeleton.find(name), run.contactSheetDir);
        writeCostumeSheet(skeleton,
                          {{"lumi", "df"}, {"lumi", "wb"}, {"cus", "d"}, {"alba1", "d"}, {"alba2", "d"}, {"alba3", "d"}, {"alba4", "d"}},
                          run.contactSheetDir);
        writeCloseups(skeleton, run.contactSheetDir);
        std::vector<SheetItem> pictures;
        // The items point at canvases owned by the skeleton, which outlives the sheet being
        // written.
        for (const auto& [name, picture] : skeleton.pictures) pictures.push_back({name, &picture->canvas});
        writeContactSheet(run.contactSheetDir, "char_tex", pictures);
    }
}

// Nothing here calls generate directly. This object hands it over with the family name during
// static initialisation.
const FamilyRegistration registration{"characters", &generate};

}  // namespace

}  // namespace assetgen::characters
