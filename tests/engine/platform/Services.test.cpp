#include "engine/backend/headless/FakePlatformServices.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/Image.h"
#include "engine/display/ScrollPane.h"
#include "engine/overlay/PhotoPicker.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlPlatformServices.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/PixelImage.h"
#include "engine/platform/RecordFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

/// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "petalia-services-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

/// A picture whose left half is red and right half blue.
PixelImage twoColours(int width, int height) {
    PixelImage image = PixelImage::filled(width, height, 0xFF0000FF);
    for (int y = 0; y < height; ++y) {
        for (int x = width / 2; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            image.rgba[at] = 0;
            image.rgba[at + 2] = 0xFF;
        }
    }
    return image;
}

TEST(PixelImage, ScalesWithSmoothingAndKeepsFlatAreasFlat) {
    const PixelImage flat = PixelImage::filled(90, 60, 0x336699FF);
    const PixelImage smaller = flat.scaled(47, 31);
    ASSERT_EQ(smaller.width, 47);
    ASSERT_EQ(smaller.height, 31);
    EXPECT_EQ(smaller.pixel(0, 0), 0x336699FFU);
    EXPECT_EQ(smaller.pixel(46, 30), 0x336699FFU);

    PixelImage ramp = PixelImage::filled(2, 1, 0x000000FF);
    ramp.rgba[4] = ramp.rgba[5] = ramp.rgba[6] = 0xFF;
    const PixelImage wide = ramp.scaled(4, 1);
    EXPECT_EQ(wide.pixel(0, 0), 0x000000FFU);
    EXPECT_EQ(wide.pixel(1, 0), 0x404040FFU);  // a quarter of the way between the two
    EXPECT_EQ(wide.pixel(3, 0), 0xFFFFFFFFU);
    EXPECT_TRUE(flat.scaled(0, 10).empty());
}

TEST(PixelImage, FitsWithinAMaximumSideAndCropsToItsBounds) {
    const PixelImage photo = twoColours(400, 300);
    const PixelImage fitted = photo.fittedWithin(100);
    EXPECT_EQ(fitted.width, 100);
    EXPECT_EQ(fitted.height, 75);
    EXPECT_EQ(photo.fittedWithin(1000).width, 400);  // never enlarged
    EXPECT_EQ(PixelImage::filled(1000, 3, 0).fittedWithin(100).height, 1);

    const PixelImage centre = photo.cropped(190, 140, 20, 20);
    ASSERT_EQ(centre.width, 20);
    EXPECT_EQ(centre.pixel(0, 0), 0xFF0000FFU);
    EXPECT_EQ(centre.pixel(19, 19), 0x0000FFFFU);
    const PixelImage corner = photo.cropped(390, -5, 50, 10);
    EXPECT_EQ(corner.width, 10);
    EXPECT_EQ(corner.height, 5);
    EXPECT_TRUE(photo.cropped(500, 0, 10, 10).empty());
}

TEST(SdlImageCodec, EncodesAndDecodesPngAndJpeg) {
    SdlImageCodec codec;
    const PixelImage picture = twoColours(64, 48);

    const auto png = codec.encodePng(picture);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->substr(1, 3), "PNG");
    const auto fromPng = codec.decode(*png);
    ASSERT_TRUE(fromPng.has_value());
    EXPECT_EQ(fromPng->rgba, picture.rgba);

    const auto jpeg = codec.encodeJpeg(picture, 90);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(static_cast<unsigned char>((*jpeg)[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>((*jpeg)[1]), 0xD8);
    const auto fromJpeg = codec.decode(*jpeg);
    ASSERT_TRUE(fromJpeg.has_value());
    EXPECT_EQ(fromJpeg->width, 64);
    EXPECT_EQ(fromJpeg->height, 48);
    const std::uint32_t left = fromJpeg->pixel(8, 24);
    EXPECT_GT(left >> 24, 0xE0U);                 // still red, give or take the compression
    EXPECT_LT((left >> 8) & 0xFF, 0x30U);

    EXPECT_FALSE(codec.decode("not a picture").has_value());
    EXPECT_FALSE(codec.decode("").has_value());
    EXPECT_FALSE(codec.encodeJpeg(PixelImage{}, 90).has_value());
}

class SdlServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        // No display: a message box must fail at once instead of waiting for a person.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        SDL_Init(SDL_INIT_VIDEO);
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    SdlServicesTest() : folder(makeTempFolder()), dataHome("XDG_DATA_HOME", folder.string()) {}
    ~SdlServicesTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    ScopedEnv dataHome;
    SdlTextInput field{nullptr};
};

