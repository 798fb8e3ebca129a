"""The guided first game end to end: offered once on the first start, played
from the menu through every step by drag and tap, refusing moves that are not
the step's, and left halfway with the saved solo game and the statistics as
they were."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, expect, main  # noqa: E402

POPUP = "wait 0.2\n"
SETTLE = "idle\nframes 2\n"  # cards land, then the banner shows the next step

# Every step of the lesson by the moves a person makes, each followed by a dump.
LESSON = [
    "drag reserve1 slotLeftSA",      # the ace goes to its own foundation wherever it is dropped
    "drag extraRightB extraRightA",  # the red 7 on the black 8
    "drag reserve1 extraRightB",     # the 9 into the slot the 7 left
    "tap hand1",                     # the hand card turns up
    "drag hand1 waste1\nwait 0.15",  # onto the own waste: the turn passes, the computer plays
    "",                              # ... until it hands the turn back
    "drag extraRightD waste2",       # the Q of clubs loads the computer's J of clubs
    "tap hand1",
    "drag hand1 extraRightD",        # the fault, on purpose
    "tap btn_closeQuandel",
]

FIRST_LINES = {
    "en": "Your reserve's top card is an ace.",
    "fr": "La carte du dessus de votre réserve est un as",
}
LAST_LINES = {"en": "You have seen every rule.", "fr": "Vous avez vu toutes les règles."}
REFUSAL = {"en": "Not that move", "fr": "Pas ce coup-là"}
REASON_3 = {"en": "You can move the reserve card onto an empty slot.",
            "fr": "Vous devez déplacer la carte de réserve sur un emplacement vide."}


def obj(dump, name):
    for path, o in dump["objects"].items():
        if path == name or path.endswith("/" + name):
            return o
    raise AssertionError(f"no object {name} in the {dump['scene']} dump")


def banner(dump):
    return obj(dump, "txt_guideCount")["text"], obj(dump, "txt_guideStep")["text"]


def top(dump, pile):
    cards = dump["game"]["piles"][pile]
    return (cards[-1]["suit"], cards[-1]["value"]) if cards else None


def lesson_script(moves):
    # The computer's turn is dumped while it plays: no idle after the waste drop.
    return "".join(m + "\n" + ("frames 1\n" if "wait" in m else SETTLE) + "dump\n" for m in moves)


def open_guide_from_the_menu():
    return "frames 3\ndump\ntap @_learnToPlay\nframes 1\n" + SETTLE + "dump\n"


def test_the_lesson_is_played_to_its_end_by_drag_and_tap():
    for lang in ("en", "fr"):
        r = Run(args=["--lang", lang]).script(open_guide_from_the_menu() + lesson_script(LESSON))
        menu, start, *steps = r.dumps
        expect(obj(menu, "img_learnOffer")["visible"], f"{lang}: the first start offers the guided game")
        expect(start["scene"] == "guidedScene" and start["game"]["isSolo"], start["scene"])
        count, line = banner(start)
        expect(count == "1/10" and line.startswith(FIRST_LINES[lang]), f"{lang}: {count} {line}")
        expect(top(start, "reserve1") == (3, 0), "the lesson deals the ace of spades on the reserve")
        counts = [banner(d)[0] for d in steps]
        expect(counts == [f"{i}/10" for i in range(2, 11)] + ["\u2713"], f"{lang}: steps went {counts}")
        ace, build, fill, turned, watching, watched, loaded, _, fault, closed = steps
        expect(top(ace, "slotRightSC") == (3, 0), "the ace landed on its own foundation")
        expect(top(build, "extraRightA") == (1, 6) and top(build, "extraRightB") is None, "7 of hearts on the 8")
        expect(top(fill, "extraRightB") == (1, 8), "the 9 of hearts fills the empty slot")
        expect(watching["game"]["playerNo"] == 2 and watching["game"]["piles"]["waste1"][-1]["value"] == 12,
               "the king went onto the waste and the computer plays")
        expect(watched["game"]["playerNo"] == 1 and top(watched, "waste2") == (2, 10),
               "the computer turned its J of clubs onto its waste and handed the turn back")
        expect(top(loaded, "waste2") == (2, 11), "the Q of clubs loads the computer's waste")
        expect(obj(fault, "panel_quandel")["visible"], "the fault panel is up")
        expect(obj(fault, "panel_quandel/txt_reason")["text"] == REASON_3[lang], obj(fault, "txt_reason")["text"])
        expect(top(fault, "extraRightD") is None and top(fault, "hand1") == (3, 9), "the 10 of spades is taken back")
        expect(not obj(closed, "panel_quandel")["visible"], "the panel is closed")
        expect(banner(closed)[1].startswith(LAST_LINES[lang]), banner(closed)[1])


def test_a_move_other_than_the_steps_is_refused_with_a_word():
    r = Run().script("load guidedScene\n" + SETTLE + "dump\n"
                     "drag extraRightB extraRightA\n" + SETTLE + "dump\n"  # a legal build, but not this step's
                     "tap passPlayer1\n" + SETTLE + "dump\n"
                     "wait 3\ndump\n")
    start, refused, passed, later = r.dumps
    expect(top(refused, "extraRightB") == (1, 6) and top(refused, "extraRightA") == (2, 7), "the 7 stayed")
    expect(banner(refused)[0] == "1/10" and banner(refused)[1].startswith(REFUSAL["en"]), banner(refused))
    expect(passed["game"]["playerNo"] == 1 and passed["game"]["piles"]["waste1"] == [], "Pass waits for the lesson")
    expect(banner(later) == banner(start), "the step's line comes back after the word")


SOLO_GAME = ("frames 3\ntap @_playButton\n" + POPUP + "tap @_playSolo\nframes 1\nwait 1\nidle\n"
             "tap hand1\nidle\ndrag hand1 waste1\nwait 1\nidle\n"  # a move, so the game is saved
             "tap @_showSideMenu\n" + POPUP + "tap @_mainMenu\nframes 1\ntap btn_txt_yes\nframes 1\nwait 1\nidle\nframes 3\n")


def test_leaving_halfway_keeps_the_saved_solo_game_and_the_statistics():
    run = Run(args=["--seed", "1"])  # a deal on which the computer loads none of the person's piles
    stats = "".join(f"set {k} int {v}\n" for k, v in
                    (("PlayedGames", 7), ("WonGames", 3), ("FewestMoves", 88), ("ShortestWinTime", 95),
                     ("TimePlayed", 1234)))
    before = run.script(stats + SOLO_GAME + "prefs\n")
    saved = before.prefs[-1]
    expect(saved.get("hasSaveNew1") == 1, f"a solo game is saved first: {saved.get('hasSaveNew1')}")
    halfway = run.script("frames 3\ntap @_learnToPlay\nframes 1\n" + SETTLE +
                         lesson_script(LESSON[:5]) + "prefs\ntap btn_leaveGuide\nframes 3\nprefs\n")
    inside, after = halfway.prefs
    expect(banner(halfway.dumps[-1])[0] == "6/10", "the lesson was left in its middle, the computer playing")
    expect(inside.get("FewestMovesTemp") != saved.get("FewestMovesTemp"), "the guided game counted its own moves")
    changed = {k: (saved.get(k), after.get(k)) for k in set(saved) | set(after) if saved.get(k) != after.get(k)}
    expect(not changed, f"leaving the guided game changed the store: {changed}")
    resumed = run.script("frames 3\ntap @_playButton\n" + POPUP + "tap @_playSolo\nframes 1\nwait 1\nidle\ndump\n")
    piles = resumed.dumps[-1]["game"]["piles"]
    expect(resumed.dumps[-1]["scene"] == "gameScene" and len(piles["waste1"]) == 1 and len(piles["hand1"]) == 34,
           "the saved solo game continues where it was left")


if __name__ == "__main__":
    main([test_the_lesson_is_played_to_its_end_by_drag_and_tap, test_a_move_other_than_the_steps_is_refused_with_a_word,
          test_leaving_halfway_keeps_the_saved_solo_game_and_the_statistics])
