"""Menus and scene flow end to end: splash, menu popups, preferences, the
rating prompt, the side menu's confirmation dialog and the rules panel."""
import re
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, expect, main  # noqa: E402

STATS = ["txt_playedGames", "txt_wonGames", "txt_low", "txt_timePlayed", "txt_shortestWinTime"]
POPUP = "wait 0.2\n"  # a popup opens or closes in 0.1 s


def objects(dump):
    return dump["objects"]


def visible(dump, name):
    """Whether the object of that name (at any depth) is shown."""
    for path, o in objects(dump).items():
        if path == name or path.endswith("/" + name):
            return o["visible"]
    raise AssertionError(f"no object {name} in the {dump['scene']} dump")


def rules_page(dump):
    """The rules page as shown: its text blocks in order, joined as paragraphs."""
    blocks = {}
    for path, o in objects(dump).items():
        m = re.search(r"/Content/txt_rules(\d*)$", path)
        if m:
            blocks[int(m.group(1) or 1)] = o["text"]
    return "\n\n".join(blocks[k] for k in sorted(blocks))


def field(dump, name, key):
    for path, o in objects(dump).items():
        if path == name or path.endswith("/" + name):
            return o[key]
    raise AssertionError(f"no object {name} in the {dump['scene']} dump")


def stat_texts(dump):
    return [field(dump, n, "text") for n in STATS]


def test_first_start_goes_splash_then_menu_and_play_solo_deals_a_new_solo_game():
    r = Run(args=["--verbose"]).script("dump\nframes 2\ndump\nprefs\n"
                     "tap @_playButton\n" + POPUP + "tap @_playSolo\nframes 1\nwait 1\nidle\ndump\nprefs\n")
    splash, menu, table = r.dumps
    expect(splash["scene"] == "splashScene", splash["scene"])
    expect(menu["scene"] == "menuScene", menu["scene"])
    first, after = r.prefs
    expect(first.get("AllowSounds") == 1 and first.get("AllowNotifications") == 1, first)
    expect(field(menu, "toggle_sounds", "toggle") and field(menu, "toggle_not", "toggle"), "both toggles on")
    expect(not visible(menu, "ratePanel"), "no rating prompt with no game played")
    expect(table["scene"] == "gameScene" and table["game"]["isSolo"] is True, table.get("game", {}).get("isSolo"))
    piles = table["game"]["piles"]
    expect(len(piles["reserve1"]) == 13 and len(piles["hand1"]) == 35, {k: len(v) for k, v in piles.items()})
    expect((after["isSolo"], after["LoadSolo"], after["FewestMovesTemp"]) == (1, 1, 0), after)
    expect("Play button." in r.log and "Play solo." in r.log, r.log[-5:])


def test_toggles_write_at_once_and_keep_their_state_across_runs():
    run = Run()
    r = run.script("frames 3\ntap @_showSettings\n" + POPUP +
                   "tap toggle_sounds\nprefs\ntap toggle_not\nprefs\ntap toggle_not\nprefs\n")
    expect([(p["AllowSounds"], p["AllowNotifications"]) for p in r.prefs] == [(0, 1), (0, 0), (0, 1)],
           [(p["AllowSounds"], p["AllowNotifications"]) for p in r.prefs])
    r = run.script("frames 3\ndump\nprefs\n")
    d = r.dumps[-1]
    expect(field(d, "toggle_sounds", "toggle") is False and field(d, "toggle_not", "toggle") is True, "toggles from the store")
    expect((r.prefs[-1]["AllowSounds"], r.prefs[-1]["AllowNotifications"]) == (0, 1), r.prefs[-1])


