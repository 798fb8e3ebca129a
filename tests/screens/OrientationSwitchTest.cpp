// Turning the window in the middle of a game: the layout switches at once,
// in a drag, a card's flight or the computer's turn, and no card is lost,
// doubled or left where its pile no longer is; the saved game does not see
// the switch.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "opponent/SoloSelfPlay.h"
#include "table/ArrangeCards.h"

namespace {

using engine::Orientation;
using engine::Resolution;
using opponent_soak::SoloSelfPlay;

constexpr Resolution kTall{720, 1280}, kDesktop{1920, 1080}, kPhoneSideways{844, 390}, kSquare{1000, 1000};

std::vector<table::Card*> everyCard(table::GameManager& gm) {
    std::vector<table::Card*> cards;
    for (auto* deck : {gm.deckPlayer1, gm.deckPlayer2}) cards.insert(cards.end(), deck->cards.begin(), deck->cards.end());
    return cards;
}

// Each card's pile and place in it, by name.
std::map<std::string, std::string> whereEachCardIs(table::GameManager& gm) {
    std::map<std::string, std::string> where;
    for (table::Card* c : everyCard(gm))
        where[opponent_soak::describe(*c)] = (c->actualParent ? c->actualParent->name() : "nowhere") + " #" +
                                               std::to_string(c->node()->siblingIndex());
    return where;
}

// Where a resting card should be drawn: on its pile, or at its place in an
// extra slot's fan.
std::vector<std::string> cardsAwayFromTheirPiles(table::GameManager& gm) {
    std::vector<std::string> out;
    for (table::Card* c : everyCard(gm)) {
        engine::Node& pile = *c->actualParent;
        engine::Vec2 want = pile.worldPosition();
        if (table::isExtraSlot(pile)) {
            const int count = static_cast<int>(pile.childCount());
            want = want + table::ArrangeCards::fanPosition(pile, c->node()->siblingIndex(), count,
                                                           c->node()->worldRect().size.x) *
                              pile.worldScale();
        }
        engine::Vec2 at = c->node()->worldPosition();
        if (std::fabs(at.x - want.x) > 0.5f || std::fabs(at.y - want.y) > 0.5f)
            out.push_back(opponent_soak::describe(*c) + " at " + std::to_string(at.x) + ", " + std::to_string(at.y) +
                          " but its pile " + pile.name() + " shows it at " + std::to_string(want.x) + ", " +
                          std::to_string(want.y));
    }
    return out;
}

}  // namespace

// A seeded solo game played to its end by a bot through the real pointer,
// the window turned every few frames between portrait, a desktop, a phone
// held sideways and a square: after every flight all 104 cards lie once in
// their piles, and every computer turn ends.
TEST(OrientationSwitch, AGameThroughManyTurnsOfTheWindowKeepsEveryCard) {
    SoloSelfPlay game(5, 40);
    const Resolution sizes[] = {kDesktop, kTall, kPhoneSideways, kSquare, kTall};
    int frames = 0, switches = 0;
    Orientation last = game.engine().orientation();
    game.beforeEachFrame = [&](engine::Engine& eng) {
        if (++frames % 23 == 0) eng.platform().setResolution(sizes[(frames / 23) % 5], false);
        if (eng.orientation() != last) ++switches, last = eng.orientation();
    };
    opponent_soak::GameReport report = game.play();
    for (const std::string& v : report.violations) ADD_FAILURE() << v;
    EXPECT_GT(switches, 20);
    EXPECT_GT(report.personMoves, 10);
    EXPECT_GT(report.computerMoves, 10);
    game.beforeEachFrame = nullptr;
    for (int i = 0; i < 30; ++i) game.frame();
    for (const std::string& f : opponent_soak::tableInvariantFailures(game.gm())) ADD_FAILURE() << f;
    for (const std::string& f : cardsAwayFromTheirPiles(game.gm())) ADD_FAILURE() << f;
}

