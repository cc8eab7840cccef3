// Feeds arbitrary bytes to the game's readers of advertising answers: the version check's
// "result" for the ad manager, the house ads and the exit popup's icons, the stand-in ad
// networks' list and the desktop push service's notices. Whatever the server sends, nothing
// crashes and no rule reads past what it was given. A fresh world per input.

#include "engine/backend/headless/FakeAudio.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/headless/FakePlatformServices.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/event/Event.h"
#include "engine/platform/Random.h"
#include "engine/platform/Storage.h"
#include "game/app/Runtime.h"
#include "game/desktop/DesktopAds.h"
#include "game/desktop/DesktopPush.h"
#include "game/manager/AdMgr.h"
#include "game/manager/HouseAdMgr.h"
#include "game/ui/PopExit.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

struct World {
  World()
      : storage(std::filesystem::temp_directory_path() / "petalia-fuzz-advertising"),
        platform(std::filesystem::temp_directory_path() / "petalia-fuzz-advertising-platform"),
        runtime{app.loop(), app.device(), app.fonts(), audio, http, platform, storage, random, "/nonexistent"},
        scope(runtime) {}
  engine::headless::HeadlessApp app;
  engine::FakeAudio audio;
  engine::FakeHttpClient http;
  engine::FileStorage storage;
  engine::FakePlatformServices platform;
  engine::ScriptedRandom random{{}, 0.25};
  petalia::Runtime runtime;
  petalia::RuntimeScope scope;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  World world;
  const nlohmann::json result = nlohmann::json::parse(text, nullptr, false);
  // Every request the readers make is answered with the input itself.
  world.http.setResponder([&text](const engine::HttpRequest&) -> std::optional<engine::HttpResponse> {
    engine::HttpResponse answer;
    answer.status = 200;
    answer.body = text;
    return answer;
  });
  {
    petalia::PopExit exitPopup;
    petalia::HouseAdMgr houseAds;
    petalia::DesktopAds ads;
    petalia::AdMgr adMgr;
    adMgr.setNetwork(&ads.network());
    adMgr.preLoad();
    if (!result.is_discarded()) {
      adMgr.init(result);
      if (result.is_object()) {
        houseAds.init(result.value("housead_list", nlohmann::json()), "http://127.0.0.1/", 1, 0.5);
        exitPopup.loadIcon(result.value("admob_exit_house", nlohmann::json()));
      }
    }
    petalia::DesktopPush push(nullptr, {});
    (void)push.registerSender("fuzz");
    for (int frame = 0; frame < 40; ++frame) {
      world.http.poll();
      world.app.step(1);
    }
    adMgr.setIsBanner(true);
    adMgr.visibleAd(true);
    (void)adMgr.showFullBanner(1);
    // The back key closes or cancels whatever advertisement the answers put up.
    engine::KeyboardEvent back(engine::KeyboardEvent::KEY_DOWN, engine::KeyboardEvent::BACK);
    world.app.loop().application().dispatchEvent(back);
    for (int frame = 0; frame < 4; ++frame) {
      world.http.poll();
      world.app.step(1);
    }
    adMgr.showMediumAd(true);
    adMgr.activeAdKesto();
  }
  return 0;
}
