#include "game/app/ShellDump.h"

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/manager/SoundMgr.h"
#include "game/screens/Intro.h"
#include "game/ui/FormClip.h"
#include "game/ui/PopTerms.h"

namespace petalia {

namespace {

nlohmann::json startedJson(const std::vector<SoundMgr::Started>& started) {
    nlohmann::json out = nlohmann::json::array();
    for (const SoundMgr::Started& sound : started) out.push_back({{"id", sound.id}, {"frame", sound.frame}});
    return out;
}

}  // namespace

nlohmann::json soundState(const SoundMgr& sound, int frame) {
    const std::string music = sound.musicPlaying();
    return {{"volume", sound.volume()},
            {"music", music.empty() ? nlohmann::json(nullptr) : nlohmann::json(music)},
            {"effects", startedJson(sound.recentEffects(frame))},
            {"common", startedJson(sound.recentCommon(frame))}};
}

nlohmann::json titleState(const Intro& intro) {
    return {{"frame", intro.title()->currentFrame()},
            {"version", intro.versionText()->text()},
            {"touchStart", intro.touchStart()->visible()},
            {"x", intro.title()->x()},
            {"y", intro.title()->y()},
            {"touchStartScale", intro.touchStart()->scaleX()}};
}

nlohmann::json termsState(const PopTerms* terms) {
    if (terms == nullptr || !terms->isShown()) return nullptr;
    return {{"chk1", terms->chk1()->currentFrame()},
            {"chk2", terms->chk2()->currentFrame()},
            {"okBtn", terms->okBtn()->currentFrame()}};
}

}  // namespace petalia
