#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/util/SingleInstance.h"

namespace petalia {

class AdSyncANE;

/// The two offerwall SDKs used without a native extension of the maker's own: Adpopcorn (start,
/// front and back reports, the user id, its offerwall) and NAS (started for the live server, its
/// offerwall for a user id). Members left empty do nothing.
struct OfferwallSdks {
    std::function<void()> adpopcornStart;
    std::function<void(bool front)> adpopcornActive;
    std::function<void(const std::string& userId)> adpopcornSetUserId;
    std::function<void()> adpopcornOpen;
    std::function<void(bool liveServer)> nasInit;
    std::function<void(const std::string& userId)> nasOpen;
};

/// Starts the four offerwall services and opens them for the player's customer number, to
/// which their rewards are credited. One per process.
class OfferwallMgr : public SingleInstance<OfferwallMgr> {
public:
    explicit OfferwallMgr(OfferwallSdks sdks = {});
    ~OfferwallMgr();

    /// With `debug` set nothing is started and every operation does nothing.
    void init(bool debug);
    void showTNK();
    void showAdSync();
    void showAdpop();
    void openNas();
    void igawStart();
    void igawEnd();

    [[nodiscard]] bool started() const { return _started; }

private:
    [[nodiscard]] static std::string custno();

    OfferwallSdks _sdks;
    bool _debug = false;
    bool _started = false;
    std::unique_ptr<AdSyncANE> _adSync;
};

}  // namespace petalia
