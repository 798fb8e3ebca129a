"""Matches between two devices: two headless game processes through a real
Prosody on loopback, from the invitation to the end.

The longer matches continue from a position written into both devices' match
slot (the one of test_calls: the host's reserve 9 of clubs and hand 5 of
diamonds, everything else nearly played out), so that a few moves reach a
called fault and a win."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import expect, main  # noqa: E402
from matchplay import Player, Prosody, both_back, expect_same_table, lay_out, meet  # noqa: E402
from test_calls import CLUBS, DIAMOND, position  # noqa: E402


def top(game, pile):
    c = game["piles"][pile][-1] if game["piles"][pile] else None
    return c and (c["value"], c["suit"], c["owner"])


def shown(dump, path):
    o = dump["objects"][path]
    return o["active"] and o["visible"]


def settle(*players):
    for p in players:
        p.send("wait 0.5")


def wait_for(player, what, check, others=()):
    player.until(what, check, others=others)


def received(player, n):
    return lambda: player.match()["received"] >= n


def in_match(test):
    def run():
        with Prosody() as server:
            host, guest = Player(server, name="Ann"), Player(server, name="Bob <b>")
            try:
                test(server, host, guest)
            finally:
                host.cleanup()
                guest.cleanup()
    run.__name__ = test.__name__
    return run


@in_match
def test_host_and_guest_meet_on_one_deal_each_at_the_bottom(server, host, guest):
    meet(host, guest)
    h, g = expect_same_table(host, guest)
    expect(h["playerNo"] == 1 and g["playerNo"] == 2, "the host begins, on both tables")
    expect(len(h["piles"]["hand1"]) == 35 and len(h["piles"]["reserve1"]) == 13, "a whole deal, at the bottom")
    expect(len(g["piles"]["hand1"]) == 35 and len(g["piles"]["reserve1"]) == 13, "the guest's own side at its bottom")
    expect(host.match()["peerName"] == "Bob b", host.match()["peerName"])
    expect(guest.match()["peerName"] == "Ann", guest.match()["peerName"])
    # Only the player on turn moves: the guest's drag does nothing.
    guest.send("drag hand1 waste1")
    settle(host, guest)
    expect(guest.match()["sent"] == 0 and expect_same_table(host, guest), "no move from the player not on turn")
    # The host's first move reaches the guest's table.
    host.send("drag hand1 waste1")
    wait_for(guest, "the host's move", received(guest, 2), others=(host,))
    # The count may be reached before the move itself is in (a busy machine
    # delivers it later): wait for the turn to have passed on the guest's table.
    wait_for(guest, "the turn passed on the guest's table", lambda: guest.game()["playerNo"] == 1, others=(host,))
    settle(host, guest)
    h, g = expect_same_table(host, guest)
    expect(h["playerNo"] == 2 and g["playerNo"] == 1, "the hand card on the own waste passed the turn on both")
    expect(host.match()["refused"] == 0 and guest.match()["refused"] == 0, "no message refused")


def play_call_and_win(server, host, guest, between=lambda: None):
    """The host's fault, the guest's call, the panel closed, the guest's pass,
    the host's win. `between` runs after the fault is called (a fault of the
    network: the server restarted, a device killed...)."""
    meet(host, guest)
    lay_out(host, guest, position())
    h, g = expect_same_table(host, guest)
    expect(top(h, "reserve1") == (8, CLUBS, 1) and top(g, "reserve2") == (8, CLUBS, 2), "the position on both")

    # The host lays its hand card on the guest's waste while its reserve card could go up.
    base = guest.match()["received"]
    host.send("drag hand1 waste2")
    wait_for(guest, "the host's move", received(guest, base + 1), others=(host,))
    settle(host, guest)
    g = guest.dump()
    expect(top(g["game"], "waste1") == (4, DIAMOND, 2), g["game"]["piles"]["waste1"])
    expect(g["objects"]["callArea1/quandelPlayer1"]["interactable"], "the guest may call")

    guest.send("tap quandelPlayer1")
    wait_for(host, "the call", lambda: shown(host.dump(), "panel_quandel"), others=(guest,))
    wait_for(guest, "the call's answer", lambda: shown(guest.dump(), "panel_quandel"), others=(host,))
    settle(host, guest)
    h, g = expect_same_table(host, guest)
    expect(top(h, "hand1") == (4, DIAMOND, 1), "the move is taken back on the host's table")
    # Each panel speaks to its own device's player: the host missed the move, the guest called it.
    for p, reason, passes in ((host, "You can move the reserve card onto the foundation.", "The turn passes to your opponent."),
                              (guest, "Your opponent could have moved the reserve card onto the foundation.",
                               "The turn passes to you.")):
        o = p.dump()["objects"]
        said = (o["panel_quandel/txt_reason"]["text"], o["panel_quandel/txt_turnPasses"]["text"])
        expect(said == (reason, passes), said)

    between()

    # Only the called player closes the panel; then the turn passes on both.
    guest.send("tap btn_closeQuandel")
    settle(host, guest)
    expect(shown(guest.dump(), "panel_quandel"), "the caller's tap does not close the panel")
    host.send("tap btn_closeQuandel")
    wait_for(guest, "the panel closed", lambda: not shown(guest.dump(), "panel_quandel"), others=(host,))
    settle(host, guest)
    h, g = expect_same_table(host, guest)
    expect(h["playerNo"] == 2 and g["playerNo"] == 1, "the guest is on turn")

    guest.send("tap passPlayer1")
    wait_for(host, "the guest's pass", lambda: host.game()["playerNo"] == 1, others=(guest,))
    settle(host, guest)
    host.send("drag reserve1 slotsAces[3]")
    host.send("drag hand1 slotsAces[7]")
    wait_for(guest, "the host's win", lambda: guest.game()["winner"] != 0, others=(host,))
    settle(host, guest)
    h, g = expect_same_table(host, guest)
    expect(h["winner"] == 1 and g["winner"] == 2, (h["winner"], g["winner"]))
    expect(shown(host.dump(), "panel_winner") and shown(guest.dump(), "panel_winner"), "the win panel on both")
    for p in (host, guest):
        expect(p.match()["refused"] == 0, p.log()[-2000:])
        expect("Match stopped" not in p.log(), p.log()[-2000:])
    return h, g


@in_match
def test_a_match_through_a_called_fault_to_a_win(server, host, guest):
    play_call_and_win(server, host, guest)
    # The local games' saves and counters are untouched by the match.
    for p in (host, guest):
        p.send("prefs")
        prefs = p._line("MatchActive")
        for key in ("hasSaveNew0", "hasSaveNew1", "PlayedGames", "WonGames", "TimePlayed", "FewestMovesTempSaved"):
            expect(prefs.get(key, 0) == 0, f"{key} {prefs.get(key)}")
        expect(prefs["MatchActive"] == 0, "a won match is not resumed")

    # The win panel on each side, and its way out: a new match with a friend,
    # or the menu; either lets the finished match go, so a new one can start.
    back = "panel_winner/img_back/"
    for p, title, line in ((host, "", "You have won!"), (guest, "Match over", "Your opponent has won.")):
        o = p.dump()["objects"]
        said = (o[back + "txt_winTitle"]["text"], o[back + "txt_wellDone/txt_winner"]["text"])
        expect(said == (title, line), said)
        expect(shown(p.dump(), back + "btn_newMatch") and not o[back + "btn_replay"]["active"], "new match, no replay")
    guest.send("tap @_newMatch")
    host.send("tap @_goToMenuWithoutPopUp")
    settle(host, guest)
    g = guest.dump()
    expect(g["scene"] == "menuScene" and shown(g, "panel_friend"), "the guest is on the friend panel")
    expect(host.dump()["scene"] == "menuScene", "the host is at the menu")
    for p in (host, guest):
        expect(p.match()["phase"] == "idle", p.match())
    code = guest.invite()
    expect(code and code != host.match()["code"], "the guest hosts a new match")


@in_match
def test_the_server_restarted_mid_match(server, host, guest):
    def restart():
        server.restart()
        both_back(host, guest)
    play_call_and_win(server, host, guest, restart)
    expect("reconnecting" in host.log() or "link to the server is gone" in host.log(), "the host saw the drop")


@in_match
def test_a_device_killed_and_restarted_mid_match(server, host, guest):
    def kill_guest_while_the_host_moves():
        guest.kill()
        # The host closes the panel while the guest is away: the guest gets it on its return.
        host.until("the guest gone", lambda: not host.match()["peer"])
        expect(host.dump()["objects"]["matchBanner/txt_matchStatus"]["text"] == "Waiting for your opponent…",
               host.dump()["objects"]["matchBanner/txt_matchStatus"])
        guest.start()
        guest.resume()
        both_back(host, guest)
        expect_same_table(host, guest)
    play_call_and_win(server, host, guest, kill_guest_while_the_host_moves)


if __name__ == "__main__":
    main([test_host_and_guest_meet_on_one_deal_each_at_the_bottom, test_a_match_through_a_called_fault_to_a_win,
          test_the_server_restarted_mid_match, test_a_device_killed_and_restarted_mid_match])
