"""What a player reads off the table, measured on drawn pixels of headless
screenshots: texts at least 4.5:1 against what lies behind them, empty-pile
outlines and control borders at least 3:1 against the felt, a control that
cannot be pressed drawn visibly dimmer than one that can, and a card marked
after a fault still showing its index at 3:1 or more."""
import os
import tempfile

from pixels import Png, background, contrast, ink_contrast
from quandel import Run, expect, main

SIZES = ("576x1024", "720x1280")
F = ["cardValue", "cardSuit", "cardRank", "playerNo", "Collide", "Interactable"]
PLAYER = [("hand1", "H1"), ("waste1", "W1"), ("reserve1", "R1"), ("hand2", "H2"), ("waste2", "W2"), ("reserve2", "R2")]

# Canvas rects (centre, size) of what is measured, from the board layout.
TEXTS = {
    "count hand1": ((-255, -404), (60, 30)),
    "count reserve1": ((10, -404), (60, 30)),
    "name hand1": ((-255, -577), (80, 24)),
    "name reserve1": ((10, -577), (100, 24)),
    "turn label": ((-150, -612), (260, 40)),
    "clock": ((262, -612), (190, 34)),
    "column pill text": ((66, -350), (70, 24)),
}
OUTLINES = {  # a band across the outline of an empty pile, felt on both sides
    "empty waste1": ((-145 - 48, -490), (14, 60)),
    "empty foundation": ((55 - 48, 83), (14, 60)),
}


def shot(run, setup, size, name):
    out = os.path.join(run.data_dir, name + ".png")
    run.script(setup + f"\nscreenshot {out}\n", args=("--window", size))
    return Png(out)


def solo_deal():
    return "set isSolo int 1\nset LoadSolo int 1\nload gameScene\nwait 3\n"


def saved_solo(seed):
    """A solo game saved after one pass, as store keys."""
    r = Run(args=("--seed", str(seed))).script(solo_deal() + "tap passPlayer1\nidle\nwait 3\nidle\nprefs\n")
    return r.prefs[-1]


def typed(value):
    return "string" if isinstance(value, str) else "float" if isinstance(value, float) else "int"


def record_lines(p, slot, piles):
    """The saved game `p` with its piles replaced, player 1 on turn."""
    out = [f"set {k} {typed(v)} {v}" for k, v in p.items()]
    out += [f"set playerNo{slot} int 1", f"set panel_quandel{slot} int 0"]
    for name, pre in PLAYER:
        out.append(f"set {name}{slot} int {len(piles[name]) + 1}")
        out += [f"set {pre}{f}{i}{slot} int {int(c[f])}" for i, c in enumerate(piles[name], 1) for f in F]
    for kind, pre in (("slotsAces", "A"), ("slotsExtra", "E")):
        for k in range(8):
            cs = piles[f"{kind}{k}"]
            out.append(f"set {kind}{k}{slot} int {len(cs)}")
            out += [f"set {pre}{f}{k}{i}{slot} int {int(c[f])}" for i, c in enumerate(cs) for f in F]
    return "\n".join(out) + "\n"


def piles_of(p, slot):
    piles = {}
    for name, pre in PLAYER:
        piles[name] = [{f: p[f"{pre}{f}{i}{slot}"] for f in F} for i in range(1, p[f"{name}{slot}"])]
    for kind, pre in (("slotsAces", "A"), ("slotsExtra", "E")):
        for k in range(8):
            piles[f"{kind}{k}"] = [{f: p[f"{pre}{f}{k}{i}{slot}"] for f in F} for i in range(p[f"{kind}{k}{slot}"])]
    return piles


def take(piles, value, suit):
    for cards in piles.values():
        for c in cards:
            if c["cardValue"] == value and c["cardSuit"] == suit:
                cards.remove(c)
                return c
    raise AssertionError(f"no card {value}/{suit} off the foundations")


