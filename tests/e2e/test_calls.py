"""Quandel calls and the end of a game, driven through drag and tap only.

The games start from a position written into the store as a saved game, so
that a short script reaches a call and a win:

  player 1: reserve 9 of clubs, hand 5 of diamonds (face down), empty waste
  player 2: hand of ten cards, reserve king of diamonds, waste 6 of diamonds
  foundations: clubs of player 1 up to the 8, diamonds of player 1 up to the
  4, every other foundation complete; the extra slots are empty.

Player 1 lays the hand's 5 of diamonds on player 2's waste while the reserve
card could go up: a fault that the other player calls.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import PLAYER_PILES, Run, expect, main, saved_table_lines  # noqa: E402

DIAMOND, HEARTS, CLUBS, SPADES = 0, 1, 2, 3
# Foundation index by suit and owner, as the table assigns them.
HOME = {(HEARTS, 2): 0, (HEARTS, 1): 1, (CLUBS, 2): 2, (CLUBS, 1): 3,
        (SPADES, 2): 4, (SPADES, 1): 5, (DIAMOND, 2): 6, (DIAMOND, 1): 7}

REASON_1 = {"en": "You can move the reserve card onto the foundation.",
            "fr": "Vous pouvez déplacer la carte de réserve sur la fondation."}
WINNER_1 = {"en": "Player 1 has won.", "fr": "Joueur 1 a gagné."}


def position():
    """Piles of the position above, bottom to top, as (value, suit, owner)."""
    piles = {name: [] for name in PLAYER_PILES}
    aces = [[] for _ in range(8)]
    for suit in (HEARTS, SPADES):
        for owner in (1, 2):
            aces[HOME[(suit, owner)]] = [(v, suit, owner) for v in range(13)]
    for suit in (CLUBS, DIAMOND):
        aces[HOME[(suit, 2)]] = [(v, suit, 2) for v in range(13)]
    aces[HOME[(CLUBS, 1)]] = [(v, CLUBS, 1) for v in range(8)]       # up to the 8
    aces[HOME[(DIAMOND, 1)]] = [(v, DIAMOND, 1) for v in range(4)]   # up to the 4
    piles["reserve1"] = [(8, CLUBS, 1)]
    piles["hand1"] = [(4, DIAMOND, 1)]
    piles["waste2"] = [(5, DIAMOND, 1)]
    piles["reserve2"] = [(12, DIAMOND, 1)]
    piles["hand2"] = [(v, CLUBS, 1) for v in range(9, 13)] + [(v, DIAMOND, 1) for v in range(6, 12)]
    return piles, aces, [[] for _ in range(8)]


def record(slot, solo, seconds):
    """The `set` lines of a saved game of the position in `slot`."""
    piles, aces, extra = position()
    cards = [c for p in piles.values() for c in p] + [c for p in aces + extra for c in p]
    assert len(cards) == 104 and len(set(cards)) == 104, "the position must hold each card once"
    lines = saved_table_lines(slot, piles, aces, extra, solo=solo, seconds=seconds)
    mode = int(solo)
    lines += [f"set isSolo int {mode}", f"set LoadSolo int {mode}", "set FewestMovesTempSaved int 40"]
    return "\n".join(lines) + "\n"


def objects(dump):
    return dump["objects"]


def text(dump, path):
    return objects(dump)[path]["text"]


def shown(dump, path):
    return objects(dump)[path]["active"] and objects(dump)[path]["visible"]


def top(dump, pile):
    cards = dump["game"]["piles"][pile]
    return (cards[-1]["value"], cards[-1]["suit"], cards[-1]["owner"]) if cards else None


def m_ss(seconds):
    m, s = divmod(seconds, 60)
    return f"{m:02d}:{s:02d}"


DUEL_TO_A_WIN = """load gameScene
wait 0.5
dump
drag hand1 waste2
dump
tap quandelPlayer2
idle
dump
tap btn_closeQuandel
idle
dump
wait 3.2
dump
tap passPlayer2
idle
dump
drag reserve1 slotsAces[3]
dump
drag hand1 slotsAces[7]
idle
dump
prefs
"""


def play_duel(lang):
    run = Run(args=["--lang", lang, "--seed", "5"])
    r = run.script(record(0, False, 3715) + "set TimePlayed int 100\n" + DUEL_TO_A_WIN)
    start, moved, called, closed, later, passed, up, won = r.dumps
    prefs = r.prefs[-1]

    # The restored position, player 1 on turn.
    expect(start["game"]["playerNo"] == 1 and not start["game"]["isSolo"], start["game"])
    expect(top(start, "reserve1") == (8, CLUBS, 1), start["game"]["piles"]["reserve1"])

    # The hand card lies on player 2's waste; no check until the call.
    expect(top(moved, "waste2") == (4, DIAMOND, 1), moved["game"]["piles"]["waste2"])
    expect(not shown(moved, "panel_quandel"), "a duel checks only on a call")
    expect(objects(moved)["callArea2/quandelPlayer2"]["interactable"], "the opponent may call")

    # The call finds fault 1: the card is back in the hand, the reason shown.
    expect(shown(called, "panel_quandel"), "the fault panel is up")
    expect(text(called, "panel_quandel/txt_reason") == REASON_1[lang], text(called, "panel_quandel/txt_reason"))
    expect(top(called, "hand1") == (4, DIAMOND, 1), called["game"]["piles"]["hand1"])
    expect(top(called, "waste2") == (5, DIAMOND, 1), "the move is taken back")

    # Closing: the reserve card that should have gone up is red, the turn has
    # passed and the offender's hand card lies on the offender's waste.
    expect(not shown(closed, "panel_quandel"), "the panel closes")
    expect(closed["game"]["playerNo"] == 2, closed["game"]["playerNo"])
    expect(top(closed, "waste1") == (4, DIAMOND, 1), closed["game"]["piles"]["waste1"])
    expect(closed["game"]["piles"]["reserve1"][-1]["tint"] == [1, 0, 0, 1], closed["game"]["piles"]["reserve1"])
    expect(later["game"]["piles"]["reserve1"][-1]["tint"] == [1, 1, 1, 1], "the highlight lasts 3 s")

    # Player 2 passes; player 1's hand is refilled from the waste and plays out.
    expect(passed["game"]["playerNo"] == 1, passed["game"]["playerNo"])
    expect(top(up, "slotRightSB") == (8, CLUBS, 1), up["game"]["piles"]["slotRightSB"])
    expect(up["game"]["winner"] == 0 and not shown(up, "panel_winner"), "a card is still in the hand")

    # The last card goes up: player 1 has won.
    expect(won["game"]["winner"] == 1, won["game"]["winner"])
    expect(shown(won, "panel_winner"), "the win panel is up")
    expect(text(won, "panel_winner/img_back/txt_wellDone/txt_winner") == WINNER_1[lang],
           text(won, "panel_winner/img_back/txt_wellDone/txt_winner"))
    shown_time = text(won, "panel_winner/img_back/img_time/txt_time")
    expect(re.fullmatch(r"6[12]:\d\d", shown_time), shown_time)
    m, s = shown_time.split(":")
    seconds = int(m) * 60 + int(s)
    expect(m_ss(seconds) == shown_time and 3715 <= seconds <= won["game"]["timeSpentIngame"], shown_time)

    # A duel counts only its time, and its saved game is over.
    expect(prefs.get("TimePlayed") == 100 + seconds, prefs.get("TimePlayed"))
    expect(prefs.get("hasSaveNew0") == 0, prefs.get("hasSaveNew0"))
    for key in ("PlayedGames", "WonGames", "FewestMoves", "ShortestWinTime"):
        expect(prefs.get(key, 0) == 0, f"{key} {prefs.get(key)}")
    return r


def test_a_duel_is_called_and_won_in_english():
    play_duel("en")


def test_a_duel_is_called_and_won_in_french():
    play_duel("fr")


def test_after_the_win_only_the_win_panel_takes_presses():
    r = Run(args=["--seed", "5"]).script(record(0, False, 10) + DUEL_TO_A_WIN + """tap passPlayer1
