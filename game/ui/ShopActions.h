#pragma once

#include <any>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/net/GameActions.h"

namespace petalia {

/// What the shop mode's popups (upgrade shop, plant management, placement list, adoption,
/// strengthening) ask of the shop they belong to, filled in by the screen that creates them.
/// Everything else they read from the item and plant managers and the sound manager.
struct ShopActions {
    std::function<int()> gold;
    std::function<int()> ruby;
    /// The storage slots of a management tab (1 to 3).
    std::function<int(int tab)> volume;
    /// The heads-up bar shows the new gold at once.
    std::function<void(int gold)> setGold;
    /// The floor, its objects and the markers follow the item levels and the plants' places.
    std::function<void()> updateGame;
    /// A message key (or popup key) through the game root's routing.
    std::function<void(const std::string& key, const std::any& data)> showPopup;
    /// Server actions (ConnectMgr::startConn); the answers go to the handler given with them.
    std::function<void(const action::Save& request)> save;
    std::function<void()> saveFlowers;
    std::function<void(const action::RandPlant& request, action::Completion<action::RandPlant> done)> randPlant;
    std::function<void(const action::StrongPlant& request, action::Completion<action::StrongPlant> done)> strongPlant;
    /// Whether the server has answered the request sent last, and taken it.
    std::function<bool()> answered;
    std::function<void(int tab)> showRandPlant;
    /// Strengthening for the owned plant at this index of the owned list.
    std::function<void(int index)> showStrongPlant;
    std::function<void()> showPopManage;
    /// The placement list has closed (slid away or shut at once): the floor stops closing it.
    std::function<void()> listClosed;
    std::function<void(float x, float y)> createParticle;
    /// Whether another player's shop is being visited (the plant lists are read-only then).
    std::function<bool()> visiting;
    /// Whether the server event that halves the slot price runs now.
    std::function<bool()> slotEvent;
};

}  // namespace petalia
