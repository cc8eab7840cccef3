#include "core/Atlas.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include "core/Caption.h"
#include "core/Files.h"
#include "core/Packer.h"

namespace assetgen {

namespace {

struct Trim {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest box holding every pixel that is not fully transparent (1 × 1 for an empty picture).
Trim opaqueBounds(const Canvas& canvas) {
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<long>(y) * stride);
        for (int x = 0; x < canvas.width(); ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, 1, 1};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::string pixelsOf(const Canvas& canvas, const Trim& t) {
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    std::string bytes;
    bytes.reserve(static_cast<size_t>(t.width) * t.height * 4 + 16);
    bytes += std::to_string(t.width) + "x" + std::to_string(t.height) + ":";
    for (int y = t.y; y < t.y + t.height; ++y)
        bytes.append(reinterpret_cast<const char*>(data + static_cast<long>(y) * stride + t.x * 4),
                     static_cast<size_t>(t.width) * 4);
    return bytes;
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string frameName(const std::string& prefix, int frame) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", frame);
    return prefix + digits;
}

AtlasBuilder::AtlasBuilder(std::string stem, const Run& run) : stem_(std::move(stem)), run_(run) {}

void AtlasBuilder::add(const std::string& name, int width, int height, const std::function<void(Canvas&)>& draw,
                       std::optional<Pivot> pivot) {
    for (const auto& e : entries_)
        if (e.name == name) throw std::runtime_error("picture drawn twice in " + stem_ + ": " + name);
    Canvas canvas(width, height);
    if (run_.draws()) draw(canvas);
    entries_.push_back({name, std::move(canvas), pivot});
}

void AtlasBuilder::picture(const std::string& name, int width, int height, const std::function<void(Canvas&)>& draw,
                           std::optional<Pivot> pivot) {
    add(name, width, height, draw, pivot);
    run_.list("picture " + name);
}

void AtlasBuilder::clip(const std::string& prefix, int frames, int width, int height,
                        const std::function<void(Canvas&, int)>& draw, std::optional<Pivot> pivot) {
    for (int f = 0; f < frames; ++f)
        add(frameName(prefix, f), width, height, [&](Canvas& c) { draw(c, f); }, pivot);
    run_.list("clip " + prefix + " " + std::to_string(frames));
}

void AtlasBuilder::write() const {
    if (!run_.contactSheetDir.empty()) {
        std::vector<SheetItem> items;
        for (const auto& e : entries_) items.push_back({e.name, &e.canvas});
        writeContactSheet(run_.contactSheetDir, stem_, items);
    }
    if (run_.outDir.empty()) return;

    // Trim each picture and store identical trimmed pictures once.
    std::vector<Trim> trims;
    std::vector<size_t> regionOf;
    std::vector<size_t> uniqueEntry;
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < entries_.size(); ++i) {
        trims.push_back(opaqueBounds(entries_[i].canvas));
        auto [it, fresh] = seen.emplace(pixelsOf(entries_[i].canvas, trims.back()), uniqueEntry.size());
        if (fresh) uniqueEntry.push_back(i);
        regionOf.push_back(it->second);
    }
    std::vector<PackSize> sizes;
    for (size_t i : uniqueEntry) sizes.push_back({trims[i].width, trims[i].height});
    const auto packed = pack(sizes, kMaxAtlasSide, kAtlasPadding);
    if (!packed) throw std::runtime_error(stem_ + " does not fit in " + std::to_string(kMaxAtlasSide) + " x " + std::to_string(kMaxAtlasSide));

    Canvas sheet(packed->width, packed->height);
    for (size_t u = 0; u < uniqueEntry.size(); ++u) {
        const size_t i = uniqueEntry[u];
        const Trim& t = trims[i];
        cairo_set_source_surface(sheet.cr(), entries_[i].canvas.surface(), packed->positions[u].x - t.x,
                                 packed->positions[u].y - t.y);
        cairo_rectangle(sheet.cr(), packed->positions[u].x, packed->positions[u].y, t.width, t.height);
        cairo_fill(sheet.cr());
    }
    sheet.writeTexture(run_.outDir / (stem_ + ".ptex"));

    std::vector<size_t> byName(entries_.size());
    for (size_t i = 0; i < byName.size(); ++i) byName[i] = i;
    std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return entries_[a].name < entries_[b].name; });
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << stem_ << ".ptex\">\n";
    for (size_t i : byName) {
        const auto& e = entries_[i];
        const Trim& t = trims[i];
        const auto& at = packed->positions[regionOf[i]];
        xml << "  <SubTexture name=\"" << xmlEscape(e.name) << "\" x=\"" << at.x << "\" y=\"" << at.y
            << "\" width=\"" << t.width << "\" height=\"" << t.height << "\"";
        if (t.x != 0 || t.y != 0 || t.width != e.canvas.width() || t.height != e.canvas.height())
            xml << " frameX=\"" << -t.x << "\" frameY=\"" << -t.y << "\" frameWidth=\"" << e.canvas.width()
                << "\" frameHeight=\"" << e.canvas.height() << "\"";
        if (e.pivot) xml << " pivotX=\"" << e.pivot->x << "\" pivotY=\"" << e.pivot->y << "\"";
        xml << "/>\n";
    }
    xml << "</TextureAtlas>\n";
    writeFile(run_.outDir / (stem_ + ".xml"), xml.str());
    std::fprintf(stderr, "assetgen: %s.ptex %d x %d, %zu pictures (%zu stored)\n", stem_.c_str(), packed->width,
                 packed->height, entries_.size(), uniqueEntry.size());
}