def test_texts_and_outlines_stand_out_from_the_felt():
    for size in SIZES:
        with tempfile.TemporaryDirectory(prefix="quandel-legible-") as d:
            png = shot(Run(d, args=("--seed", "5")), solo_deal(), size, "deal")
            for what, (centre, box) in TEXTS.items():
                ratio, _ = ink_contrast(png.region(centre, box))
                expect(ratio >= 4.5, f"{size} {what}: text contrast {ratio:.2f} < 4.5")
            for what, (centre, box) in OUTLINES.items():
                ratio, _ = ink_contrast(png.region(centre, box))
                expect(ratio >= 3, f"{size} {what}: outline contrast {ratio:.2f} < 3")


def test_pass_looks_pressable_on_turn_and_disabled_off_turn():
    with tempfile.TemporaryDirectory(prefix="quandel-legible-") as d:
        run = Run(d, args=("--seed", "5"))
        on = shot(run, solo_deal(), "576x1024", "on")
        # The computer's turn: its pauses of 1 s leave time for the picture.
        off = shot(Run(os.path.join(d, "b"), args=("--seed", "5")),
                   solo_deal() + "tap passPlayer1\nwait 0.5\n", "576x1024", "off")
        fill = ((167, -490 + 22), (80, 8))    # the button's face, above its label
        border = ((167 - 62, -490), (8, 40))  # across its left border
        label = ((167, -490), (90, 40))
        face_on, face_off = background(on.region(*fill)), background(off.region(*fill))
        ratio, _ = ink_contrast(on.region(*border))
        expect(ratio >= 3, f"pressable Pass border {ratio:.2f} < 3")
        text_on, _ = ink_contrast(on.region(*label), face_on)
        expect(text_on >= 4.5, f"Pass label {text_on:.2f} < 4.5")
        expect(contrast(face_on, face_off) >= 1.5, f"disabled Pass barely differs: {contrast(face_on, face_off):.2f}")
        text_off, _ = ink_contrast(off.region(*label), face_off)
        expect(text_off < text_on, "the disabled Pass label is as strong as the pressable one")


def test_a_marked_card_keeps_its_index_readable():
    prefs = saved_solo(5)
    for suit, colour in ((1, "red"), (3, "black")):
        piles = piles_of(prefs, 1)
        # The reserve's top card an ace: moving the hand card elsewhere is a
        # fault, and the ace is the card marked when the panel closes.
        piles["reserve1"].append(take(piles, 0, suit))
        for k in range(8):
            for c in piles[f"slotsExtra{k}"]:
                piles[f"hand{c['playerNo']}"].insert(0, c)
            piles[f"slotsExtra{k}"] = []
        setup = record_lines(prefs, 1, piles) + "load gameScene\nwait 1\ndrag hand1 slotsExtra[1]\nwait 0.3\n" \
            "tap btn_closeQuandel\nwait 0.5\ndump\n"
        with tempfile.TemporaryDirectory(prefix="quandel-legible-") as d:
            run = Run(d)
            out = os.path.join(d, "marked.png")
            r = run.script(setup + f"screenshot {out}\nwait 3\ndump\n", args=("--window", "576x1024"))
            ace = [c for c in r.dumps[-2]["game"]["piles"]["reserve1"] if c["value"] == 0][-1]
            expect(ace["tint"] == [1, 0, 0, 1], f"{colour} ace's tint {ace['tint']}, not red")
            png = Png(out)
            index = png.region((10 - 48 + 15, -490 + 67 - 30), (22, 50))
            ratio, bg = ink_contrast(index)
            expect(contrast(bg, (252, 250, 243)) < 1.2, f"{colour} marked card's face is not ivory any more: {bg}")
            expect(ratio >= 3, f"{colour} marked card's index contrast {ratio:.2f} < 3")
            edge = png.region((10 - 48 - 3, -490), (5, 40))
            red = background(edge)
            expect(red[0] > 150 and red[1] < 90 and red[2] < 90, f"{colour} marked card has no red outline: {red}")
            ace = [c for c in r.dumps[-1]["game"]["piles"]["reserve1"] if c["value"] == 0][-1]
            expect(ace["tint"] == [1, 1, 1, 1], f"{colour} ace still marked after 3 s: {ace['tint']}")


if __name__ == "__main__":
    main([test_texts_and_outlines_stand_out_from_the_felt, test_pass_looks_pressable_on_turn_and_disabled_off_turn,
          test_a_marked_card_keeps_its_index_readable])
