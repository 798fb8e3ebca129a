# Writes the card table's landscape variant from its portrait layout:
#   python3 tools/make_game_landscape.py > assets/screens/landscape/game.json
# Every object of assets/screens/game.json gets an entry: its landscape place
# from the table below, or {} where it keeps the portrait one (its place in
# a parent that moved, or a size that suits both).
#
# The landscape table (1280 x 720): player 1 along the bottom edge, player 2
# along the top, each row in the middle column: hand, waste, reserve, pass,
# call, hint. Between them the eight foundations in two rows, player 2's aces
# (slotLeftS*) above player 1's (slotRightS*). The extra slots stand in a
# column at each side and fan outwards to the window's edge; the menu button
# has the top left corner, the turn and the clock the bottom corners.
import json, os, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
portrait = json.load(open(os.path.join(ROOT, "assets", "screens", "game.json"), encoding="utf-8"))

FULL = [1280, 720]
P1, P2 = -283, 283                      # player rows
FOUND_ROWS = {"slotLeftS": 75, "slotRightS": -75}   # player 2's aces above player 1's
FOUND_COLS = {"A": -165, "B": -55, "C": 55, "D": 165}
EXTRA_ROWS = {"A": 195, "B": 46, "C": -102, "D": -251}
EXTRA_FIRST = 410                       # |x| of an extra slot's first card
LEFT_FIRST, RIGHT_FIRST = 50, -40       # the first card's place in its slot (ArrangeCards)
PILE_X = {"hand": -290, "waste": -180, "reserve": -62}
PASS_X, CALL_X, HINT_X = 58, 172, 286
PASS_W, CALL_W, HINT_W = 110, 104, 104
CONTROL_H = 84                          # the buttons: a thumb's size on a phone held sideways
NAME_DY = 118                           # a pile's name, beyond its count label towards the middle


def foundation(n):
    for prefix, y in FOUND_ROWS.items():
        if n.startswith(prefix):
            return [FOUND_COLS[n[-1]], y]


def extra_first_card(n):
    left = n.startswith("extraLeft")
    return [-EXTRA_FIRST if left else EXTRA_FIRST, EXTRA_ROWS[n[-1]]]


def extra_origin(n):
    x, y = extra_first_card(n)
    return [x - LEFT_FIRST if n.startswith("extraLeft") else x - RIGHT_FIRST, y]


def pile(n):
    x = PILE_X[n[:-1]]
    return [x, P1] if n.endswith("1") else [-x, P2]


def control(x, y, w):
    return {"pos": [x, y], "size": [w, CONTROL_H]}


def inner(w):
    return {"size": [w, CONTROL_H]}


def label(w):
    return {"size": [w - 8, CONTROL_H - 8]}


places = {
    "img_background": {"size": FULL},
    "img_felt": {"size": [1260, 700]},
    "turnArea2": {"pos": [0, P2], "size": [690, 150]},
    "turnArea2/yourTurn2": {"size": [690, 150]},
    "turnArea2/yourTurn2/img_turnBar2": {"size": [690, 8]},
    "turnArea1": {"pos": [0, P1], "size": [690, 150]},
    "turnArea1/yourTurn1": {"size": [690, 150]},
    "turnArea1/yourTurn1/img_turnBar1": {"size": [690, 8]},
    "img_marks": {"size": FULL},
    "tableFeedback": {"size": FULL},
    "legend": {"size": FULL},
    "passPlayer1": control(PASS_X, P1, PASS_W),
    "passPlayer1/txt_passPlayer1": label(PASS_W),
    "callArea1": control(CALL_X, P1, CALL_W),
    "callArea1/quandelPlayer1": inner(CALL_W),
    "callArea1/quandelPlayer1/txt_quandelPlayer1": label(CALL_W),
    "hintPlayer1": control(HINT_X, P1, HINT_W),
    "hintPlayer1/txt_hintPlayer1": label(HINT_W),
    "skipBtnP2": control(-PASS_X, P2, PASS_W),
    "skipBtnP2/passPlayer2": inner(PASS_W),
    "skipBtnP2/passPlayer2/txt_passPlayer2": label(PASS_W),
    "callArea2": control(-CALL_X, P2, CALL_W),
    "callArea2/quandelPlayer2": inner(CALL_W),
    "callArea2/quandelPlayer2/txt_quandelPlayer2": label(CALL_W),
    "hintArea2": control(-HINT_X, P2, HINT_W),
    "hintArea2/hintPlayer2": inner(HINT_W),
    "hintArea2/hintPlayer2/txt_hintPlayer2": label(HINT_W),
    "noQuandel1": {"pos": [0, -190]},
    "noQuandel2": {"pos": [0, 190]},
    "refusalNotice1": {"pos": [0, -190]},
    "refusalNotice2": {"pos": [0, 190]},
    "hintNotice1": {"pos": [0, -190]},
    "hintNotice2": {"pos": [0, 190]},
    "deckPlayer1": {"pos": pile("hand1")},
    "deckPlayer2": {"pos": pile("hand2")},
    "legend/txt_turn1": {"pos": [-455, -338], "size": [360, 40], "fontSize": 28},
    "legend/txt_turn2": {"pos": [455, 338], "size": [360, 40], "fontSize": 28},
    "legend/txt_clock": {"pos": [470, -338], "size": [330, 40]},
    "legend/txt_computerLevel": {"pos": [-445, 338], "size": [200, 40], "fontSize": 18},
    "panel_quandel": {"size": FULL},
    "img_winBlock": {"size": FULL},
    "panel_winner": {"size": FULL},
    "panel_winner/img_celebration": {"size": FULL},
}
for row in ["A", "B", "C", "D"]:
    for side in ["slotLeftS", "slotRightS"]:
        n = side + row
        places[n] = {"pos": foundation(n)}
        places["img_marks/img_mark_" + n] = {"pos": foundation(n)}
    for side in ["extraLeft", "extraRight"]:
        n = side + row
        places[n] = {"pos": extra_origin(n)}
        places["img_marks/img_mark_" + n] = {"pos": extra_first_card(n)}
for n in ["hand1", "waste1", "reserve1", "hand2", "waste2", "reserve2"]:
    x, y = pile(n)
    places[n] = {"pos": [x, y]}
    places["img_marks/img_mark_" + n] = {"pos": [x, y]}
    places["legend/txt_name_" + n] = {"pos": [x, y + NAME_DY if n.endswith("1") else y - NAME_DY]}
for n in ["hand1", "hand2"]:
    places["img_depth_" + n] = {"pos": pile(n)}
# Each foundation row names its owner at both of its ends.
for column, row in [("column2", FOUND_ROWS["slotLeftS"]), ("column1", FOUND_ROWS["slotRightS"])]:
    places["legend/img_" + column + "_top"] = {"pos": [-279, row]}
    places["legend/img_" + column + "_bottom"] = {"pos": [279, row]}


def paths(o, parent, out):
    p = (parent + "/" if parent else "") + o.get("name", "")
    out.append(p)
    for c in o.get("children", []):
        paths(c, p, out)


every = []
for o in portrait["objects"]:
    paths(o, "", every)
unknown = sorted(set(places) - set(every))
if unknown:
    sys.exit("landscape places for objects game.json does not have: " + ", ".join(unknown))
print(json.dumps({"objects": {p: places.get(p, {}) for p in every}}, indent=1, ensure_ascii=False))
