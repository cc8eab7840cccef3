#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Button;
class Image;
class MovieClip;
class PlatformServices;
class TextField;
class TextInput;
class Texture;
struct PixelImage;
}  // namespace engine

namespace petalia {

/// What the settings popup asks of the game, filled in by the game root that creates it.
struct PopSetupActions {
    std::function<int()> level;
    std::function<std::string()> custno;
    std::function<std::string()> nick;
    /// A message key through the game root's routing.
    std::function<void(const std::string& key, const std::any& data)> showPopup;
    /// Sends the new nickname to the server ("setNick").
    std::function<void(const std::string& nick)> setNick;
    /// Closing at level 1: the first business day begins (the tutorial, once there is one).
    std::function<void()> startFirstDay;
    /// The how-to guide (the popup has closed itself first).
    std::function<void()> showHowto;
    /// Sends the profile picture (JPEG); `done` receives whether the server stored it.
    std::function<void(std::string jpeg, std::function<void(bool stored)> done)> uploadPicture;
    /// Fetches the player's profile picture; `done` receives the decoded picture, or nothing.
    std::function<void(std::function<void(std::optional<engine::PixelImage>)> done)> loadPicture;
    /// The push state: "1" on, "0" off; and switching it (register or unregister).
    std::function<std::string()> pushActive;
    std::function<void(bool on)> setPush;
};

/// The settings: customer number, profile picture, nickname, sound and push switches, erasing
/// all data and the how-to guide. Full screen; the game root creates it once at the stage's
/// origin and opens it for the key "setup". The nickname is typed into the platform's text
/// field, laid over the popup while it is open. A player without a nickname cannot leave it.
class PopSetup : public engine::Sprite {
public:
    static constexpr std::size_t NICK_CHARS = 8;
    static constexpr const char* KOREAN_HINT = "닉네임 입력해 주세요";
    static constexpr const char* ENGLISH_HINT = "Input Nickname";
    /// The profile picture the server takes: a centred square of this side, as JPEG of this quality.
    static constexpr int PICTURE_SHORT_SIDE = 60;
    static constexpr int PICTURE_SIDE = 47;
    static constexpr int PICTURE_QUALITY = 90;
    /// The picture the picker hands over is fitted within this side first.
    static constexpr int PICK_MAX_SIDE = 1024;

    /// `platform` gives the text field, the photo picker and the image codec (may be null in
    /// tests of the logic: no field, no pictures).
    PopSetup(PopSetupActions actions, engine::PlatformServices* platform);
    ~PopSetup() override;

    void init();
    /// Hidden at once (the data has been erased).
    void destroy();

    void save();
    void back();
    void switchSound();
    void switchPush();
    void reset();
    void howto();
    /// Opens the photo picker.
    void pickPicture();
    /// A picked photo: scaled, cut, encoded and uploaded.
    void takePicture(const engine::PixelImage& photo);

    [[nodiscard]] bool isOpen() const { return visible() && _open; }
    /// The profile picture as the server takes it: the shorter side scaled to 60 pixels with
    /// smoothing, the centred 47 x 47 square cut out.
    [[nodiscard]] static engine::PixelImage profileSquare(const engine::PixelImage& photo);
    /// {"custno","nick","field","fieldShown","sound","push","picture"} as shown.
    [[nodiscard]] nlohmann::json describe() const;

private:
    void showField();
    void hideField();
    void closePopup();
    void requestPicture();
    [[nodiscard]] std::string fieldText() const;

    PopSetupActions _actions;
    engine::PlatformServices* _platform;
    bool _open = false;
    std::uint64_t _fieldCall = 0;
    std::string _pictureState = "default";
    engine::Image* _thumb = nullptr;
    std::shared_ptr<engine::Texture> _defaultThumb;
    engine::TextField* _custno = nullptr;
    engine::MovieClip* _label = nullptr;
    engine::Button* _saveBtn = nullptr;
    engine::Button* _soundBtn = nullptr;
    engine::Button* _pushBtn = nullptr;
    engine::Button* _resetBtn = nullptr;
    engine::Button* _howtoBtn = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::TextField* _soundLabel = nullptr;
    engine::TextField* _pushLabel = nullptr;
    engine::TextField* _pictureNote = nullptr;
};

}  // namespace petalia
