#pragma once
// A card table's match with no other device behind it: for what the table
// and its menus show when a match is on, not for playing one.
#include <string>

#include "table/GameManager.h"

namespace testsupport {

struct NoOtherDevice : table::RemotePlay {
    void placed(table::Card&, engine::Node&, engine::Node&) override {}
    bool endsTurnHere() const override { return true; }
    void turnEndedByCard() override {}
    void passPressed() override {}
    void callPressed(int) override {}
    void panelClosePressed() override {}
    std::string opponentName() const override { return ""; }
};

}  // namespace testsupport
