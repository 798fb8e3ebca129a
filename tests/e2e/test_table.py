"""The card table through the driver: deal, a legal and a refused move, passes, the own waste, the refill."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, expect, main  # noqa: E402

DEAL = "frames 2\nload gameScene\nwait 1.5\n"
SEED = ["--seed", "1"]  # a deal where the reserve top fits an extra slot


def game(r):
    return r.dumps[-1]["game"]


def red(card):
    return card["suit"] < 2


def dealt():
    return game(Run().script(DEAL + "dump\n", args=SEED))


def test_deal_lays_out_both_players():
    g = dealt()
    p = g["piles"]
    for n in ("1", "2"):
        expect(len(p["reserve" + n]) == 13 and all(c["up"] for c in p["reserve" + n]), "reserve" + n)
        expect(len(p["hand" + n]) == 35 and not any(c["up"] for c in p["hand" + n]), "hand" + n)
        expect(p["waste" + n] == [], "waste" + n)
    for i, name in enumerate(g["slotsExtra"]):
        expect(len(p[name]) == 1 and p[name][0]["owner"] == (1 if i % 2 else 2), name)
    expect(all(p[name] == [] for name in g["slotsAces"]), "foundations start empty")
    expect(g["playerNo"] == 1 and g["turnNo"] == 1 and g["winner"] == 0, g)
    expect(g["flying"] == [] and g["held"] is None, g)


def slot_moves(g):
    """(target slot, fits) for the reserve top against every extra slot top."""
    top = g["piles"]["reserve1"][-1]
    for name in g["slotsExtra"]:
        pile = g["piles"][name]
        if pile:
            k = pile[-1]
            yield name, red(k) != red(top) and k["value"] == top["value"] + 1


def test_legal_move_lands_and_refused_move_flies_back():
    g = dealt()
    moves = list(slot_moves(g))
    refused = next(name for name, fits in moves if not fits)
    r = Run().script(DEAL + f"drag reserve1 {refused}\ndump\nprefs\n", args=SEED)
    after = game(r)
    expect(len(after["piles"]["reserve1"]) == 13, "refused card is back on the reserve")
    # The refused target shakes: its cards are the same, not where they were drawn.
    unplaced = lambda cards: [{k: v for k, v in c.items() if k != "rect"} for c in cards]  # noqa: E731
    expect(unplaced(after["piles"][refused]) == unplaced(g["piles"][refused]), "target unchanged")
    expect(r.prefs[-1]["FewestMovesTemp"] == 1, "a refused move still counts")
    legal = [name for name, fits in moves if fits]
    expect(legal, "the seeded deal offers a legal move")
    r = Run().script(DEAL + f"drag reserve1 {legal[0]}\ndump\n", args=SEED)
    after = game(r)
    expect(len(after["piles"][legal[0]]) == 2, "legal card lands on the slot")
    expect(len(after["piles"]["reserve1"]) == 12, "reserve gave its top")


def test_pass_turns_one_card_and_hands_over():
    r = Run().script(DEAL + "tap passPlayer1\nidle\ndump\n", args=SEED)
    g = game(r)
    expect(len(g["piles"]["waste1"]) == 1 and g["piles"]["waste1"][0]["up"], "one card turned")
    expect(len(g["piles"]["hand1"]) == 34, "hand gave one")
    expect(g["playerNo"] == 2 and g["turnNo"] == 2, g)
    objects = r.dumps[-1]["objects"]
    expect(objects["skipBtnP2/passPlayer2"]["interactable"], "player 2 may pass in a duel")


def test_hand_card_on_own_waste_ends_the_turn():
    r = Run().script(DEAL + "drag hand1 waste1\ndump\n", args=SEED)
    g = game(r)
    expect(len(g["piles"]["waste1"]) == 1, "card on the waste")
    expect(g["playerNo"] == 2 and g["turnNo"] == 2, g)


def test_empty_hand_is_refilled_from_the_waste_in_order():
    # Both players pass 35 times: player 1's hand is empty, its waste full.
    passes = "".join("tap passPlayer1\nidle\ntap passPlayer2\nidle\n" for _ in range(35))
    r = Run().script(DEAL + "dump\n" + passes + "dump\n", args=SEED)
    before, after = r.dumps[0]["game"], r.dumps[-1]["game"]
    hand = after["piles"]["hand1"]
    expect(after["piles"]["waste1"] == [] and len(hand) == 35, "waste turned over into the hand")
    expect(not any(c["up"] for c in hand), "refilled cards lie face down")
    first_passed = before["piles"]["hand1"][-1]
    expect((hand[-1]["value"], hand[-1]["suit"]) == (first_passed["value"], first_passed["suit"]),
           "the waste's bottom card is the hand's new top")
    expect(after["turnNo"] == 71, after["turnNo"])


if __name__ == "__main__":
    main([test_deal_lays_out_both_players, test_legal_move_lands_and_refused_move_flies_back,
          test_pass_turns_one_card_and_hands_over, test_hand_card_on_own_waste_ends_the_turn,
          test_empty_hand_is_refilled_from_the_waste_in_order])