TEST_F(SdlServicesTest, KeepsItsFilesAndDeviceIdInTheDataHome) {
    SdlPlatformServices services("test.app", nullptr, field);
    EXPECT_EQ(services.storage().folder(), folder / "test.app");
    const std::string id = services.deviceId();
    EXPECT_EQ(id.size(), 32U);
    SdlPlatformServices again("test.app", nullptr, field);
    EXPECT_EQ(again.deviceId(), id);
    EXPECT_EQ(again.storage().readRecord(kDeviceIdFileName).text, id);
}

TEST_F(SdlServicesTest, ReadsTheLocaleFromTheEnvironment) {
    SdlPlatformServices services("test.app", nullptr, field);
    {
        const ScopedEnv korean("LC_ALL", "ko_KR.UTF-8");
        EXPECT_EQ(services.localeName(), "ko-KR");
    }
    const ScopedEnv australian("LC_ALL", "en_AU.UTF-8");
    EXPECT_EQ(services.localeName(), "en-AU");
}

TEST_F(SdlServicesTest, RefusesAddressesThatAreNotWebMailOrStore) {
    SdlPlatformServices services("test.app", nullptr, field);
    EXPECT_FALSE(services.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(services.openUrl("sh -c 'rm -rf ~'"));
    EXPECT_FALSE(services.openUrlWithPost("javascript:alert(1)", {{"a", "b"}}));
    EXPECT_FALSE(services.storage().exists("open-post.html"));
}

TEST_F(SdlServicesTest, AnAlertThatCannotBeShownAnswersDismissedAtPoll) {
    SdlPlatformServices services("test.app", nullptr, field);
    std::optional<AlertAnswer> answer;
    // Neither button: the second one is the yes of some dialogs.
    services.showAlert({"Title", "Message", "NO", "YES"}, [&](AlertAnswer a) { answer = a; });
    EXPECT_FALSE(answer.has_value());
    services.poll();
    EXPECT_EQ(answer, AlertAnswer::Dismissed);
}

TEST_F(SdlServicesTest, APhotoPickTakesTheDroppedPictureFittedToItsSize) {
    SdlPlatformServices services("test.app", nullptr, field);
    const auto png = SdlImageCodec().encodePng(twoColours(300, 200));
    ASSERT_TRUE(png.has_value());
    const std::filesystem::path file = folder / "photo.png";
    std::ofstream(file, std::ios::binary) << *png;

    input::FileDropped drop{file.string()};
    EXPECT_FALSE(services.handleInput(drop));  // no pick open: the drop is the game's

    std::vector<std::optional<PixelImage>> picks;
    services.pickPhoto(120, [&](std::optional<PixelImage> p) { picks.push_back(std::move(p)); });
    EXPECT_TRUE(services.handleInput(drop));
    EXPECT_TRUE(picks.empty());
    services.poll();
    ASSERT_EQ(picks.size(), 1U);
    ASSERT_TRUE(picks[0].has_value());
    EXPECT_EQ(picks[0]->width, 120);
    EXPECT_EQ(picks[0]->height, 80);

    // A file that is no picture, and a pick replaced by another, both answer "cancelled".
    const std::filesystem::path text = folder / "notes.txt";
    std::ofstream(text) << "hello";
    drop.path = text.string();
    services.pickPhoto(120, [&](std::optional<PixelImage> p) { picks.push_back(std::move(p)); });
    services.pickPhoto(120, [&](std::optional<PixelImage> p) { picks.push_back(std::move(p)); });
    services.handleInput(drop);
    services.poll();
    ASSERT_EQ(picks.size(), 3U);
    EXPECT_FALSE(picks[1].has_value());
    EXPECT_FALSE(picks[2].has_value());
}

TEST_F(SdlServicesTest, ThePickerShowsThePicturesFolderAsThumbnailsAndATapAnswersWithThatPicture) {
    // The pictures folder as xdg-user-dirs names it: a wide and a tall picture, a damaged one
    // and one that only has a picture's name.
    const auto pictures = folder / "pics";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(folder / "config");
    std::ofstream(folder / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
    const ScopedEnv config("XDG_CONFIG_HOME", (folder / "config").string());
    SdlImageCodec codec;
    const std::string wide = *codec.encodePng(twoColours(300, 100));
    std::ofstream(pictures / "a-wide.png", std::ios::binary) << wide;
    std::ofstream(pictures / "b-tall.jpg", std::ios::binary) << *codec.encodeJpeg(twoColours(90, 270), 85);
    std::ofstream(pictures / "c-damaged.png", std::ios::binary) << wide.substr(0, wide.size() / 2);
    std::ofstream(pictures / "d-notes.jpg") << "not a picture";

    headless::HeadlessApp app(1600, 960);
    auto* picker = app.stage().nativeLayer().addChild(std::make_unique<PhotoPicker>(&app.device()));
    SdlPlatformServices services("test.app", nullptr, field);
    services.setPhotoPicker(picker);
    std::vector<std::optional<PixelImage>> picks;
    const auto pick = [&] { services.pickPhoto(47, [&](std::optional<PixelImage> p) { picks.push_back(std::move(p)); }); };
    pick();
    ASSERT_TRUE(picker->isOpen());
    ASSERT_EQ(picker->pictures().size(), 4U);
    app.step(4);  // one read a frame
    using Thumbnail = PhotoPicker::Thumbnail;
    EXPECT_EQ(picker->thumbnail(0), Thumbnail::Shown);
    EXPECT_EQ(picker->thumbnail(1), Thumbnail::Shown);
    EXPECT_EQ(picker->thumbnail(2), Thumbnail::Unreadable);
    EXPECT_EQ(picker->thumbnail(3), Thumbnail::Unreadable);
    // Each fitted in its cell's square of 108 points at (6, 4), proportions kept, centred.
    struct Expected {
        std::size_t cell;
        float width, height;
    };
    for (const Expected& e : {Expected{0, 108, 36}, Expected{1, 36, 108}}) {
        const Rectangle box = picker->thumbnailBounds(e.cell);
        EXPECT_NEAR(box.width, e.width, 0.5f) << e.cell;
        EXPECT_NEAR(box.height, e.height, 0.5f) << e.cell;
        EXPECT_NEAR(box.x - 6, (108 - box.width) / 2, 0.5f) << e.cell;
        EXPECT_NEAR(box.y - 4, (108 - box.height) / 2, 0.5f) << e.cell;
    }
    // Read at the size drawn (108 points on a window of twice the stage), not at the file's.
    const auto* cell = dynamic_cast<DisplayObjectContainer*>(picker->list().content().getChildByName("photoCell0"));
    ASSERT_NE(cell, nullptr);
    const auto* image = dynamic_cast<const Image*>(cell->getChildByName("photoThumbnail"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture()->source()->width(), 216);
    EXPECT_EQ(image->texture()->source()->height(), 72);
    EXPECT_EQ(image->texture()->source()->pixels().at(0), 0xFF) << "the left half is red";

    app.tap(40 + 120 + 60, 60 + 64);  // the tall picture's cell
    services.poll();
    ASSERT_EQ(picks.size(), 1U);
    ASSERT_TRUE(picks[0].has_value());
    EXPECT_EQ(picks[0]->width, 15);
    EXPECT_EQ(picks[0]->height, 47);

    // The damaged one can be tapped, and answers nothing, as cancel does.
    pick();
    app.step();
    app.tap(40 + 240 + 60, 60 + 64);
    pick();
    app.tap(400, 430);
    services.poll();
    ASSERT_EQ(picks.size(), 3U);
    EXPECT_FALSE(picks[1].has_value());
    EXPECT_FALSE(picks[2].has_value());
    EXPECT_FALSE(picker->isOpen());
    services.setPhotoPicker(nullptr);
}

TEST_F(SdlServicesTest, TheTextFieldTakesFocusTextAndCompositionFromSdlEvents) {
    SdlPlatformServices services("test.app", nullptr, field);
    TextInput& input = services.textInput();
    EXPECT_EQ(&input, &field);
    TextInputLayout layout;
    layout.x = 300.0f;
    layout.y = 200.0f;
    layout.width = 200.0f;
    layout.height = 40.0f;
    layout.maxChars = 8;
    input.show(layout);
    int focusIns = 0;
    std::string submitted;
    input.setOnFocusIn([&] { ++focusIns; });
    input.setOnSubmit([&](const std::string& text) { submitted = text; });

    // Text and keys take the game's road: translated once, then handed to the field.
    sdl::SdlInputTranslator translator;
    const auto deliver = [&](const SDL_Event& event) {
        const auto translated = translator.translate(event);
        return translated.has_value() && field.handleInput(*translated);
    };
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "a");
    EXPECT_FALSE(deliver(typed));  // not focused yet: the game's key

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.x = 350;  // without a window the stage is the window
    press.button.y = 210;
    EXPECT_TRUE(field.handleEvent(press));
    EXPECT_TRUE(input.hasFocus());
    EXPECT_EQ(focusIns, 1);

    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "ㄲ");
    EXPECT_TRUE(deliver(editing));
    std::strcpy(editing.edit.text, "꽃");
    deliver(editing);
    EXPECT_EQ(input.displayText(), "꽃");
    EXPECT_EQ(input.text(), "");
    std::strcpy(typed.text.text, "꽃집아가씨페탈리아");
    EXPECT_TRUE(deliver(typed));
    EXPECT_EQ(input.text(), "꽃집아가씨페탈리");

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    EXPECT_TRUE(deliver(key));
    EXPECT_EQ(input.text(), "꽃집아가씨페탈");
    key.key.keysym.sym = SDLK_LEFT;
    EXPECT_TRUE(deliver(key));
    key.key.keysym.sym = SDLK_BACKSPACE;
    EXPECT_TRUE(deliver(key));
    EXPECT_EQ(input.text(), "꽃집아가씨탈");
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_FALSE(deliver(key));  // the back key still reaches the game
    // The paste shortcut types the clipboard's text at the cursor.
    ASSERT_EQ(SDL_SetClipboardText("루미"), 0);
    key.key.keysym.sym = SDLK_v;
    key.key.keysym.mod = KMOD_LCTRL;
    EXPECT_TRUE(deliver(key));
    EXPECT_EQ(input.text(), "꽃집아가씨루미탈");
    key.key.keysym.mod = KMOD_NONE;
    key.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(deliver(key));
    EXPECT_EQ(submitted, "꽃집아가씨루미탈");
    EXPECT_FALSE(input.hasFocus());

    press.button.x = 10;
    input.focus();
    EXPECT_FALSE(field.handleEvent(press));  // a press elsewhere belongs to the game
    EXPECT_FALSE(input.hasFocus());
}

TEST(FakePlatformServices, AnswersOnlyAsScriptedAndOnlyAtPoll) {
    const std::filesystem::path folder = makeTempFolder();
    FakePlatformServices services(folder);
    std::vector<AlertAnswer> answers;
    services.showAlert({"t", "m", "OK", "Cancel"}, [&](AlertAnswer a) { answers.push_back(a); });
    services.poll();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(services.answerAlert(AlertAnswer::First));
    EXPECT_FALSE(services.answerAlert(AlertAnswer::First));
    services.poll();
    EXPECT_EQ(answers, std::vector<AlertAnswer>{AlertAnswer::First});
    services.automaticAlertAnswer = AlertAnswer::Second;
    services.showAlert({"t", "m", "OK", "Cancel"}, [&](AlertAnswer a) { answers.push_back(a); });
    services.poll();
    EXPECT_EQ(answers.back(), AlertAnswer::Second);

    std::optional<PixelImage> picked;
    services.pickPhoto(50, [&](std::optional<PixelImage> p) { picked = std::move(p); });
    EXPECT_TRUE(services.photoPickOpen());
    services.finishPhotoPick(PixelImage::filled(200, 100, 0xFFFFFFFF));
    services.poll();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->width, 50);

    EXPECT_FALSE(services.openUrl("file:///x"));
    EXPECT_TRUE(services.openUrl("https://example.com"));
    EXPECT_EQ(services.openedUrls, std::vector<std::string>{"https://example.com"});
    EXPECT_FALSE(services.startApp("com.example.other"));
    services.installedApps.insert("com.example.other");
    EXPECT_TRUE(services.startApp("com.example.other"));
    std::filesystem::remove_all(folder);
}

TEST(FakeImageCodec, ReadsBackWhatItEncoded) {
    FakeImageCodec codec;
    const PixelImage picture = twoColours(4, 2);
    const auto jpeg = codec.encodeJpeg(picture, 90);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(FakeImageCodec::jpegQuality(*jpeg), 90);
    EXPECT_EQ(codec.decode(*jpeg)->rgba, picture.rgba);
    EXPECT_FALSE(codec.decode("FAKEJPEG 4 2 90\nshort").has_value());
}

TEST(BuildVersion, ComesFromTheBuild) {
    EXPECT_EQ(buildVersion(), PETALIA_VERSION);
    EXPECT_FALSE(buildVersion().empty());
}

}  // namespace
}  // namespace engine
