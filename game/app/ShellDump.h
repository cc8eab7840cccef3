#pragma once
// The state dump's members of the application shell: sound, title screen and consent form.

#include <nlohmann/json.hpp>

namespace petalia {

class Intro;
class PopTerms;
class SoundMgr;

/// {volume, music, effects, common}: the sound flag, the music heard, and the effect and common
/// sounds started in the last frames up to `frame` ([{id, frame}], oldest first).
[[nodiscard]] nlohmann::json soundState(const SoundMgr& sound, int frame);
/// {frame, version, touchStart, x, y, touchStartScale}: the title picture's frame and place, the
/// version text, and the touch-to-start sign.
[[nodiscard]] nlohmann::json titleState(const Intro& intro);
/// While the consent form shows, the frames of its boxes and OK button ({chk1, chk2, okBtn}:
/// 1 ticked or active, 2 not); null otherwise.
[[nodiscard]] nlohmann::json termsState(const PopTerms* terms);

}  // namespace petalia