// At a quiet moment a switch there and back leaves every card on its pile at
// its place, drawn where the new layout puts that pile, and writes nothing
// to the store.
TEST(OrientationSwitch, ASwitchMovesThePilesNotTheCardsAndSavesNothing) {
    SoloSelfPlay game(9, 4);
    game.playUntil([&] { return game.gm().turnNo >= 3 && game.gm().playerNo == 1; });
    for (int i = 0; i < 20; ++i) game.frame();
    engine::Engine& eng = game.engine();
    const auto where = whereEachCardIs(game.gm());
    const auto stored = eng.store().all();
    const engine::Vec2 reservePortrait = game.gm().reserve1->worldPosition();
    for (Resolution size : {kDesktop, kPhoneSideways, kTall}) {
        eng.platform().setResolution(size, false);
        for (int i = 0; i < 10; ++i) game.frame();
        EXPECT_EQ(eng.orientation(), size.width > size.height ? Orientation::Landscape : Orientation::Portrait);
        EXPECT_EQ(whereEachCardIs(game.gm()), where) << size.width << " x " << size.height;
        EXPECT_TRUE(eng.store().all() == stored) << "the store changed at the switch to " << size.width;
        for (const std::string& f : cardsAwayFromTheirPiles(game.gm())) ADD_FAILURE() << f;
        if (size.width == kDesktop.width) {
            EXPECT_NE(game.gm().reserve1->worldPosition().y, reservePortrait.y);
        }
    }
    EXPECT_EQ(game.gm().reserve1->worldPosition().y, reservePortrait.y);
}

// A card in the hand of the pointer stays there while the window turns
// under it, from portrait to landscape and back, and goes home when it is
// let go over no pile.
TEST(OrientationSwitch, AHeldCardStaysInTheHandOfThePointerAndReturnsToItsPile) {
    SoloSelfPlay game(9, 4);
    for (int i = 0; i < 20; ++i) game.frame();
    engine::Engine& eng = game.engine();
    table::Card* card = table::topCard(*game.gm().reserve1);
    ASSERT_NE(card, nullptr);
    const engine::Vec2 from = eng.viewport().toWindow(card->node()->worldPosition());
    eng.input().pointerDown(0, from);
    game.frame();
    const engine::Vec2 held{from.x + 30, from.y - 40};
    eng.input().pointerMove(0, held);
    game.frame();
    ASSERT_EQ(game.gm().cardToMove, card);
    for (Resolution size : {kDesktop, kTall}) {
        eng.platform().setResolution(size, false);
        eng.input().pointerMove(0, held);
        game.frame();
        game.frame();
        EXPECT_EQ(game.gm().cardToMove, card) << size.width;
        EXPECT_EQ(card->node()->parent(), game.gm().canvas) << "the held card hangs under the canvas";
        EXPECT_EQ(card->actualParent, game.gm().reserve1);
        // Still under the finger, as the new layout maps the window.
        engine::Vec2 atFinger = eng.viewport().toCanvas(held);
        EXPECT_LT(std::fabs(card->node()->worldPosition().y - atFinger.y), 80.0f);
    }
    eng.input().pointerUp(0, held);
    for (int i = 0; i < 30; ++i) game.frame();
    EXPECT_EQ(card->actualParent, game.gm().reserve1);
    EXPECT_EQ(table::topCard(*game.gm().reserve1), card);
    for (const std::string& f : opponent_soak::tableInvariantFailures(game.gm())) ADD_FAILURE() << f;
    for (const std::string& f : cardsAwayFromTheirPiles(game.gm())) ADD_FAILURE() << f;
}

// A card already on its way when the window turns lands where its pile now
// lies, in the frame it lands, and counts as the one move it was.
TEST(OrientationSwitch, ACardInFlightLandsWhereItsPileNowIs) {
    SoloSelfPlay game(9, 4);
    for (int i = 0; i < 20; ++i) game.frame();
    engine::Engine& eng = game.engine();
    table::Card* card = table::topCard(*game.gm().reserve1);
    ASSERT_NE(card, nullptr);
    const int moves = eng.store().getInt("FewestMovesTemp", 0);
    card->MoveCard(game.gm().reserve1->worldPosition());
    game.frame();
    eng.platform().setResolution(kDesktop, false);
    while (card->flying()) game.frame();
    ASSERT_EQ(eng.orientation(), Orientation::Landscape);
    engine::Vec2 at = card->node()->worldPosition(), pile = game.gm().reserve1->worldPosition();
    EXPECT_NEAR(at.x, pile.x, 0.5f);
    EXPECT_NEAR(at.y, pile.y, 0.5f);
    EXPECT_EQ(eng.store().getInt("FewestMovesTemp", 0), moves + 1);
}
