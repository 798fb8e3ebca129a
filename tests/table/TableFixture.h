#pragma once
// A real card table (the game's own layout and controllers) on a headless
// engine, with helpers to lay out the smallest board that shows a case.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "screens/Screens.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

class TableFixture : public ::testing::Test {
protected:
    explicit TableFixture(bool solo = false) {
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>("");
        s.seed = 7;
        s.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        screens::addScreens(*eng, {QUANDEL_TEST_DIR "/../assets", {}, {}, {}});
        if (solo) {
            eng->store().setInt("isSolo", 1);
            eng->store().setInt("LoadSolo", 1);
        }
        eng->loadScene("gameScene");
        frames(70);  // the deal takes 52 frames
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    table::GameManager& gm() { return *table::GameManager::instance; }
    engine::Node& pile(const std::string& name) { return *gm().pileNamed(name); }
    engine::KeyValueStore& store() { return eng->store(); }

    // Every card leaves the table for a hidden holding node.
    void clearBoard() {
        if (!limbo_) {
            limbo_ = eng->canvas().addChild(engine::Node::create("limbo"));
            limbo_->setActive(false);
        }
        for (auto* deck : {gm().deckPlayer1, gm().deckPlayer2})
            for (table::Card* c : deck->cards) {
                c->node()->setParent(limbo_, false);
                c->actualParent = nullptr;
                c->setTint({1, 1, 1, 1});
            }
    }

    // Lays a card of `owner` on top of the named pile.
    table::Card* lay(const std::string& pileName, int owner, table::Suit suit, int value, bool faceUp = true) {
        table::Deck* deck = owner == 1 ? gm().deckPlayer1 : gm().deckPlayer2;
        for (table::Card* c : deck->cards) {
            if (c->cardSuit != suit || static_cast<int>(c->cardValue) != value) continue;
            engine::Node& p = pile(pileName);
            c->node()->setParent(&p, false);
            c->node()->setPosition({0, 0});
            c->actualParent = &p;
            faceUp ? c->SetFront() : c->SetBack();
            return c;
        }
        ADD_FAILURE() << "no such card";
        return nullptr;
    }

    // Drops `card` as if its contact area last touched `target` (a card or a
    // pile's own area; nullptr: touched nothing), through the move handler.
    void dropOn(table::Card* card, engine::Node* target) {
        gm().cardToMove = card;
        card->colliders = target ? target->handle() : engine::Node::Handle{};
        gm().placeCard(*card, card->actualParent);
        gm().cardToMove = nullptr;
        frames(8);  // the flight lands
    }

    // Picks up and drops a card through the real input path.
    void dragTo(table::Card* card, engine::Node* target) {
        frames(1);  // the board laid out by the test settles first, as it would on screen
        auto vp = eng->viewport();
        engine::Vec2 from = card->node()->worldPosition(), to = target->worldPosition();
        eng->input().pointerDown(0, vp.toWindow(from));
        frames(1);
        for (int i = 1; i <= 6; ++i) {
            eng->input().pointerMove(0, vp.toWindow(from + (to - from) * (float(i) / 6)));
            frames(1);
        }
        eng->input().pointerUp(0, vp.toWindow(to));
        frames(10);
    }

    std::unique_ptr<engine::Engine> eng;

private:
    engine::Node* limbo_ = nullptr;
};

class SoloTableFixture : public TableFixture {
protected:
    SoloTableFixture() : TableFixture(true) {}
};
