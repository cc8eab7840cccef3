#pragma once

#include "engine/render/GraphicsDevice.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine::sdl {

/// A texture page with its SDL texture. A page made from pixels keeps them, so the GPU object can
/// be rebuilt after a lost context and alpha can be sampled; a page read from a file lets go of
/// them once uploaded and reads the file again when they are needed.
class SdlTextureSource final : public TextureSource {
public:
    SdlTextureSource(SDL_Renderer* renderer, int width, int height, std::vector<std::uint8_t> rgba, std::string path,
                     std::string name);
    /// A page whose file was read straight into `uploaded`, which it takes over; it holds no
    /// copy of the pixels and reads the file again when they are needed.
    SdlTextureSource(SDL_Renderer* renderer, SDL_Texture* uploaded, int width, int height, std::string path,
                     std::string name);
    ~SdlTextureSource() override;

    /// The GPU texture with the page's current filtering applied; null when the upload failed.
    /// Valid until the next `upload()` or the page's destruction.
    [[nodiscard]] SDL_Texture* sdlTexture();

    /// The same picture with every colour white and the alpha kept: added on top of a draw to
    /// move colours towards a tint (colour-transform offsets). Made on first use, additive blending.
    [[nodiscard]] SDL_Texture* silhouetteTexture();

    /// (Re)creates the GPU textures from the kept pixels, dropping the old ones.
    void upload();
    /// Drops the GPU textures for good (the renderer is going away); the page then draws nothing.
    void detach();

protected:
    [[nodiscard]] bool reloadPixels(std::vector<std::uint8_t>& rgba) const override;

private:
    SDL_Texture* createTexture(const std::vector<std::uint8_t>& rgba, SDL_BlendMode mode) const;
    void applyModes(SDL_Texture* texture, SDL_BlendMode mode) const;
    // A page read from a file needs no copy of its own once the GPU holds the picture.
    void releaseWhenReloadable();
    void destroyTextures();

    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    SDL_Texture* _silhouette = nullptr;
    bool _appliedSmoothing = true;
};

/// Makes texture pages on an SDL renderer: from RGBA pixels or PNG files (SDL2_image), one GPU
/// texture per page, and rebuilds them all when SDL reports lost render targets or a lost device.
class SdlGraphicsDevice final : public GraphicsDevice {
public:
    /// `renderer` is borrowed and must outlive the device. Pages may outlive the device: it
    /// detaches them from the renderer when it is destroyed.
    explicit SdlGraphicsDevice(SDL_Renderer* renderer);
    ~SdlGraphicsDevice() override;
    SdlGraphicsDevice(const SdlGraphicsDevice&) = delete;
    SdlGraphicsDevice& operator=(const SdlGraphicsDevice&) = delete;

    [[nodiscard]] std::shared_ptr<TextureSource> createTexture(int width, int height, std::vector<std::uint8_t> rgba,
                                                               const std::string& name = {}) override;
    [[nodiscard]] std::shared_ptr<TextureSource> loadImage(const std::string& path) override;
    void restoreTextures() override;
    /// Drawn once by the renderer into a target of that size and read back: the same pixels as
    /// the stretched picture drawn on the screen.
    [[nodiscard]] std::shared_ptr<TextureSource> resampled(const std::shared_ptr<TextureSource>& page, int width,
                                                           int height) override;

    /// Pages still alive.
    [[nodiscard]] std::size_t livePages();

    /// Decodes a picture file (the game's texture file or PNG) to RGBA8 pixels; false when it is
    /// missing or unreadable.
    static bool decodeImage(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

private:
    void forgetDeadPages();
    [[nodiscard]] std::shared_ptr<SdlTextureSource> loadTextureFileInPlace(const std::string& path);
    // Kept, so that its texture is rebuilt with the others and detached when the device goes.
    [[nodiscard]] std::shared_ptr<TextureSource> remember(std::shared_ptr<SdlTextureSource> page);

    SDL_Renderer* _renderer;
    bool _softwareRenderer = false;
    std::vector<std::weak_ptr<SdlTextureSource>> _pages;
};

}  // namespace engine::sdl
