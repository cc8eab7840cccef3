#include "engine/platform/PlatformServices.h"

#ifndef PETALIA_VERSION
#error "PETALIA_VERSION must be defined by the build"
#endif

namespace engine {

std::string buildVersion() {
    return PETALIA_VERSION;
}

}  // namespace engine
