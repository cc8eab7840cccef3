/*
 * Starts the offerwall services once, outside debug mode, and opens each on request with the
 * player's customer number. Every operation checks the flag that init sets last, so calls made
 * before it do nothing.
 */
#include "game/manager/OfferwallMgr.h"

#include "game/extensions/TnkANE.h"
#include "game/net/ConnectMgr.h"

namespace petalia {

OfferwallMgr::OfferwallMgr(OfferwallSdks sdks) : _sdks(std::move(sdks)) {}

// Defined here because destroying the unique_ptr needs the full AdSyncANE type, which the header
// only declares.
OfferwallMgr::~OfferwallMgr() = default;

std::string OfferwallMgr::custno() {
    // Without a ConnectMgr the number is the empty text.
    return ConnectMgr::hasInstance() ? ConnectMgr::getInstance().getCustno() : std::string();
}

void OfferwallMgr::init(bool debug) {
    _debug = debug;
    if (_debug || _started) return;
    TnkANE::getInstance();
    _adSync = std::make_unique<AdSyncANE>();
    if (_sdks.adpopcornStart) _sdks.adpopcornStart();
    if (_sdks.nasInit) _sdks.nasInit(true);
    _started = true;
}

void OfferwallMgr::showTNK() {
    if (!_started) return;
    TnkANE& tnk = TnkANE::getInstance();
    tnk.setCustno(custno());
    tnk.showAdList();
}

void OfferwallMgr::showAdSync() {
    // _adSync is set whenever _started is true.
    if (_started) _adSync->list(custno());
}

void OfferwallMgr::showAdpop() {
    if (!_started) return;
    if (_sdks.adpopcornSetUserId) _sdks.adpopcornSetUserId(custno());
    if (_sdks.adpopcornOpen) _sdks.adpopcornOpen();
}

void OfferwallMgr::openNas() {
    if (_started && _sdks.nasOpen) _sdks.nasOpen(custno());
}

void OfferwallMgr::igawStart() {
    if (_started && _sdks.adpopcornActive) _sdks.adpopcornActive(true);
}

void OfferwallMgr::igawEnd() {
    if (_started && _sdks.adpopcornActive) _sdks.adpopcornActive(false);
}

}  // namespace petalia
