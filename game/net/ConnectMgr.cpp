#include "game/net/ConnectMgr.h"

namespace petalia {

ConnectMgr::ConnectMgr() = default;
ConnectMgr::~ConnectMgr() = default;

void ConnectMgr::setGame(Main* /*main*/, Game* /*game*/, InGame* /*ingame*/, Intro* /*intro*/) {}
void ConnectMgr::chkVersion() {}
void ConnectMgr::startConn(const std::string& /*type*/, const std::any& /*etc*/, bool /*reFlag*/) {}
void ConnectMgr::connCharge(const std::string& /*type*/, int /*box*/) {}
void ConnectMgr::linkBoard() {}
void ConnectMgr::linkMoreGames() {}
void ConnectMgr::linkMarket() {}

}  // namespace petalia
