#include "engine/texture/TextureAtlas.h"

#include "engine/platform/MissingNames.h"

#include "engine/texture/AssetManager.h"
#include "engine/texture/XmlReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

float readNumber(const XmlElement& element, std::string_view key) {
    const std::string* text = element.attribute(key);
    if (text == nullptr) {
        return 0.0f;
    }
    std::string_view s = *text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '+')) {
        s.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

bool readFlag(const XmlElement& element, std::string_view key) {
    const std::string* text = element.attribute(key);
    return text != nullptr && (*text == "true" || *text == "1");
}

/// The name without its trailing frame number ("walk_0003" → "walk_").
std::string_view baseName(std::string_view name) {
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') {
        --end;
    }
    return name.substr(0, end);
}

}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<TextureSource> page) : _page(std::move(page)) {}

std::unique_ptr<TextureAtlas> TextureAtlas::fromXml(std::shared_ptr<TextureSource> page, std::string_view xml,
                                                    std::string* error) {
    XmlResult parsed = parseXml(xml);
    if (!parsed.root) {
        if (error != nullptr) *error = "atlas XML: " + parsed.error;
        return nullptr;
    }
    if (parsed.root->name != "TextureAtlas") {
        if (error != nullptr) *error = "atlas XML: root is <" + parsed.root->name + ">, not <TextureAtlas>";
        return nullptr;
    }
    auto atlas = std::make_unique<TextureAtlas>(std::move(page));
    if (const std::string* imagePath = parsed.root->attribute("imagePath")) {
        atlas->_imagePath = *imagePath;
    }
    struct Pending {
        std::string name;
        std::optional<Point> pivot;
    };
    std::vector<Pending> order;
    for (const XmlElement& sub : parsed.root->children) {
        const std::string* name = sub.attribute("name");
        if (sub.name != "SubTexture" || name == nullptr || name->empty()) {
            continue;
        }
        const Rectangle region{readNumber(sub, "x"), readNumber(sub, "y"), readNumber(sub, "width"),
                               readNumber(sub, "height")};
        std::optional<Rectangle> frame;
        const float frameWidth = readNumber(sub, "frameWidth");
        const float frameHeight = readNumber(sub, "frameHeight");
        if (frameWidth > 0.0f && frameHeight > 0.0f) {
            frame = Rectangle{readNumber(sub, "frameX"), readNumber(sub, "frameY"), frameWidth, frameHeight};
        }
        std::optional<Point> pivot;
        if (sub.attribute("pivotX") != nullptr || sub.attribute("pivotY") != nullptr) {
            pivot = Point{readNumber(sub, "pivotX"), readNumber(sub, "pivotY")};
        }
        atlas->addRegion(*name, region, frame, readFlag(sub, "rotated"), pivot);
        order.push_back({*name, pivot});
    }
    // A pivot given on the first frame of a numbered sequence holds for the later frames.
    std::map<std::string, Point, std::less<>> sequencePivots;
    std::sort(order.begin(), order.end(), [](const Pending& a, const Pending& b) { return lessCaseInsensitive(a.name, b.name); });
    for (const Pending& p : order) {
        const std::string_view base = baseName(p.name);
        if (base.size() == p.name.size()) {
            continue;  // not numbered
        }
        if (p.pivot) {
            sequencePivots.try_emplace(std::string(base), *p.pivot);
        } else if (const auto it = sequencePivots.find(base); it != sequencePivots.end()) {
            atlas->_textures[p.name]->setPivot(it->second);
        }
    }
    return atlas;
}

void TextureAtlas::addRegion(const std::string& name, Rectangle region, std::optional<Rectangle> frame, bool rotated,
                             std::optional<Point> pivot) {
    auto texture = std::make_shared<Texture>(_page, region, frame, rotated, name);
    texture->setPivot(pivot);
    _textures[name] = std::move(texture);
}

std::shared_ptr<Texture> TextureAtlas::findTexture(std::string_view name) const {
    const auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto texture = findTexture(name);
    if (!texture) reportMissingName(NameKind::Texture, name, "atlas '" + label() + "'");
    return texture;
}

std::string TextureAtlas::label() const {
    return _page && !_page->name().empty() ? _page->name() : _imagePath;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> names;
    // The map is in byte order, so the names with this prefix lie in one run from its lower bound.
    for (auto it = _textures.lower_bound(prefix); it != _textures.end() && std::string_view(it->first).starts_with(prefix); ++it) {
        names.push_back(it->first);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return lessCaseInsensitive(a, b); });
    return names;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> textures;
    for (const std::string& name : getNames(prefix)) {
        textures.push_back(_textures.find(name)->second);
    }
    if (textures.empty()) reportMissingName(NameKind::TexturePrefix, prefix, "atlas '" + label() + "'");
    return textures;
}

}  // namespace engine
