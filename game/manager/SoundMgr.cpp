#include "game/manager/SoundMgr.h"

#include "engine/app/FrameLoop.h"
#include "engine/platform/Log.h"
#include "game/app/Runtime.h"
#include "game/util/TextFields.h"

namespace petalia {

namespace {

std::optional<std::string> named(std::string_view prefix, int id, int count) {
    if (id < 0 || id >= count) return std::nullopt;
    return std::string(prefix) + std::to_string(id);
}

}  // namespace

SoundMgr::SoundMgr() = default;
SoundMgr::~SoundMgr() = default;

std::optional<std::string> SoundMgr::effectName(int id) { return named("sound", id, EFFECT_COUNT); }
std::optional<std::string> SoundMgr::commonName(int id) { return named("csound", id, COMMON_COUNT); }
std::optional<std::string> SoundMgr::titleMusicName(int id) { return named("msound", id, TITLE_MUSIC_COUNT); }
std::optional<std::string> SoundMgr::musicName(int id) { return named("music", id, MUSIC_COUNT); }

int SoundMgr::flagFromOptions(std::string_view text) { return splitFields(text, '|').front() == "1" ? 1 : 0; }

void SoundMgr::init() {
    Runtime& rt = runtime();
    // A missing file means on; so does one that cannot be read (it was never ours to trust).
    const engine::RecordRead options = rt.storage.readRecord(OPTIONS_FILE);
    _flag = options.status == engine::RecordStatus::Ok ? flagFromOptions(options.text) : 1;
    _level = _flag;
    _pausedFlag = _flag;

    const std::filesystem::path sounds = rt.assetDir / "sounds";
    const std::filesystem::path music = rt.assetDir / "music";
    const auto load = [&](const std::optional<std::string>& name, const std::filesystem::path& file) {
        if (!rt.audio.loadSound(*name, file)) engine::debugLog("sound " + *name + " cannot be loaded from " + file.string());
    };
    for (int id = 0; id < EFFECT_COUNT; ++id) load(effectName(id), sounds / (*effectName(id) + ".wav"));
    for (int id = 0; id < COMMON_COUNT; ++id) load(commonName(id), sounds / (*commonName(id) + ".wav"));
    for (int id = 0; id < TITLE_MUSIC_COUNT; ++id) load(titleMusicName(id), music / (*titleMusicName(id) + ".ogg"));
    for (int id = 0; id < MUSIC_COUNT; ++id) load(musicName(id), music / (*musicName(id) + ".ogg"));
}

bool SoundMgr::play(const std::optional<std::string>& name, int repeat, double startSeconds) {
    if (_flag != 1) return false;
    if (!name) {
        engine::debugLog("no sound has that id");
        return false;
    }
    runtime().audio.play(*name, repeat, startSeconds);
    return true;
}

void SoundMgr::playSound(int id, int repeat, double startSeconds) {
    if (play(effectName(id), repeat, startSeconds)) remember(_effects, id);
}

void SoundMgr::playCSound(int id, int repeat, double startSeconds) {
    if (play(commonName(id), repeat, startSeconds)) remember(_common, id);
}

void SoundMgr::playMSound(int id, int repeat) {
    if (play(titleMusicName(id), repeat, 0)) _titleMusic = true;
}

void SoundMgr::remember(std::deque<Started>& started, int id) {
    const int frame = runtime().loop.frameCount();
    while (!started.empty() && started.front().frame <= frame - RECENT_FRAMES) started.pop_front();
    started.push_back({id, frame});
}

std::vector<SoundMgr::Started> SoundMgr::recent(const std::deque<Started>& started, int frame) {
    std::vector<Started> out;
    for (const Started& sound : started) {
        if (sound.frame > frame - RECENT_FRAMES && sound.frame <= frame) out.push_back(sound);
    }
    return out;
}

std::string SoundMgr::musicPlaying() const {
    if (_titleMusic) return "INTRO_BGM";
    if (_flag != 1 || _music.empty()) return {};
    return "BGM" + std::to_string(_music.back().id);
}

void SoundMgr::playMusic(int id, int repeat) {
    const auto name = musicName(id);
    if (!name) {
        engine::debugLog("no music has id " + std::to_string(id));
        return;
    }
    // Started even while off, silently, so that switching on brings it back.
    _titleMusic = false;
    _music.push_back({id, *name, runtime().audio.play(*name, repeat, 0, _level)});
}

void SoundMgr::setVolume(int flag) {
    engine::Audio& audio = runtime().audio;
    if (flag == 1) {
        _flag = 1;
        _level = 1;
        for (Music& music : _music) {
            audio.stop(music.channel);
            music.channel = audio.play(music.name, MUSIC_LOOPS, 0, 1);
        }
        return;
    }
    _flag = 0;
    _level = 0;
    _titleMusic = false;
    audio.stopAll();
}

void SoundMgr::saveVolume() {
    if (!runtime().storage.writeRecord(OPTIONS_FILE, _flag == 1 ? "1|" : "0|")) {
        engine::debugLog("the sound options file cannot be written");
    }
}

void SoundMgr::stopAll() {
    runtime().audio.stopAll();
    _music.clear();
    _titleMusic = false;
}

void SoundMgr::pauseSound() {
    _pausedFlag = _flag;
    setVolume(0);
}

void SoundMgr::continueSound() { setVolume(_pausedFlag); }

std::vector<std::string> SoundMgr::musicList() const {
    std::vector<std::string> names;
    names.reserve(_music.size());
    for (const Music& music : _music) names.push_back(music.name);
    return names;
}

}  // namespace petalia
