#pragma once
// A simple player 1 for self-play: it looks at the board as the person sees
// it (and peeks at the top card of its hand, which a person would turn over
// by picking it up), picks one move by a fixed order that keeps to the
// obligatory moves, and makes it with the pointer through the engine's input,
// exactly as a finger would: press on the card, drag in six steps, release.
#include <optional>
#include <set>
#include <utility>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/FoundationAssignment.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent_soak {

// The moves tried this turn that did not land where meant.
using Refused = std::set<std::pair<table::Card*, engine::Node*>>;

class PersonBot {
public:
    struct Move {
        table::Card* card = nullptr;
        engine::Node* to = nullptr;  // the pile it should land on
    };

    // The next move of player 1, or none when the bot wants to pass (its
    // hand and waste are both empty). `refused` holds the moves that were
    // tried this turn and did not land where meant.
    std::optional<Move> choose(const table::GameManager& gm, const std::set<std::pair<table::Card*, engine::Node*>>& refused) {
        gm_ = &gm;
        refused_ = &refused;
        table::Card* reserveTop = table::topCard(*gm.reserve1);
        table::Card* handTop = table::topCard(*gm.hand1);
        table::Card* wasteTop = table::topCard(*gm.waste1);
        // A hand card that was put back face up locks the reserve.
        bool reserveLocked = handTop && handTop->isFaceUp();
        bool reserveEmpty = !reserveTop;
        table::Card* reserveCard = reserveLocked ? nullptr : reserveTop;

        if (reserveLocked && reserveTop && foundationFor(*reserveTop)) return handToOwnWaste(handTop);
        if (reserveCard)
            if (auto m = offer(reserveCard, foundationFor(*reserveCard))) return m;
        for (engine::Node* s : gm.slotsExtra)
            if (table::Card* t = table::topCard(*s))
                if (auto m = offer(t, foundationFor(*t))) return m;
        if (reserveEmpty && wasteTop)
            if (auto m = offer(wasteTop, foundationFor(*wasteTop))) return m;
        if (reserveCard) {
            if (auto m = offer(reserveCard, firstEmptySlot())) return m;
            if (auto m = offer(reserveCard, slotFor(*reserveCard))) return m;
            if (auto m = offer(reserveCard, loadingFor(*reserveCard))) return m;
        }
        for (engine::Node* s : gm.slotsExtra)
            if (table::Card* t = table::topCard(*s))
                if (auto m = offer(t, loadingFor(*t))) return m;
        for (engine::Node* s : gm.slotsExtra)
            if (auto m = loneCardOnto(*s)) return m;
        if (reserveEmpty && wasteTop) {
            if (auto m = offer(wasteTop, slotFor(*wasteTop))) return m;
            if (auto m = offer(wasteTop, firstEmptySlot())) return m;
            if (auto m = offer(wasteTop, loadingFor(*wasteTop))) return m;
        }
        if (!handTop) return std::nullopt;
        if (auto m = offer(handTop, foundationFor(*handTop))) return m;
        if (auto m = offer(handTop, loadingFor(*handTop))) return m;
        // A hand card may go to an extra slot only once no empty slot waits
        // for the reserve.
        if (reserveEmpty || !firstEmptySlot()) {
            if (auto m = offer(handTop, slotFor(*handTop))) return m;
            if (reserveEmpty)
                if (auto m = offer(handTop, firstEmptySlot())) return m;
        }
        return handToOwnWaste(handTop);
    }

