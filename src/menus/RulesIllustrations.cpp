/*
 * Describes the pictures of the rules as data: cards, empty piles, arrows, labels and panels
 * placed on a felt of a given size. Nothing is drawn here; rulesIllustration() picks a builder by
 * its id and returns the finished sketch. Each builder starts with sketch() and fills its lists
 * through the small helpers, taking both languages' texts through Words. Positions count from the
 * middle of the picture, with y growing upwards.
 */
#include "menus/RulesIllustrations.h"

#include <functional>
#include <map>

#include "table/FaultReasons.h"
#include "table/FeedbackTexts.h"

namespace menus {

namespace {

using engine::Align;
using engine::Color;
using table::CardSketch;
using table::SketchCard;
using Light = SketchCard::Light;

constexpr int kDiamonds = 0, kHearts = 1, kClubs = 2, kSpades = 3;
// Values count from 0, so a card's value is one less than its rank: 6 is a seven, 12 a king. Keep
// this in mind when comparing the numbers with the labels.
constexpr int kAce = 0;
constexpr int kYou = 1, kOpponent = 2;

constexpr Color kOnFelt = Color::rgb(244, 233, 200);
constexpr Color kOnFeltBright = Color::rgb(255, 255, 255);

// Labels on the felt are light; the language picks their text.
struct Words {
    // Set once per sketch, so that one call such as w("Hand", "Main") gives the text in the chosen
    // language.
    bool french;
    std::string operator()(const char* english, const char* frenchText) const { return french ? frenchText : english; }
};

// Bold also selects the brighter colour, so headings and names of places stand out from the plain
// captions.
table::SketchLabel label(std::string text, engine::Vec2 at, engine::Vec2 size, float fontSize = 18, bool bold = false,
                         Align align = Align::Center) {
    return {std::move(text), at, size, fontSize, bold, align, bold ? kOnFeltBright : kOnFelt};
}

// Makes a face-up card; the light marks the one the picture is about.
SketchCard card(int suit, int value, int owner, engine::Vec2 at, Light light = Light::None) {
    return {suit, value, owner, at, false, light};
}

CardSketch sketch(std::string name, engine::Vec2 size, float cardWidth) {
    CardSketch s;
    s.name = std::move(name);
    s.size = size;
    s.cardWidth = cardWidth;
    return s;
}

// Suit and value are mere fillers, as the card lies face down.
SketchCard back(int owner, engine::Vec2 at) { return {0, 0, owner, at, true, Light::None}; }

// Both players' piles, the foundations in the middle and the extra slots at
// the sides, as the table lays them out.
CardSketch tableParts(Words w) {
    CardSketch s = sketch("img_rulesPicture_tableParts", {540, 680}, 48);
    // The rows mirror each other about the middle. In a height of 680 the edges are at 340 and
    // -340, which leaves room for the captions beyond the cards.
    const float top = 232, bottom = -232;
    // The opponent's row, mirrored as on the table.
    s.cards.push_back(card(kClubs, 12, kOpponent, {-20, top}));
    // An entry in `piles` is an empty place, here the opponent's waste.
    s.piles.push_back({{90, top}});
    s.cards.push_back(back(kOpponent, {190, top}));
    s.labels.push_back(label(w("Reserve", "Réserve"), {-20, top + 56}, {110, 26}, 17));
    s.labels.push_back(label(w("Waste", "Défausse"), {90, top + 56}, {110, 26}, 17));
    s.labels.push_back(label(w("Hand", "Main"), {190, top + 56}, {100, 26}, 17));
    s.labels.push_back(label(w("Opponent", "Adversaire"), {-175, top}, {170, 30}, 21, true));
    // Foundations (two columns of four) between the extra slots.
    const float rows[] = {111, 37, -37, -111};
    for (float y : rows) {
        for (float x : {-32.f, 32.f}) {
            // Just the top left foundation holds a card, an ace, the card a foundation begins
            // with; the other seven stay empty.
            if (y == rows[0] && x < 0) s.cards.push_back(card(kHearts, kAce, kYou, {x, y}));
            else s.piles.push_back({{x, y}});
        }
    }
    // Left and right alternate, row by row. Four cards belong to each player: with the 35 of the
    // hand and the 13 of the reserve named below, that makes 52, a full pack.
    const SketchCard extras[] = {card(kDiamonds, 10, kYou, {-120, rows[0]}), card(kSpades, 5, kOpponent, {120, rows[0]}),
                                 card(kClubs, 2, kOpponent, {-120, rows[1]}), card(kHearts, 8, kYou, {120, rows[1]}),
                                 card(kSpades, 11, kYou, {-120, rows[2]}),    card(kDiamonds, 3, kOpponent, {120, rows[2]}),
                                 card(kHearts, 6, kOpponent, {-120, rows[3]}), card(kClubs, 7, kYou, {120, rows[3]})};
    for (const SketchCard& c : extras) s.cards.push_back(c);
    s.labels.push_back(label(w("Extra slots", "Colonnes"), {-215, 0}, {96, 60}, 18, true));
    s.labels.push_back(label(w("Extra slots", "Colonnes"), {215, 0}, {96, 60}, 18, true));
    s.labels.push_back(label(w("Foundations", "Tas du milieu"), {0, 166}, {220, 26}, 18, true));
    // Your row.
    s.cards.push_back(back(kYou, {-180, bottom}));
    s.cards.push_back(card(kHearts, 3, kYou, {-60, bottom}));
    s.cards.push_back(card(kSpades, 8, kYou, {60, bottom}));
    s.labels.push_back(label(w("Hand\n35, face down", "Main (talon)\n35 cachées"), {-180, bottom - 72}, {124, 50}, 16));
    s.labels.push_back(label(w("Waste", "Défausse\n(pot)"), {-60, bottom - 72}, {110, 50}, 16));
    s.labels.push_back(
        label(w("Reserve\n13, face up", "Réserve (quandel)\n13 visibles"), {60, bottom - 72}, {140, 60}, 16));
    s.labels.push_back(label(w("You", "Vous"), {190, bottom}, {120, 30}, 21, true));
    return s;
}

// A red seven goes down on a black eight; an empty slot takes any card.
CardSketch buildOnSlot(Words w) {
    CardSketch s = sketch("img_rulesPicture_buildOnSlot", {540, 260}, 56);
    // The cards sit above the middle to leave room for the two-line captions centred at y - 80,
    // which is -40.
    const float y = 40;
    // Value 6 is the seven and value 7, on the next line, the eight.
    s.cards.push_back(card(kHearts, 6, kYou, {-205, y}, Light::Play));
    s.cards.push_back(card(kSpades, 7, kOpponent, {-75, y}));
    // Arrows stop 5 units short of the cards: the left card ends at -205 + 28 = -177 and the arrow
    // starts at -172; the right one begins at -103 and the arrow ends at -108. Moving a card means
    // moving its arrow.
    s.arrows.push_back({{-172, y}, {-108, y}});
    s.labels.push_back(label(w("A red 7 on a black 8", "Un 7 rouge sur un 8 noir"), {-140, y - 80}, {250, 50}, 18));
    s.cards.push_back(card(kClubs, 11, kYou, {75, y}, Light::Play));
    s.piles.push_back({{205, y}});
    s.arrows.push_back({{108, y}, {172, y}});
    s.labels.push_back(label(w("An empty slot takes any card", "Une colonne vide prend toute carte"),
                             {140, y - 80}, {250, 50}, 18));
    return s;
}

// A card of the same suit, one higher or one lower, loads the opponent's waste.
CardSketch loadOpponent(Words w) {
    CardSketch s = sketch("img_rulesPicture_loadOpponent", {540, 300}, 56);
    const float y = 10;
    s.labels.push_back(label(w("Opponent's waste", "Défausse de l'adversaire"), {130, y + 70}, {260, 28}, 18, true));
    // Value 5 is the 6♣; your cards below, with values 6 and 4, are the 7♣ and 5♣ of the caption.
    s.cards.push_back(card(kClubs, 5, kOpponent, {130, y}));
    s.cards.push_back(card(kClubs, 6, kYou, {-150, y + 45}, Light::Play));
    s.cards.push_back(card(kClubs, 4, kYou, {-150, y - 45}, Light::Play));
    // The two arrows run from the cards above and below the middle towards the same waste card,
    // ending 16 units apart so that their heads do not meet.
    s.arrows.push_back({{-115, y + 40}, {95, y + 8}});
    s.arrows.push_back({{-115, y - 40}, {95, y - 8}});
    s.labels.push_back(label(w("Your 7♣ or 5♣ goes on its 6♣: same suit, one higher or one lower",
                               "Votre 7♣ ou 5♣ va sur son 6♣ : même couleur, une valeur au-dessus ou au-dessous"),
                             {0, y - 112}, {500, 50}, 18));
    return s;
}

// The three moves that come first, each with the pile it goes to.
CardSketch obligations(Words w) {
    CardSketch s = sketch("img_rulesPicture_obligations", {540, 630}, 54);
    // One obligation: the card to move, the place it goes to and their captions. The positions in
    // the cards are left at 0, as the loop sets them.
    struct Row {
        std::string title;
        SketchCard from;
        std::string fromName;
        std::optional<SketchCard> onto;  // nothing: an empty slot
        std::string ontoName;
        bool handWaits;
    };
    // In the first row a 5♦ goes on a 4♦, in the third a 3♠ on a 2♠: a foundation rises by one
    // within its suit. The second row has no target card, because its slot is empty.
    const Row rows[] = {
        {w("1. A reserve or extra-slot card that fits a foundation",
           "1. La carte de la réserve ou d'une colonne qui va au milieu"),
         card(kDiamonds, 4, kYou, {0, 0}, Light::Play), w("Reserve", "Réserve"), card(kDiamonds, 3, kYou, {0, 0}),
         w("Foundation", "Tas du milieu"), false},
        {w("2. A reserve card that fits an empty slot, before any hand card",
           "2. La carte de la réserve qui va dans une colonne vide, avant toute carte de la main"),
         card(kSpades, 8, kYou, {0, 0}, Light::Play), w("Reserve", "Réserve"), std::nullopt, w("Empty slot", "Colonne vide"),
         true},
        {w("3. A hand or waste card that fits a foundation", "3. La carte de la main ou de la défausse qui va au milieu"),
         card(kSpades, 2, kYou, {0, 0}, Light::Play), w("Hand", "Main"), card(kSpades, 1, kOpponent, {0, 0}),
         w("Foundation", "Tas du milieu"), false},
    };
    // With the step of 205 the rows start at 210, 5 and -200, which fits three of them into the
    // height of 630. A fourth would need a taller picture.
    float y = 210;
    for (const Row& r : rows) {
        s.labels.push_back(label(r.title, {0, y + 66}, {520, 50}, 18, true));
        const float cy = y - 10;
        // Copied because the rows are const; the copy receives its place in this row.
        SketchCard from = r.from;
        from.at = {-40, cy};
        s.cards.push_back(from);
        s.labels.push_back(label(r.fromName, {-40, cy - 54}, {140, 24}, 16));
        if (r.onto) {
            SketchCard onto = *r.onto;
            onto.at = {140, cy};
            s.cards.push_back(onto);
        } else {
            s.piles.push_back({{140, cy}});
        }
        s.labels.push_back(label(r.ontoName, {140, cy - 54}, {150, 24}, 16));
        // Runs from 7 units right of the moving card's edge to 7 units left of the target: -40 +
        // 27 + 7 = -6 and 140 - 27 - 7 = 106.
        s.arrows.push_back({{-6, cy}, {106, cy}});
        s.labels.push_back(label(w("first", "d'abord"), {50, cy + 22}, {100, 24}, 16, true));
        // Set for the second row alone, where a hand card is shown beside the move to make clear
        // that it has to wait.
        if (r.handWaits) {
            s.cards.push_back(card(kHearts, 9, kYou, {-190, cy}));
            s.labels.push_back(label(w("Hand: waits", "Main : attend"), {-190, cy - 54}, {140, 24}, 16));
        }
        y -= 205;
    }
    return s;
}

// The missed card lights up red, the move is taken back and the panel says why.
CardSketch faultCalled(Words w) {
    CardSketch s = sketch("img_rulesPicture_faultCalled", {540, 420}, 54);
    const float y = 110;
    // The 5♦ would have fitted on the 4♦ beside it; that is the move that was missed.
    s.cards.push_back(card(kDiamonds, 4, kYou, {-200, y}, Light::Missed));
    s.cards.push_back(card(kDiamonds, 3, kYou, {-90, y}));
    s.labels.push_back(label(w("Missed", "Manquée"), {-200, y - 54}, {120, 24}, 16, true));
    s.labels.push_back(label(w("Foundation", "Tas du milieu"), {-90, y - 54}, {120, 24}, 16));
    s.cards.push_back(back(kYou, {60, y}));
    s.cards.push_back(card(kSpades, 11, kYou, {200, y}));
    // Points left, from the played card back to the hand, as the move is undone.
    s.arrows.push_back({{168, y}, {94, y}, true});
    s.labels.push_back(label(w("Hand", "Main"), {60, y - 54}, {110, 24}, 16));
    s.labels.push_back(label(w("Taken back", "Reprise"), {200, y - 54}, {130, 24}, 16, true));
    s.labels.push_back(label(w("The hand card was played first", "Carte de la main jouée trop tôt"),
                             {130, y + 66}, {280, 24}, 16));
    // The panel is 190 high around y -95, so it covers -190 to 0. The four labels below are placed
    // relative to `py` and move with it.
    const float py = -95;
    s.panels.push_back({{0, py}, {500, 190}});
    const bool french = w.french;
    // The wording comes from the table's own functions, so the picture shows the same sentences as
    // the panel in a game.
    s.labels.push_back(label(table::faultPanelFirstText(french), {0, py + 62}, {470, 30}, 20, true));
    s.labels.push_back(label(table::faultReasonText(table::kFirstFaultReason, french), {0, py + 14}, {470, 56}, 18));
    s.labels.push_back(label(table::turnPassesText(true, kYou, french), {0, py - 36}, {470, 30}, 17));
    s.labels.push_back(label(w("In a duel the opponent calls it with their Quandel! button.",
                               "À deux, l'adversaire la signale avec son bouton Quandel!"),
                             {0, py - 72}, {470, 30}, 15));
    return s;
}

}  // namespace

std::optional<table::CardSketch> rulesIllustration(const std::string& id, bool french) {
    // Built at the first call and kept. The language is passed on each call, so one map serves
    // both. A new picture needs a builder and an entry here; the ids match the sketch names
    // without "img_rulesPicture_".
    static const std::map<std::string, std::function<CardSketch(Words)>> pictures = {
        {"tableParts", tableParts},   {"buildOnSlot", buildOnSlot}, {"loadOpponent", loadOpponent},
        {"obligations", obligations}, {"faultCalled", faultCalled},
    };
    auto it = pictures.find(id);
    // An unknown id gives an empty result, which the caller has to handle.
    if (it == pictures.end()) return std::nullopt;
    return it->second(Words{french});
}

}  // namespace menus
