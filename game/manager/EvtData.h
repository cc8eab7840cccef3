#pragma once

#include <cstdint>
#include <string>

namespace petalia {

/// One running event as the server lists it; read-only once made.
struct EvtData {
    std::string type;        ///< "notice", "check", "attend2", "addSlot", "inviteEvt", "boardEvt", ...
    std::int64_t sdate = 0;  ///< start, in server-clock seconds
    std::int64_t edate = 0;  ///< end, in server-clock seconds
    std::string desc;        ///< the text shown for "notice" and "check"
    std::string data;        ///< carried along; nothing in the game reads it
};

}  // namespace petalia