namespace {

// A picture at full size on a page of its own, its name under it: DIR/STEM-NAME.png.
void writeFullSizePage(const std::filesystem::path& dir, const std::string& stem, const SheetItem& item) {
    Canvas page(item.canvas->width() + 20, item.canvas->height() + 40);
    cairo_set_source_rgb(page.cr(), 0.93, 0.93, 0.93);
    cairo_paint(page.cr());
    cairo_set_source_surface(page.cr(), item.canvas->surface(), 10, 10);
    cairo_paint(page.cr());
    caption(page, item.label, 0, item.canvas->height() + 14, page.width(), 22, {14, false, palette::kText});
    std::string fileLabel = item.label;
    std::replace(fileLabel.begin(), fileLabel.end(), '/', '-');
    page.writePng(dir / (stem + "-" + fileLabel + ".png"));
}

}  // namespace

void writeContactSheet(const std::filesystem::path& dir, const std::string& stem, const std::vector<SheetItem>& all) {
    constexpr int kColumns = 10, kRows = 8, kCell = 150, kLabel = 18, kPerPage = kColumns * kRows, kLarge = 300;
    // Large pictures (backgrounds, boards) would shrink to illegible thumbnails in a grid cell, so
    // they get a page of their own at full size instead; the rest share grid pages.
    std::vector<SheetItem> items;
    for (const auto& item : all) {
        if (item.canvas->width() < kLarge && item.canvas->height() < kLarge) items.push_back(item);
        else writeFullSizePage(dir, stem, item);
    }
    for (size_t first = 0, page = 0; first < items.size(); first += kPerPage, ++page) {
        const size_t count = std::min<size_t>(kPerPage, items.size() - first);
        const int rows = static_cast<int>((count + kColumns - 1) / kColumns);
        Canvas sheet(kColumns * kCell, rows * (kCell + kLabel));
        cairo_set_source_rgb(sheet.cr(), 0.93, 0.93, 0.93);
        cairo_paint(sheet.cr());
        for (size_t k = 0; k < count; ++k) {
            const SheetItem& item = items[first + k];
            const int cx = static_cast<int>(k % kColumns) * kCell;
            const int cy = static_cast<int>(k / kColumns) * (kCell + kLabel);
            // A checker behind each cell shows transparency.
            for (int yy = 0; yy < kCell - 4; yy += 10)
                for (int xx = 0; xx < kCell - 4; xx += 10) {
                    const bool dark = ((xx + yy) / 10) % 2;
                    cairo_set_source_rgb(sheet.cr(), dark ? 0.82 : 0.97, dark ? 0.82 : 0.97, dark ? 0.82 : 0.97);
                    cairo_rectangle(sheet.cr(), cx + 2 + xx, cy + 2 + yy, 10, 10);
                    cairo_fill(sheet.cr());
                }
            const double fit = std::min(1.0, (kCell - 8.0) / std::max(item.canvas->width(), item.canvas->height()));
            {
                SavedState keep(sheet.cr());
                cairo_translate(sheet.cr(), cx + (kCell - item.canvas->width() * fit) / 2,
                                cy + (kCell - item.canvas->height() * fit) / 2);
                cairo_scale(sheet.cr(), fit, fit);
                cairo_set_source_surface(sheet.cr(), item.canvas->surface(), 0, 0);
                cairo_paint(sheet.cr());
            }
            caption(sheet, item.label, cx, cy + kCell - 2, kCell, kLabel, {11, false, palette::kText});
        }
        sheet.writePng(dir / (stem + "-" + std::to_string(page + 1) + ".png"));
    }
}

void writeBitmap(const Run& run, const std::string& relativePath, int width, int height,
                 const std::function<void(Canvas&)>& draw) {
    run.list("bitmap " + relativePath);
    if (!run.draws()) return;
    Canvas canvas(width, height);
    draw(canvas);
    if (!run.outDir.empty()) canvas.writeTexture(run.outDir / relativePath);
    if (!run.contactSheetDir.empty()) {
        std::string stem = relativePath.substr(0, relativePath.rfind('.'));
        std::replace(stem.begin(), stem.end(), '/', '-');
        writeFullSizePage(run.contactSheetDir, "bitmap", {stem, &canvas});
    }
}

}  // namespace assetgen
