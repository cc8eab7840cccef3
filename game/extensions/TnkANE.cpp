#include "game/extensions/TnkANE.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace petalia {

namespace {
TnkANE* live = nullptr;
std::unique_ptr<TnkANE>& slot() {
    static std::unique_ptr<TnkANE> instance;
    return instance;
}
}  // namespace

TnkANE::TnkANE() : _extension(EXTENSION_ID, "TnkANE") {
    if (live != nullptr) throw std::logic_error(kSingletonError);
    live = this;
    if (engine::ExtensionContext* context = _extension.context()) {
        context->setStatusListener([this](const engine::ExtensionStatus& status) {
            const auto& known = TNKANEEvent::KNOWN_CODES;
            if (std::find(known.begin(), known.end(), status.code) == known.end()) return;
            TNKANEEvent event(status.code, status.level);
            dispatchEvent(event);
        });
    }
}

TnkANE::~TnkANE() {
    if (engine::ExtensionContext* context = _extension.context()) context->setStatusListener({});
    if (live == this) live = nullptr;
}

TnkANE& TnkANE::getInstance() {
    if (live == nullptr) slot() = std::make_unique<TnkANE>();
    return *live;
}

bool TnkANE::hasInstance() { return live != nullptr; }

void TnkANE::dispose() { slot().reset(); }

std::string TnkANE::TnkIncentiveAd(std::string_view type) { return _extension.callText("tnk_incentiveAd", {std::string(type)}); }
std::string TnkANE::setCustno(std::string_view custno) { return _extension.callText("tnk_setCustno", {std::string(custno)}); }

std::string TnkANE::showAdList(std::string_view title) {
    if (title.empty()) return _extension.callText("tnk_showAdList", {engine::ExtensionValue{}});
    return _extension.callText("tnk_showAdList", {std::string(title)});
}

std::string TnkANE::isWifi() { return _extension.callText("is_wifi"); }
std::string TnkANE::ADSoo(bool start) { return _extension.callText("ad_soo", {start}); }

AdSyncANE::AdSyncANE() : _extension(EXTENSION_ID, "AdSyncANE") {}

std::string AdSyncANE::list(std::string_view custno) { return _extension.callText("adsynclist", {std::string(custno)}); }

}  // namespace petalia
