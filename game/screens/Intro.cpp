#include "game/screens/Intro.h"

namespace petalia {

Intro::Intro() { setVisible(false); }

Intro::~Intro() = default;

void Intro::initialize() { setVisible(true); }

void Intro::disposeTemporarily() {
    setVisible(false);
    _touchable = false;
}

void Intro::initEvent() { _touchable = true; }

}  // namespace petalia