idle
dump
tap btn_replay
wait 1
dump
""")
    won, after_pass, replayed = r.dumps[-3:]
    expect(objects(won)["passPlayer1"]["interactable"], "the pass button lies under the layer, still switched on")
    expect(after_pass["game"]["turnNo"] == won["game"]["turnNo"], "the press on the pass button was taken by the layer")
    expect(replayed["game"]["winner"] == 0 and not shown(replayed, "panel_winner"), replayed["game"])
    expect(len(replayed["game"]["piles"]["hand1"]) == 35, "the finished duel is not resumed: a new deal")


def test_solo_faults_are_found_at_the_drop():
    r = Run(args=["--seed", "5"]).script(record(1, True, 0) + """load gameScene
wait 0.5
drag hand1 waste2
dump
""")
    d = r.dumps[-1]
    expect(d["game"]["isSolo"], d["game"])
    expect(shown(d, "panel_quandel"), "the fault panel is up at the drop")
    expect(text(d, "panel_quandel/txt_reason") == REASON_1["en"], text(d, "panel_quandel/txt_reason"))
    expect(top(d, "hand1") == (4, DIAMOND, 1), d["game"]["piles"]["hand1"])


if __name__ == "__main__":
    main([test_a_duel_is_called_and_won_in_english, test_a_duel_is_called_and_won_in_french,
          test_after_the_win_only_the_win_panel_takes_presses, test_solo_faults_are_found_at_the_drop])
