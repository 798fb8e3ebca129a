#pragma once
// A real card table with its saved game, for save and restore tests: log
// lines are captured, the table can be closed and opened again on the same
// store, and a board laid by a test can be completed to all 104 cards (a
// restore refuses a record that lacks one).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/TraceOn.h"
#include "savegame/RecordKeys.h"
#include "savegame/SaveLoad.h"
#include "table/TableFixture.h"
#include "table/TableInspector.h"

class SaveFixture : public TableFixture {
protected:
    explicit SaveFixture(bool solo = false) : TableFixture(solo) {
        previousSink_ = engine::setLogSink([this](const std::string& line) { log.push_back(line); });
        gm().playHook = nullptr;  // the computer plays only where a test asks for it
    }
    ~SaveFixture() override { engine::setLogSink(std::move(previousSink_)); }

    savegame::SaveLoad& saveLoad() { return *savegame::SaveLoad::instance; }
    void save() { saveLoad().SaveGame(); }

    // Leaves the table and opens it again, as choosing the mode in the menu
    // does; the table's own set-up decides between a restore and a deal.
    // Boards laid with lay() are gone afterwards: a restored table has no decks.
    void reopenTable(bool solo) {
        store().setInt("isSolo", solo ? 1 : 0);
        store().setInt("LoadSolo", solo ? 1 : 0);
        log.clear();
        eng->loadScene("gameScene");
        frames(1);
    }

    // Every card that the test has not laid goes face down into its owner's hand.
    void fillHands() {
        for (auto* deck : {gm().deckPlayer1, gm().deckPlayer2})
            for (table::Card* c : deck->cards)
                if (!c->actualParent) lay(c->playerNo == 1 ? "hand1" : "hand2", c->playerNo, c->cardSuit,
                                          static_cast<int>(c->cardValue), false);
    }

    // The table as the driver's dump shows it.
    nlohmann::json view() {
        nlohmann::json j;
        table::dumpTable(gm(), j);
        return j["game"];
    }

    int linesWith(const std::string& text) const {
        int n = 0;
        for (auto& l : log) n += l.find(text) != std::string::npos;
        return n;
    }
    int linesEqual(const std::string& text) const {
        int n = 0;
        for (auto& l : log) n += l == text;
        return n;
    }

    int intAt(const std::string& key) { return store().getInt(key, -999); }

    std::vector<std::string> log;

private:
    engine::LogSink previousSink_;
    testsupport::TraceOn trace_;
};

class SoloSaveFixture : public SaveFixture {
protected:
    SoloSaveFixture() : SaveFixture(true) {}
};

// Piles of two tables compare card by card: value, suit and owner, and face
// up everywhere but in the hands, whose cards a restore turns face down.
inline void expectSamePiles(const nlohmann::json& saved, const nlohmann::json& restored) {
    ASSERT_EQ(saved["piles"].size(), restored["piles"].size());
    for (auto& [name, cards] : saved["piles"].items()) {
        const nlohmann::json& back = restored["piles"][name];
        ASSERT_EQ(cards.size(), back.size()) << name;
        const bool hand = name.rfind("hand", 0) == 0;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(cards[i]["value"], back[i]["value"]) << name << " " << i;
            EXPECT_EQ(cards[i]["suit"], back[i]["suit"]) << name << " " << i;
            EXPECT_EQ(cards[i]["owner"], back[i]["owner"]) << name << " " << i;
            EXPECT_EQ(back[i]["up"], !hand) << name << " " << i;
        }
    }
}

inline std::size_t cardsOnTable(const nlohmann::json& view) {
    std::size_t n = 0;
    for (auto& [name, cards] : view["piles"].items()) n += cards.size();
    return n;
}