    // Presses, drags and releases like a finger; returns false when no point
    // of the card takes a press. Runs frames through `frame`.
    template <class Frame>
    static bool drag(engine::Engine& eng, table::Card& card, engine::Node& to, Frame&& frame) {
        std::optional<engine::Vec2> from = pressPoint(eng, card);
        if (!from) return false;
        table::Card* top = table::topCard(to);
        engine::Vec2 target = top ? top->node()->worldPosition() : to.worldPosition();
        auto vp = eng.viewport();
        eng.input().pointerDown(0, vp.toWindow(*from));
        frame();
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            eng.input().pointerMove(0, vp.toWindow(*from + (target - *from) * (float(i) / kSteps)));
            frame();
        }
        eng.input().pointerUp(0, vp.toWindow(target));
        frame();
        return true;
    }

    // Presses a button where a finger would.
    template <class Frame>
    static void tap(engine::Engine& eng, engine::Node& button, Frame&& frame) {
        auto vp = eng.viewport();
        eng.input().pointerDown(0, vp.toWindow(button.worldPosition()));
        frame();
        eng.input().pointerUp(0, vp.toWindow(button.worldPosition()));
        frame();
    }

private:
    std::optional<Move> offer(table::Card* card, engine::Node* to) const {
        if (!card || !to || refused_->count({card, to})) return std::nullopt;
        return Move{card, to};
    }

    std::optional<Move> handToOwnWaste(table::Card* handTop) const {
        if (!handTop) return std::nullopt;
        return Move{handTop, gm_->waste1};
    }

    engine::Node* foundationFor(const table::Card& c) const {
        if (c.cardRank == 0) {
            engine::Node* home = gm_->slotsAces[static_cast<std::size_t>(table::homeFoundation(c.cardSuit, c.playerNo))];
            return table::isEmpty(*home) ? home : nullptr;
        }
        for (engine::Node* f : gm_->slotsAces)
            if (table::fitsOnTop(c, *f)) return f;
        return nullptr;
    }

    engine::Node* slotFor(const table::Card& c) const {
        for (engine::Node* s : gm_->slotsExtra) {
            table::Card* t = table::topCard(*s);
            if (t && t->cardRank == c.cardRank + 1 && !table::sameColour(t->cardSuit, c.cardSuit)) return s;
        }
        return nullptr;
    }

    engine::Node* firstEmptySlot() const {
        for (engine::Node* s : gm_->slotsExtra)
            if (table::isEmpty(*s)) return s;
        return nullptr;
    }

    // The computer's reserve or waste whose top is of the same suit, one
    // value apart.
    engine::Node* loadingFor(const table::Card& c) const {
        for (engine::Node* p : {gm_->reserve2, gm_->waste2}) {
            table::Card* t = table::topCard(*p);
            if (t && t->cardSuit == c.cardSuit && (t->cardRank == c.cardRank + 1 || t->cardRank == c.cardRank - 1)) return p;
        }
        return nullptr;
    }

    // A card lying alone in its slot onto another slot; a card on a card of
    // the target's rank would gain nothing and could travel back and forth.
    std::optional<Move> loneCardOnto(engine::Node& s) const {
        table::Card* c = table::topCard(s);
        if (!c || c->cardRank == 0 || table::cardCount(s) != 1) return std::nullopt;
        for (engine::Node* t : gm_->slotsExtra) {
            if (t == &s) continue;
            table::Card* top = table::topCard(*t);
            if (top && top->cardRank == c->cardRank + 1 && !table::sameColour(top->cardSuit, c->cardSuit))
                if (auto m = offer(c, t)) return m;
        }
        return std::nullopt;
    }

    // A point of the card where a press reaches it and not a card above it.
    static std::optional<engine::Vec2> pressPoint(engine::Engine& eng, table::Card& card) {
        engine::Vec2 centre = card.node()->worldPosition();
        for (float dx : {0.0f, 30.0f, -30.0f, 40.0f, -40.0f})
            for (float dy : {0.0f, 45.0f, -45.0f}) {
                engine::Vec2 p{centre.x + dx, centre.y + dy};
                engine::Selectable* hit = engine::Input::pressTarget(eng.canvas(), p);
                if (hit && hit->node() == card.node()) return p;
            }
        return std::nullopt;
    }

    const table::GameManager* gm_ = nullptr;
    const std::set<std::pair<table::Card*, engine::Node*>>* refused_ = nullptr;
};

}  // namespace opponent_soak