def test_reset_leaves_the_open_statistics_until_they_are_opened_again():
    r = Run(args=["--verbose"]).script(
        "set PlayedGames int 7\nset WonGames int 3\nset FewestMoves int 12\nset TimePlayed int 3725\n"
        "set ShortestWinTime int 59\nset NeverRate int 0\nset AllowSounds int 0\nset hasSaveNew1 int 1\n"
        "frames 3\ntap @_showStats\n" + POPUP + "dump\n"
        "tap @_resetScores\ndump\nprefs\n"
        "tap @_hideStats\n" + POPUP + "tap @_showStats\n" + POPUP + "dump\n")
    before, after_reset, reopened = r.dumps
    expect(stat_texts(before) == ["7", "3", "12", "01:02:05", "00:00:59"], stat_texts(before))
    expect(stat_texts(after_reset) == stat_texts(before), stat_texts(after_reset))
    expect(stat_texts(reopened) == ["0", "0", "0", "00:00:00", "00:00:00"], stat_texts(reopened))
    p = r.prefs[-1]
    expect([p[k] for k in ("FewestMoves", "PlayedGames", "WonGames", "TimePlayed", "ShortestWinTime")] == [0] * 5, p)
    expect((p["NeverRate"], p["AllowSounds"], p["hasSaveNew1"]) == (0, 0, 1), "reset touches nothing else")
    expect("Reset scores." in r.log and "Hide stats" in r.log, r.log[-6:])


def test_rating_prompt_at_five_and_ten_not_six_never_with_never_rate():
    cases = [(0, 0, False), (5, 0, True), (6, 0, False), (10, 0, True), (5, 1, False), (10, 1, False)]
    script = "frames 3\n"
    for played, never, _ in cases:
        script += f"set PlayedGames int {played}\nset NeverRate int {never}\nload menuScene\ndump\n"
    r = Run().script(script)
    shown = [visible(d, "ratePanel") for d in r.dumps]
    expect(shown == [c[2] for c in cases], list(zip(cases, shown)))


def test_rating_prompt_returns_after_no_and_never_after_yes_or_never():
    r = Run(args=["--verbose"]).script(
        "set PlayedGames int 5\nframes 3\ndump\n"
        "tap @_rateNo\ndump\nload menuScene\ndump\n"          # no: back at the next visit
        "tap @_rateNever\nload menuScene\ndump\nprefs\n"      # never: gone for good
        "set NeverRate int 0\nload menuScene\ntap @_rateYes\nload menuScene\ndump\nprefs\n")
    first, after_no, next_visit, after_never, after_yes = r.dumps
    expect(visible(first, "ratePanel") and not visible(after_no, "ratePanel"), "no hides the prompt")
    expect(visible(next_visit, "ratePanel"), "the prompt comes back after no")
    expect(not visible(after_never, "ratePanel") and r.prefs[0]["NeverRate"] == 1, r.prefs[0])
    expect(not visible(after_yes, "ratePanel") and r.prefs[1]["NeverRate"] == 1, r.prefs[1])
    expect(any("store/apps/details?id=com.orvenne.quandel" in line for line in r.log), "yes opens the store page")


def open_table(mode="_playDuel"):
    return "frames 3\ntap @_playButton\n" + POPUP + f"tap {'@' + mode}\nframes 1\nwait 1\nidle\n"


def test_quit_question_no_then_restart_question_yes_restarts_the_game():
    r = Run().script(open_table() + "dump\n"
                     "tap @_showSideMenu\n" + POPUP + "dump\n"
                     "tap @_mainMenu\nframes 1\ndump\n"
                     "tap btn_txt_no\nframes 1\ndump\n"
                     "tap @_replayTheGame\nframes 1\ndump\n"
                     "tap btn_txt_yes\nframes 1\nwait 1\nidle\ndump\n")
    dealt, opened, quit_q, after_no, restart_q, restarted = r.dumps
    expect(opened["sideMenu"]["open"] and visible(opened, "img_block"), opened["sideMenu"])
    expect(field(quit_q, "img_areYouSure/img_back/txt_2", "text") == "You want to quit?", "quit question")
    expect(quit_q["sideMenu"]["selected"] == [1], quit_q["sideMenu"])
    expect(not visible(after_no, "img_areYouSure") and after_no["scene"] == "gameScene", "no only hides the dialog")
    expect(after_no["sideMenu"]["open"] and after_no["sideMenu"]["selected"] == [1], after_no["sideMenu"])
    expect(field(restart_q, "img_areYouSure/img_back/txt_2", "text") == "You want to restart the game?", "restart question")
    expect(restart_q["sideMenu"]["selected"] == [2], restart_q["sideMenu"])
    expect(restarted["scene"] == "gameScene", f"yes restarts, not {restarted['scene']}")
    expect(not restarted["sideMenu"]["open"] and not visible(restarted, "img_areYouSure"), "a fresh table")
    expect(restarted["game"]["piles"] != dealt["game"]["piles"], "a new deal")


