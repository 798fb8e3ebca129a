#pragma once
// One seeded solo game from the deal to its end on a headless engine and the
// virtual clock: player 1 is the PersonBot playing through the real input
// path, player 2 the computer opponent as the game runs it. After every
// flight, when the table is quiet, the table invariants are checked; during
// every computer turn nothing of the table may be touchable and no card may
// fly onto an empty pile of the person; every computer turn must end.
//
// The game ends with a win, with a cycle (both players are deterministic, so
// a board seen again at the start of the person's turn repeats for ever), or
// at the turn cap.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "opponent/AI.h"
#include "opponent/ComputerLevel.h"
#include "opponent/ComputerSpeed.h"
#include "PersonBot.h"
#include "TableInvariants.h"
#include "screens/Screens.h"
#include "table/Card.h"
#include "table/FaultCheck.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent_soak {

struct GameReport {
    uint64_t seed = 0;
    int winner = 0;         // 1, 2, or 0 when the game did not end
    bool cycled = false;    // a board came back at the start of the person's turn
    bool capped = false;    // reached the turn cap without a win or a cycle
    int turns = 0;          // turn changes
    int computerTurns = 0;
    int computerMoves = 0;  // flights started by the computer's searches
    int personMoves = 0;    // drags of the bot
    int faults = 0;         // fault panels the bot had to close
    int refusedDrags = 0;   // drags that did not land where the bot meant
    double longestComputerTurn = 0;  // seconds of game time
    double gameSeconds = 0;
    uint64_t frames = 0;
    int computerMovesChecked = 0;  // computer moves run through the fault check
    int computerFaults = 0;        // of those, the ones it would call
    std::vector<std::string> violations;
};

// Who plays each side. Player 1's chooser gives its next move (none: pass)
// and is told when its turn begins; player 2 is the computer at its level.
struct Players {
    std::function<std::optional<PersonBot::Move>(const table::GameManager&, const Refused&)> seat1;
    std::function<void()> seat1TurnStarts;
    opponent::ComputerLevel computer = opponent::ComputerLevel::Normal;
    bool computerFast = false;  // the same moves, fewer frames of pause
    bool checkComputerMoves = false;
    std::function<opponent::ExpertPlanner()> expertPlanner;  // makes the computer's expert planner
};

class SoloSelfPlay {
public:
    SoloSelfPlay(uint64_t seed, int turnCap, double computerTurnCap = 600) : SoloSelfPlay(seed, turnCap, Players{}, computerTurnCap) {}
    SoloSelfPlay(uint64_t seed, int turnCap, Players players, double computerTurnCap = 600)
        : seed_(seed), turnCap_(turnCap), computerTurnCap_(computerTurnCap), players_(std::move(players)) {
        if (!players_.seat1)
            players_.seat1 = [this](const table::GameManager& gm, const Refused& refused) { return bot_.choose(gm, refused); };
        report_.seed = seed;
        previousSink_ = engine::setLogSink([](const std::string&) {});
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>("");
        s.seed = seed;
        s.seeded = true;
        eng_ = std::make_unique<engine::Engine>(std::move(s));
        eng_->setHeadless(true);
        screens::addScreens(*eng_, {QUANDEL_ASSET_DIR, {}, {}, {}});
        eng_->store().setInt("isSolo", 1);
        eng_->store().setInt("LoadSolo", 1);
        opponent::setComputerLevel(eng_->store(), players_.computer);
        opponent::setComputerFast(eng_->store(), players_.computerFast);
        eng_->loadScene("gameScene");
        for (int i = 0; i < 70; ++i) frame();  // the deal
        if (players_.expertPlanner && opponent::AI::instance) opponent::AI::instance->useExpertPlanner(players_.expertPlanner());
        if (players_.checkComputerMoves && opponent::AI::instance)
            opponent::AI::instance->onMoveStarting = [this](table::Card& c, engine::Node& from, engine::Node& to) {
                ++report_.computerMovesChecked;
                if (auto f = table::faultOfMove(gm(), c, from, to, 2, false)) {
                    ++report_.computerFaults;
                    fail("the computer's " + describe(c) + " from " + from.name() + " to " + to.name() + " is fault " +
                         std::to_string(f->reason));
                }
            };

    }
    ~SoloSelfPlay() {
        eng_.reset();
        engine::setLogSink(std::move(previousSink_));
    }
    SoloSelfPlay(const SoloSelfPlay&) = delete;
    SoloSelfPlay& operator=(const SoloSelfPlay&) = delete;

    GameReport play() {
        playUntil([] { return false; });
        return finish();
    }

    // Plays on until the game is over or `stop` holds between two steps.
    template <class Stop>
    void playUntil(Stop&& stop) {
        while (!over() && !stop()) {
            if (gm().panelShown(gm().panel_winner)) break;
            if (gm().panelShown(gm().panel_quandel)) {
                ++report_.faults;
                tapNamed("btn_closeQuandel");
                settle();
                continue;
            }
            if (gm().playerNo == 2) {
                frame();
                continue;
            }
            personStep();
        }
    }

    GameReport finish() {
        settle();
        report_.winner = gm().winner;
        report_.turns = gm().turnNo - 1;
        report_.gameSeconds = eng_->time();
        report_.frames = eng_->frameCount();
        if (report_.winner == 0 && !report_.cycled && report_.violations.empty()) report_.capped = true;
        checkTable("at the end");
        return report_;
    }

    engine::Engine& engine() { return *eng_; }
    table::GameManager& gm() { return *table::GameManager::instance; }

    // Runs before every frame of the game, the frames of a drag included.
    std::function<void(engine::Engine&)> beforeEachFrame;

