#include "composite/AtlasReader.h"

#include <regex>
#include <stdexcept>

#include "core/Files.h"

namespace assetgen::composite {

AtlasReader::AtlasReader(const std::filesystem::path& dir, const std::string& stem)
    : stem_(stem), page_(Canvas::readTexture(dir / (stem + ".ptex"))) {
    const std::string xml = readFile(dir / (stem + ".xml"));
    if (xml.empty()) throw std::runtime_error("cannot read " + (dir / (stem + ".xml")).string());
    const std::regex subTexture(R"(<SubTexture ([^>]*)/>)");
    const std::regex attribute(R"re((\w+)="([^"]*)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), subTexture); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[1];
        std::string name;
        Region r;
        bool framed = false;
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute); a != std::sregex_iterator(); ++a) {
            const std::string key = (*a)[1], value = (*a)[2];
            if (key == "name") { name = value; continue; }
            const double number = std::stod(value);
            if (key == "x") r.x = static_cast<int>(number);
            else if (key == "y") r.y = static_cast<int>(number);
            else if (key == "width") r.width = static_cast<int>(number);
            else if (key == "height") r.height = static_cast<int>(number);
            else if (key == "frameX") r.frameX = static_cast<int>(number), framed = true;
            else if (key == "frameY") r.frameY = static_cast<int>(number);
            else if (key == "frameWidth") r.frameWidth = static_cast<int>(number);
            else if (key == "frameHeight") r.frameHeight = static_cast<int>(number);
            else if (key == "pivotX") r.pivotX = number;
            else if (key == "pivotY") r.pivotY = number;
        }
        if (!framed) r.frameWidth = r.width, r.frameHeight = r.height;
        regions_[name] = r;
    }
    if (regions_.empty()) throw std::runtime_error(stem + ".xml holds no pictures");
}

const AtlasReader::Region& AtlasReader::region(const std::string& name) const {
    const auto it = regions_.find(name);
    if (it == regions_.end()) throw std::runtime_error("no picture " + name + " in " + stem_);
    return it->second;
}

std::pair<int, int> AtlasReader::frameSize(const std::string& name) const {
    const Region& r = region(name);
    return {r.frameWidth, r.frameHeight};
}

void AtlasReader::draw(cairo_t* cr, const std::string& name, double x, double y, double scale, double alpha) const {
    const Region& r = region(name);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -r.pivotX - r.frameX, -r.pivotY - r.frameY);
    cairo_rectangle(cr, 0, 0, r.width, r.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, page_.surface(), -r.x, -r.y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void AtlasReader::drawTopLeft(cairo_t* cr, const std::string& name, double x, double y, double scale) const {
    const Region& r = region(name);
    draw(cr, name, x + r.pivotX * scale, y + r.pivotY * scale, scale);
}

void AtlasReader::drawMiddle(cairo_t* cr, const std::string& name, double x, double y, double scale) const {
    const Region& r = region(name);
    drawTopLeft(cr, name, x - r.frameWidth * scale / 2, y - r.frameHeight * scale / 2, scale);
}

}  // namespace assetgen::composite
