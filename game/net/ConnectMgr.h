#pragma once

#include <any>
#include <string>

#include "game/util/SingleInstance.h"

namespace petalia {

class Game;
class InGame;
class Intro;
class Main;

/// The one connection manager: the request envelope, the time-out, the customer number and its
/// file, the version check and every game action. One per process.
class ConnectMgr : public SingleInstance<ConnectMgr> {
public:
    ConnectMgr();
    ~ConnectMgr();

    /// Stores the references and reads the customer number file; called once by Game::setMain.
    void setGame(Main* main, Game* game, InGame* ingame, Intro* intro);
    /// The version check that opens every run.
    void chkVersion();
    /// Starts a game action ("ustate", "load", "save", ...).
    void startConn(const std::string& type, const std::any& etc = {}, bool reFlag = false);
    /// The gold exchange ("gold" with the box number 1 to 6).
    void connCharge(const std::string& type, int box);

    [[nodiscard]] const std::string& getCustno() const { return _custno; }
    [[nodiscard]] const std::string& getNick() const { return _nick; }
    [[nodiscard]] bool getConnFlag() const { return _connFlag; }
    [[nodiscard]] bool getAttend() const { return _attendFlag; }
    void setAttend(bool flag) { _attendFlag = flag; }
    [[nodiscard]] bool getInvite() const { return _inviteFlag; }
    void setInvite(bool flag) { _inviteFlag = flag; }
    [[nodiscard]] const std::string& boardOpen() const { return _boardOpen; }

    void linkBoard();
    void linkMoreGames();
    void linkMarket();

private:
    std::string _custno;
    std::string _nick;
    bool _connFlag = false;
    bool _attendFlag = false;
    bool _inviteFlag = true;
    std::string _boardUrl;
    std::string _boardOpen;
};

}  // namespace petalia