def test_menu_button_opens_and_closes_the_side_menu():
    r = Run().script(open_table() + "tap btn_sideMenu\n" + POPUP + "dump\ntap btn_sideMenu\n" + POPUP + "dump\n")
    opened, closed = r.dumps
    expect(opened["sideMenu"]["open"] and opened["sideMenu"]["selected"] == [0], opened["sideMenu"])
    expect(visible(opened, "img_block"), "the table is blocked while the menu is open")
    expect(not closed["sideMenu"]["open"] and closed["sideMenu"]["x"] == 0, closed["sideMenu"])
    expect(not visible(closed, "img_block"), "the table is free again")


def test_rules_reopen_at_the_top_after_scrolling_down():
    r = Run().script(open_table() +
                     "tap @_showSideMenu\n" + POPUP + "tap @_rules\nframes 1\ndump\n"
                     "press 0 0\nmove 0 150\nmove 0 400\nrelease\ndump\n"
                     "tap btn_closeHelp\nframes 1\ndump\n"
                     "tap @_rules\nframes 1\ndump\n")
    opened, scrolled, closed, reopened = r.dumps
    expect(visible(opened, "panel_help") and opened["sideMenu"]["rulesScroll"] == 1, opened["sideMenu"])
    expect(opened["sideMenu"]["selected"] == [5], opened["sideMenu"])
    expect(scrolled["sideMenu"]["rulesScroll"] < 1, scrolled["sideMenu"])
    expect(visible(scrolled, "panel_help"), "a scroll drag is not a click")
    expect(not visible(closed, "panel_help"), "closed")
    expect(visible(reopened, "panel_help") and reopened["sideMenu"]["rulesScroll"] == 1, reopened["sideMenu"])


def test_menu_rules_button_opens_the_same_rules():
    r = Run().script("frames 3\ntap btn_rules\nframes 1\ndump\ntap btn_exitHelp\nframes 1\ndump\n")
    opened, closed = r.dumps
    expect(visible(opened, "panel_help") and len(rules_page(opened)) > 2500, "the rules page")
    expect(not visible(closed, "panel_help"), "closed")


def test_share_saves_the_frame_in_the_pictures_folder_and_names_it():
    run = Run(args=["--verbose"])
    shots = os.path.join(run.data_dir, "home", "Shots")
    os.makedirs(shots)
    os.makedirs(os.path.join(run.data_dir, "config"))
    with open(os.path.join(run.data_dir, "config", "user-dirs.dirs"), "w") as f:
        f.write('XDG_PICTURES_DIR="$HOME/Shots"\n')
    env = {"HOME": os.path.join(run.data_dir, "home"), "XDG_CONFIG_HOME": os.path.join(run.data_dir, "config")}
    old = {k: os.environ.get(k) for k in env}
    os.environ.update(env)
    try:
        r = run.script(open_table() + "tap @_showSideMenu\n" + POPUP + "tap @_share\nframes 1\ndump\n")
    finally:
        for k, v in old.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
    files = os.listdir(shots)
    expect(len(files) == 1 and files[0].startswith("Quandel-") and files[0].endswith(".png"), files)
    with open(os.path.join(shots, files[0]), "rb") as f:
        expect(f.read(8) == b"\x89PNG\r\n\x1a\n", "a PNG file")
    notice = field(r.dumps[-1], "txt_notice", "text")
    expect(visible(r.dumps[-1], "txt_shareNotice") and files[0] in notice and shots in notice, notice)
    expect(any(line == "Screenshot saved: " + os.path.join(shots, files[0]) for line in r.log), r.log[-5:])


if __name__ == "__main__":
    main([test_first_start_goes_splash_then_menu_and_play_solo_deals_a_new_solo_game,
          test_toggles_write_at_once_and_keep_their_state_across_runs,
          test_reset_leaves_the_open_statistics_until_they_are_opened_again,
          test_rating_prompt_at_five_and_ten_not_six_never_with_never_rate,
          test_rating_prompt_returns_after_no_and_never_after_yes_or_never,
          test_quit_question_no_then_restart_question_yes_restarts_the_game,
          test_menu_button_opens_and_closes_the_side_menu,
          test_rules_reopen_at_the_top_after_scrolling_down,
          test_menu_rules_button_opens_the_same_rules,
          test_share_saves_the_frame_in_the_pictures_folder_and_names_it])
