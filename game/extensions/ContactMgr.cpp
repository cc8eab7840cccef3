/*
 * Wraps one native extension as a single process-wide object. The constructor and destructor
 * maintain `live`, while `slot` owns only the instance that `getInstance` makes. The service
 * methods copy their arguments into strings and forward them by function name.
 */
#include "game/extensions/ContactMgr.h"

#include <stdexcept>

namespace petalia {

namespace {
ContactMgr* live = nullptr;
std::unique_ptr<ContactMgr>& slot() {
    static std::unique_ptr<ContactMgr> instance;
    return instance;
}
}  // namespace

ContactMgr::ContactMgr() : _extension(EXTENSION_ID, "ContactMgr") {
    // When this throws, the destructor does not run, so `live` keeps pointing at the first
    // instance.
    if (live != nullptr) throw std::logic_error(kSingletonError);
    live = this;
}

ContactMgr::~ContactMgr() {
    if (live == this) live = nullptr;
}

ContactMgr& ContactMgr::getInstance() {
    // Tests `live` rather than the slot, so an instance constructed directly is returned too
    // instead of provoking the singleton error.
    if (live == nullptr) slot() = std::make_unique<ContactMgr>();
    return *live;
}

// Empties the slot only; a directly constructed instance stays live until its owner destroys it.
void ContactMgr::dispose() { slot().reset(); }

void ContactMgr::shareTxt(std::string_view popName, std::string_view subject, std::string_view content) {
    (void)_extension.callText("ShareTxt", {std::string(popName), std::string(subject), std::string(content)});
}

void ContactMgr::toastMsg(std::string_view message) { (void)_extension.callText("ToastMsg", {std::string(message)}); }

bool ContactMgr::isInstalledApp(std::string_view package) {
    return _extension.callFlag("isInstalledApp", {std::string(package)});
}

bool ContactMgr::isRunningApp(std::string_view package) {
    return _extension.callFlag("isRunningApp", {std::string(package)});
}

bool ContactMgr::startApp(std::string_view package) { return _extension.callFlag("startApp", {std::string(package)}); }

}  // namespace petalia
