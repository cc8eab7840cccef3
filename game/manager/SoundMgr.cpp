#include "game/manager/SoundMgr.h"

namespace petalia {

SoundMgr::SoundMgr() = default;
SoundMgr::~SoundMgr() = default;

void SoundMgr::init() {}
void SoundMgr::playSound(int /*id*/, int /*repeat*/, double /*startSeconds*/) {}
void SoundMgr::playCSound(int /*id*/, int /*repeat*/, double /*startSeconds*/) {}
void SoundMgr::playMSound(int /*id*/, int /*repeat*/) {}
void SoundMgr::playMusic(int /*id*/, int /*repeat*/) {}
void SoundMgr::setVolume(int flag) { _flag = flag == 1 ? 1 : 0; }
void SoundMgr::saveVolume() {}
void SoundMgr::stopAll() {}
void SoundMgr::pauseSound() {}
void SoundMgr::continueSound() {}

}  // namespace petalia