    // One frame with its checks.
    void frame() {
        if (beforeEachFrame) beforeEachFrame(*eng_);
        eng_->frame();
        watch();
    }

private:
    bool over() {
        if (gm().winner != 0 || !report_.violations.empty() || report_.cycled) return true;
        return gm().turnNo - 1 >= turnCap_;
    }

    // The person's side: one move, or the pass when nothing is left to play.
    void personStep() {
        if (turnSeen_ != gm().turnNo) startOfPersonTurn();
        if (report_.cycled) return;
        auto move = players_.seat1(gm(), refused_);
        if (!move) {
            tapNamed("passPlayer1");
            settle();
            return;
        }
        ++report_.personMoves;
        bool pressed = PersonBot::drag(*eng_, *move->card, *move->to, [this] { frame(); });
        // Judged as the card lands: a card laid on the own waste comes back
        // into the hand at the next refill.
        for (int i = 0; i < 600 && gm().anyCardFlying(); ++i) frame();
        bool landed = pressed && move->card->actualParent == move->to;
        settle();
        if (!landed) {
            ++report_.refusedDrags;
            refused_.insert({move->card, move->to});
        }
        if (refused_.size() > 50) {  // the bot is stuck: give the turn away
            tapNamed("passPlayer1");
            settle();
        }
    }

    void startOfPersonTurn() {
        // The computer's last card lands and the layouts give the person's
        // cards back before a finger would move.
        settle();
        turnSeen_ = gm().turnNo;
        refused_.clear();
        if (players_.seat1TurnStarts) players_.seat1TurnStarts();
        if (!seenBoards_.insert(boardKey()).second) report_.cycled = true;
    }

    void tapNamed(const char* name) {
        if (engine::Node* n = eng_->canvas().findInTree(name))
            PersonBot::tap(*eng_, *n, [this] { frame(); });
        else
            report_.violations.push_back(std::string("no ") + name + " on the table");
    }

    // Runs frames until nothing flies, no turn change waits and the layouts
    // have settled.
    void settle() {
        for (int i = 0; i < 600 && (gm().anyCardFlying() || gm().turnChangePending()); ++i) frame();
        for (int i = 0; i < 8; ++i) frame();
    }

    void watch() {
        if (!table::GameManager::instance || !opponent::AI::instance) return;
        watchComputerTurn();
        std::vector<table::Card*> flying;
        for (auto* deck : {gm().deckPlayer1, gm().deckPlayer2})
            for (table::Card* c : deck->cards)
                if (c->flying()) flying.push_back(c);
        for (table::Card* c : flying)
            if (!wasFlying(c)) flightStarted(*c);
        bool landed = flying.size() < flying_.size();
        flying_ = std::move(flying);
        if (landed && flying_.empty() && !gm().cardToMove) checkTable("after a flight");
    }

    bool wasFlying(table::Card* c) const {
        for (table::Card* f : flying_)
            if (f == c) return true;
        return false;
    }

    void flightStarted(table::Card& c) {
        if (gm().playerNo != 2 || c.node()->parent() != gm().canvas) return;
        // A card of the computer on its way: its destination was chosen now.
        ++report_.computerMoves;
        engine::Node* to = c.actualParent;
        if ((to == gm().reserve1 || to == gm().waste1) && table::isEmpty(*to))
            fail("the computer put " + describe(c) + " on the person's empty " + to->name());
    }

    void watchComputerTurn() {
        bool computer = gm().playerNo == 2 && gm().winner == 0;
        if (computer && !computerOnTurn_) {
            computerOnTurn_ = true;
            computerTurnStart_ = eng_->time();
            ++report_.computerTurns;
        }
        if (!computer && computerOnTurn_) {
            computerOnTurn_ = false;
            report_.longestComputerTurn = std::max(report_.longestComputerTurn, eng_->time() - computerTurnStart_);
        }
        if (!computerOnTurn_) return;
        if (eng_->time() - computerTurnStart_ > computerTurnCap_)
            fail("a computer turn did not end within " + std::to_string(int(computerTurnCap_)) + " s");
        for (auto* deck : {gm().deckPlayer1, gm().deckPlayer2})
            for (table::Card* c : deck->cards)
                if (c->interactable()) fail(describe(*c) + " can be picked up during the computer's turn");
        if (gm().passPlayer1->interactable) fail("the pass control works during the computer's turn");
    }

    void checkTable(const char* when) {
        for (auto& f : tableInvariantFailures(gm())) fail(f + " (" + when + ")");
    }

    void fail(const std::string& what) {
        if (report_.violations.size() < 20)
            report_.violations.push_back("seed " + std::to_string(seed_) + ", turn " + std::to_string(gm().turnNo) + ": " + what);
    }

    // The whole board, as both players see and decide on it.
    std::string boardKey() {
        std::string key;
        for (engine::Node* p : allPiles(gm())) {
            for (table::Card* c : table::cardsOf(*p)) {
                key += char('A' + static_cast<int>(c->cardSuit) * 13 + static_cast<int>(c->cardValue));
                key += char('0' + c->playerNo + (c->isFaceUp() ? 4 : 0));
            }
            key += '|';
        }
        return key;
    }

    uint64_t seed_;
    int turnCap_;
    double computerTurnCap_;
    Players players_;
    std::unique_ptr<engine::Engine> eng_;
    engine::LogSink previousSink_;
    PersonBot bot_;
    GameReport report_;
    std::set<std::pair<table::Card*, engine::Node*>> refused_;
    std::set<std::string> seenBoards_;
    std::vector<table::Card*> flying_;
    int turnSeen_ = 0;
    bool computerOnTurn_ = false;
    double computerTurnStart_ = 0;
};

}  // namespace opponent_soak
