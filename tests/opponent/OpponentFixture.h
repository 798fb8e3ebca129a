#pragma once
// The real card table, solo, on a headless engine with the virtual clock,
// with helpers to lay the smallest board a case needs and to watch what the
// computer does on it.
//
// Cards are written as value, suit and owner: "AH" (ace of hearts of player
// 2), "10C1" (ten of clubs of player 1), "KS". Without a digit a card is
// player 2's. Piles are named as on the table ("hand2", "waste1", ...) or
// "F0".."F7" for the foundations and "X0".."X7" for the extra slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "support/TraceOn.h"
#include "opponent/AI.h"
#include "screens/Screens.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent_test {

struct CardId {
    int owner = 2;
    table::Suit suit = table::Suit::Hearts;
    int value = 0;
};

inline CardId parseCard(const std::string& token) {
    CardId id;
    std::string t = token;
    if (t.size() >= 3 && (t.back() == '1' || t.back() == '2')) {
        id.owner = t.back() - '0';
        t.pop_back();
    }
    static const std::string values[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string v = t.substr(0, t.size() - 1);
    char s = t.back();
    id.value = -1;
    for (int i = 0; i < 13; ++i)
        if (values[i] == v) id.value = i;
    switch (s) {
        case 'D': id.suit = table::Suit::Diamond; break;
        case 'H': id.suit = table::Suit::Hearts; break;
        case 'C': id.suit = table::Suit::Clubs; break;
        case 'S': id.suit = table::Suit::Spades; break;
        default: id.value = -1;
    }
    if (id.value < 0) ADD_FAILURE() << "bad card token " << token;
    return id;
}

inline std::string cardName(const table::Card& c) {
    static const char* values[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static const char suits[] = {'D', 'H', 'C', 'S'};
    return std::string(values[static_cast<int>(c.cardValue)]) + suits[static_cast<int>(c.cardSuit)] +
           std::to_string(c.playerNo);
}

class OpponentFixture : public ::testing::Test {
protected:
    explicit OpponentFixture(bool solo = true) {
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>("");
        s.seed = 11;
        s.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        screens::addScreens(*eng, {QUANDEL_TEST_DIR "/../assets", {}, {}, {}});
        eng->store().setInt("isSolo", solo ? 1 : 0);
        eng->store().setInt("LoadSolo", solo ? 1 : 0);
        eng->loadScene("gameScene");
        frames(70);  // the deal takes 52 frames
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    ~OpponentFixture() override { engine::setLogSink(std::move(previousSink_)); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        eng->frame();
        noteFlights();
    }
    table::GameManager& gm() { return *table::GameManager::instance; }
    opponent::AI& ai() { return *opponent::AI::instance; }

    engine::Node& pile(const std::string& name) {
        if (name.size() == 2 && (name[0] == 'F' || name[0] == 'X') && name[1] >= '0' && name[1] <= '7') {
            auto i = static_cast<std::size_t>(name[1] - '0');
            return *(name[0] == 'F' ? gm().slotsAces[i] : gm().slotsExtra[i]);
        }
        engine::Node* p = gm().pileNamed(name);
        if (!p) throw std::runtime_error("no pile " + name);
        return *p;
    }
    std::string shortName(const engine::Node* p) {
        if (!p) return "none";
        for (std::size_t i = 0; i < 8; ++i) {
            if (gm().slotsAces[i] == p) return "F" + std::to_string(i);
            if (gm().slotsExtra[i] == p) return "X" + std::to_string(i);
        }
        return p->name();
    }

    // Every card of the table, wherever it hangs (a restored table's decks
    // need not list them).
    std::vector<table::Card*> allCards() {
        std::vector<table::Card*> out;
        auto visit = [&](auto&& self, engine::Node& n) -> void {
            if (table::Card* c = table::cardOf(&n); c && n.name() != "cardTemp") out.push_back(c);
            for (auto& ch : n.children()) self(self, *ch);
        };
        visit(visit, eng->canvas());
        return out;
    }

    table::Card* card(const std::string& token) {
        CardId id = parseCard(token);
        for (table::Card* c : allCards())
            if (c->playerNo == id.owner && c->cardSuit == id.suit && static_cast<int>(c->cardValue) == id.value) return c;
        throw std::runtime_error("no card " + token);
    }

    // Lays every card the board left out face down in the person's hand,
    // which no search looks at, so that the table holds all 104 cards (as a
    // saved game must).
    void restIntoPersonsHand() {
        for (table::Card* c : allCards())
            if (c->node()->parent() == limbo_) lay("hand1", cardName(*c));
    }

    // Closes the table and opens it again, as leaving and coming back does.
    void reopenTable() {
        eng->loadScene("gameScene");
        limbo_ = nullptr;
        flying_.clear();
        frame();
    }

    // Every card leaves the table for a hidden holding node.
    void clearBoard() {
        if (!limbo_) {
            limbo_ = eng->canvas().addChild(engine::Node::create("limbo"));
            limbo_->setActive(false);
        }
        for (table::Card* c : allCards()) {
            c->node()->setParent(limbo_, false);
            c->actualParent = nullptr;
        }
    }

    // Lays cards on a pile, bottom first: lay("reserve2", "5H 7C AS1").
    void lay(const std::string& pileName, const std::string& cards) {
        std::istringstream in(cards);
        std::string token;
        engine::Node& p = pile(pileName);
        while (in >> token) {
            table::Card* c = card(token);
            if (c->node()->parent() != limbo_) ADD_FAILURE() << token << " is laid twice";
            c->node()->setParent(&p, false);
            c->node()->setPosition({0, 0});
            c->actualParent = &p;
            p.tag() == "Hand" ? c->SetBack() : c->SetFront();
        }
    }

    // A board for player 2 on turn, given as {pile, cards} pairs. With
    // `kingsElsewhere` every extra slot the board does not name gets a king,
    // which nothing but a queen interacts with, so that no fill happens; name
    // a slot with "" to keep it empty.
    void board(const std::vector<std::pair<std::string, std::string>>& piles, bool kingsElsewhere = false) {
        clearBoard();
        for (auto& [name, cards] : piles) lay(name, cards);
        if (kingsElsewhere) {
            // Jacks only when a king is taken by the case itself.
            const char* kings[] = {"KD1", "KH1", "KC1", "KS1", "KD", "KH", "KC", "KS", "JC1", "JS1"};
            const std::size_t n = std::size(kings);
            std::size_t k = 0;
            for (std::size_t i = 0; i < 8; ++i) {
                bool named = false;
                for (auto& entry : piles) named = named || entry.first == "X" + std::to_string(i);
                if (named || table::holdsCard(*gm().slotsExtra[i])) continue;
                while (k < n && card(kings[k])->node()->parent() != limbo_) ++k;
                if (k < n) lay("X" + std::to_string(i), kings[k]);
            }
        }
        gm().playerNo = 2;
        gm().lastPos = nullptr;
        moves.clear();
        logLines.clear();
    }

    // Bottom to top, as tokens.
    std::string cardsOn(const std::string& pileName) {
        std::string out;
        for (table::Card* c : table::cardsOf(pile(pileName))) out += (out.empty() ? "" : " ") + cardName(*c);
        return out;
    }

    // Runs a search (or any routine of the opponent) to its end; returns the
    // frames it took. Its flights land during its own pauses.
    int run(engine::Routine routine, int capFrames = 60 * 120) {
        auto id = ai().node()->startRoutine(std::move(routine));
        noteFlights();
        int n = 0;
        while (eng->routines().running(id) && n < capFrames) {
            frame();
            ++n;
        }
        EXPECT_LT(n, capFrames) << "the routine did not end";
        return n;
    }

    // Runs frames until `done` holds, at most `capSeconds` of game time.
    template <class Pred>
    bool runUntil(Pred done, double capSeconds = 120) {
        double start = eng->time();
        while (!done()) {
            if (eng->time() - start >= capSeconds) {
                ADD_FAILURE() << "still waiting after " << capSeconds << " s of game time";
                return false;
            }
            frame();
        }
        return true;
    }

    // Starts the computer's turn and runs until it hands the turn back.
    // Returns the seconds the turn took.
    double playTurn(double capSeconds = 120) {
        double start = eng->time();
        ai()._play();
        noteFlights();
        if (!runUntil([&] { return gm().playerNo != 2; }, capSeconds)) return 0;
        runUntil([&] { return !gm().anyCardFlying(); }, 5);
        return lastTurnEnd_ - start;
    }

    // Every flight that began, as "card>pile", in order.
    std::vector<std::string> moves;

    std::vector<std::string> logLines;
    std::unique_ptr<engine::Engine> eng;

private:
    void noteFlights() {
        if (!table::GameManager::instance) return;
        if (gm().playerNo == 1 && wasPlayer2_) lastTurnEnd_ = eng->time();
        wasPlayer2_ = gm().playerNo == 2;
        std::vector<table::Card*> now;
        for (table::Card* c : allCards())
            if (c->flying()) now.push_back(c);
        for (table::Card* c : now)
            if (std::find(flying_.begin(), flying_.end(), c) == flying_.end())
                moves.push_back(cardName(*c) + ">" + shortName(c->actualParent));
        flying_ = std::move(now);
    }

    engine::Node* limbo_ = nullptr;
    std::vector<table::Card*> flying_;
    bool wasPlayer2_ = false;
    double lastTurnEnd_ = 0;
    engine::LogSink previousSink_;
    testsupport::TraceOn trace_;
};

}  // namespace opponent_test
