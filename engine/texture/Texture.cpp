#include "engine/texture/Texture.h"

namespace engine {

TextureSource::TextureSource(int width, int height, std::vector<std::uint8_t> rgba, std::string path, std::string name)
    : _width(width), _height(height), _pixels(std::move(rgba)), _path(std::move(path)), _name(std::move(name)) {
    // Made from its file without a copy of the pixels: they are read from there when asked for.
    _released = _pixels.empty() && !_path.empty();
    if (_name.empty()) {
        _name = _path;
    }
}

const std::vector<std::uint8_t>& TextureSource::pixels() const {
    if (_released) {
        std::vector<std::uint8_t> again;
        if (reloadPixels(again) && again.size() == static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
            _pixels = std::move(again);
        }
        _released = false;
    }
    return _pixels;
}

void TextureSource::releasePixels() {
    if (_pixels.empty()) return;
    std::vector<std::uint8_t>().swap(_pixels);
    _released = true;
}

bool TextureSource::reloadPixels(std::vector<std::uint8_t>& /*rgba*/) const { return false; }

std::optional<std::uint8_t> TextureSource::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return std::nullopt;
    }
    const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                               static_cast<std::size_t>(x)) * 4 + 3;
    const std::vector<std::uint8_t>& kept = pixels();
    if (index >= kept.size()) {
        return std::nullopt;
    }
    return kept[index];
}

Texture::Texture(std::shared_ptr<TextureSource> source, Rectangle region, std::optional<Rectangle> frame, bool rotated,
                 std::string name)
    : _source(std::move(source)), _region(region), _frame(frame), _rotated(rotated), _name(std::move(name)) {
    if (_frame && (_frame->width <= 0.0f || _frame->height <= 0.0f)) {
        _frame.reset();
    }
}

std::shared_ptr<Texture> Texture::fromSource(std::shared_ptr<TextureSource> source, std::string name) {
    if (!source) {
        return nullptr;
    }
    const Rectangle whole{0.0f, 0.0f, static_cast<float>(source->width()), static_cast<float>(source->height())};
    if (name.empty()) {
        name = source->name();
    }
    return std::make_shared<Texture>(std::move(source), whole, std::nullopt, false, std::move(name));
}

float Texture::width() const {
    if (_frame) {
        return _frame->width;
    }
    return _rotated ? _region.height : _region.width;
}

float Texture::height() const {
    if (_frame) {
        return _frame->height;
    }
    return _rotated ? _region.width : _region.height;
}

Rectangle Texture::drawRect() const {
    const float w = _rotated ? _region.height : _region.width;
    const float h = _rotated ? _region.width : _region.height;
    if (_frame) {
        return {-_frame->x, -_frame->y, w, h};
    }
    return {0.0f, 0.0f, w, h};
}

std::array<Point, 4> Texture::cornerUVs() const {
    const float pw = _source && _source->width() > 0 ? static_cast<float>(_source->width()) : 1.0f;
    const float ph = _source && _source->height() > 0 ? static_cast<float>(_source->height()) : 1.0f;
    const float u0 = _region.x / pw;
    const float v0 = _region.y / ph;
    const float u1 = (_region.x + _region.width) / pw;
    const float v1 = (_region.y + _region.height) / ph;
    if (!_rotated) {
        return {Point{u0, v0}, Point{u1, v0}, Point{u0, v1}, Point{u1, v1}};
    }
    // Turned 90° clockwise in the page: the picture's top edge runs down the region's right
    // side, so its top-left corner is the region's top-right.
    return {Point{u1, v0}, Point{u1, v1}, Point{u0, v0}, Point{u0, v1}};
}

}  // namespace engine
