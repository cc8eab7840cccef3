#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine::sdl {

/// A picture of rendered text: straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
struct TextPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Font files registered by name and opened on demand with SDL_ttf, one open font per
/// (name, pixel size, bold) kept until destruction. Bold uses the family's bold file when one was
/// registered, else SDL_ttf's synthetic bold. Failures are logged once and answered with empty
/// results; nothing throws.
///
/// Each file is mapped into memory once and every size reads it from there: FreeType reads a
/// font in many small pieces, and through a file each piece cost a seek and a read of the
/// system. Only the pages a glyph needs are ever loaded.
class TtfFonts {
public:
    TtfFonts();
    ~TtfFonts();
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    /// Registers (or replaces) a family. `boldPath` may be empty.
    void registerFont(const std::string& name, const std::string& regularPath, const std::string& boldPath = {});

    /// Registers the system Nanum Gothic family (Debian's fonts-nanum) under `name` when it is installed.
    bool registerSystemFallback(const std::string& name);

    /// The open font, or null when the family is unknown or its file cannot be opened.
    /// An unknown name falls back to the first registered family. `pixelSize` is clamped to 1..512.
    [[nodiscard]] TTF_Font* font(const std::string& name, int pixelSize, bool bold);

    /// Width of a UTF-8 run in pixels (0 on failure).
    [[nodiscard]] int measureWidth(TTF_Font* font, std::string_view utf8);
    /// The bytes of the whole characters from the start of `utf8` that fit in `maxWidth` pixels.
    [[nodiscard]] std::size_t fittingBytes(TTF_Font* font, std::string_view utf8, float maxWidth);

    /// Renders one UTF-8 line, anti-aliased, in `color` (0xRRGGBB) on transparency.
    [[nodiscard]] TextPixels renderLine(TTF_Font* font, std::string_view utf8, std::uint32_t color);

private:
    /// A font file mapped read-only for the fonts opened from it; unmapped on destruction.
    class MappedFile {
    public:
        explicit MappedFile(const std::string& path);
        ~MappedFile();
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(const MappedFile&) = delete;
        /// A fresh SDL stream over the bytes, or null when the file could not be mapped.
        [[nodiscard]] SDL_RWops* stream() const;

    private:
        void* _bytes = nullptr;
        std::size_t _size = 0;
    };
    [[nodiscard]] TTF_Font* open(const std::string& path, int size);

    struct Family {
        std::string regularPath;
        std::string boldPath;
    };
    std::map<std::string, Family> _families;
    std::string _firstFamily;
    std::map<std::string, std::unique_ptr<MappedFile>> _files;  // by path; outlives the fonts read from it
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> _open;
    bool _initialised = false;
};

}  // namespace engine::sdl
