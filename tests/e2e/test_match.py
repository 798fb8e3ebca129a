"""Matches between two devices: two headless game processes through a real
Prosody on loopback, from the invitation to the end."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import expect, main  # noqa: E402
from matchplay import Player, Prosody, expect_same_table, meet  # noqa: E402


def test_host_and_guest_meet_on_one_deal_each_at_the_bottom():
    with Prosody() as server:
        host, guest = Player(server, name="Ann"), Player(server, name="Bob <b>")
        try:
            meet(host, guest)
            h, g = expect_same_table(host, guest)
            expect(h["playerNo"] == 1 and g["playerNo"] == 2, "the host begins, on both tables")
            expect(len(h["piles"]["hand1"]) == 35 and len(h["piles"]["reserve1"]) == 13, "a whole deal")
            expect(host.match()["peerName"] == "Bob b", host.match()["peerName"])
            expect(guest.match()["peerName"] == "Ann", guest.match()["peerName"])
        finally:
            host.cleanup()
            guest.cleanup()


if __name__ == "__main__":
    main([test_host_and_guest_meet_on_one_deal_each_at_the_bottom])
