"""French and English end to end: the labels of every screen, the rules
page and the composed dialog question by --lang and by the system locale,
and the display settings with the window size they leave."""
import os
import struct
import sys
import tempfile
from contextlib import contextmanager

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, expect, main  # noqa: E402

POPUP = "wait 0.2\n"  # a popup opens or closes in 0.1 s
LOCALE_VARS = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")

# A label of each screen and panel, with its English and French text.
SCREENS = """\
frames 3
tap @_showSettings
""" + POPUP + """dump
tap @_hideSettings
""" + POPUP + """tap @_showStats
""" + POPUP + """dump
tap @_hideStats
""" + POPUP + """tap @_showHideHelp
frames 2
dump
set isSolo int 0
set LoadSolo int 0
load gameScene
wait 1
idle
tap @_showSideMenu
""" + POPUP + """tap @_mainMenu
frames 2
dump
"""
LABELS = {
    # dump index: {label: (English, French)}
    0: {"txt_btn_play": ("Play", "Jouer"), "txt_btn_rules": ("Rules", "Règles"),
        "txt_settingsTitle": ("Settings", "Options"), "txt_labelSounds": ("Sounds", "Sons"),
        "txt_otherApps": ("ORVENNE'S OTHER APPS", "LES APPS ORVENNE")},
    1: {"txt_statisticsTitle": ("Statistics", "Statistiques"), "txt_labelWonGames": ("Games won", "Parties gagnées")},
    2: {"txt_helpTitle": ("Rules of Quandel", "Règles")},
    3: {"txt_passPlayer1": ("Pass", "Passer"), "txt_item3": ("Rules", "Règles"), "txt_no": ("No, go back", "Non, retour"),
        "txt_2": ("You want to quit?", "Etes-vous sûre de vouloir quitter?")},
}
RULES_START = {"en": "Starting a game of Quandel:\n\n", "fr": "Commencer une partie de quandel :\n\n"}


def text_of(dump, name):
    for path, o in dump["objects"].items():
        if path == name or path.endswith("/" + name):
            return o.get("text")
    raise AssertionError(f"no object {name} in the {dump['scene']} dump")


def expect_language(r, language):
    column = 0 if language == "en" else 1
    expect(len(r.dumps) == 4, f"{len(r.dumps)} dumps")
    for index, labels in LABELS.items():
        for name, texts in labels.items():
            got = text_of(r.dumps[index], name)
            expect(got == texts[column], f"{language}: {name} shows {got!r}, not {texts[column]!r}")
    rules = text_of(r.dumps[2], "txt_rules")
    expect(rules.startswith(RULES_START[language]), f"{language}: rules begin {rules[:40]!r}")


@contextmanager
def locale(**values):
    """The process environment with only the given locale variables set."""
    saved = {k: os.environ.get(k) for k in LOCALE_VARS}
    for k in LOCALE_VARS:
        os.environ.pop(k, None)
    os.environ.update(values)
    try:
        yield
    finally:
        for k, v in saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v


def test_lang_flag_chooses_the_language_of_every_screen():
    for language in ("en", "fr"):
        # The flag wins over a system locale of the other language.
        with locale(LANG="en_US.UTF-8" if language == "fr" else "fr_FR.UTF-8"):
            expect_language(Run(args=["--lang", language]).script(SCREENS), language)


def test_system_locale_chooses_french_whatever_the_region_and_english_otherwise():
    cases = [({"LANG": "fr_CA.UTF-8"}, "fr"), ({"LANG": "fr_BE.UTF-8"}, "fr"),
             ({"LANGUAGE": "fr_CH:en"}, "fr"), ({"LC_ALL": "fr_FR.UTF-8"}, "fr"), ({"LANG": "de_DE.UTF-8"}, "en"),
             ({"LANG": "C"}, "en"), ({}, "en")]
    for env, language in cases:
        with locale(**env):
            r = Run().script("frames 3\ndump\n")
        got = text_of(r.dumps[0], "txt_btn_play")
        expect(got == ("Jouer" if language == "fr" else "Play"), f"{env}: {got!r}")


def png_size(file):
    with open(file, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


@contextmanager
def display(size):
    """The size of the display the headless front end pretends to have."""
    os.environ["QUANDEL_DISPLAY"] = size
    try:
        yield
    finally:
        del os.environ["QUANDEL_DISPLAY"]


def test_display_settings_codes_and_window_sizes():
    """Each step: the handler, then the stored code and the drawn frame's size,
    on a display where every window size fits."""
    steps = [
        ("_changeFullScreen", 11, (1920, 1440)),
        ("_changeFullScreen", 10, (576, 1024)),
        ("_resolution3", 30, (720, 1280)),
        ("_changeFullScreen", 31, (1920, 1440)),
        ("_resolution2", 20, (648, 1152)),     # chosen in full screen: a window, the switch still believes full
        ("_changeFullScreen", 20, (648, 1152)),  # so it leaves, re-applying the same size
        ("_changeFullScreen", 21, (1920, 1440)),
        ("_changeFullScreen", 20, (648, 1152)),
        ("_resolution1", 10, (576, 1024)),
    ]
    with tempfile.TemporaryDirectory(prefix="quandel-display-") as shots, display("1920x1440"):
        script = "frames 3\ntap @_showSettings\n" + POPUP + "prefs\n"
        for i, (handler, _, _) in enumerate(steps):
            script += f"tap @{handler}\nframes 1\nprefs\nscreenshot {shots}/{i}.png\n"
        r = Run().script(script)
        expect("Resolution" not in r.prefs[0], r.prefs[0])
        for i, (handler, code, size) in enumerate(steps):
            got = r.prefs[i + 1].get("Resolution")
            expect(got == code, f"step {i} {handler}: Resolution {got}, not {code}")
            expect(png_size(f"{shots}/{i}.png") == size, f"step {i} {handler}: frame {png_size(f'{shots}/{i}.png')}")


def test_each_new_menu_believes_it_is_windowed_and_a_small_display_keeps_the_shape():
    with tempfile.TemporaryDirectory(prefix="quandel-display-") as shots, display("900x700"):
        r = Run().script("frames 3\ntap @_showSettings\n" + POPUP +
                         "tap @_changeFullScreen\nframes 1\n"
                         "load menuScene\nframes 3\ntap @_showSettings\n" + POPUP +
                         "tap @_changeFullScreen\nframes 1\nprefs\n"  # enters again: still 11
                         "tap @_resolution3\nframes 1\nprefs\n"
                         f"screenshot {shots}/small.png\n")
        expect(r.prefs[0].get("Resolution") == 11, r.prefs[0])
        expect(r.prefs[1].get("Resolution") == 30, r.prefs[1])
        w, h = png_size(f"{shots}/small.png")
        expect(h < 700 and abs(w / h - 9 / 16) < 0.01, f"{w} x {h} on a 900 x 700 display")
        expect("window 720x1280 does not fit the display; using 354x630" in r.log, r.log[-5:])


if __name__ == "__main__":
    main([test_lang_flag_chooses_the_language_of_every_screen,
          test_system_locale_chooses_french_whatever_the_region_and_english_otherwise,
          test_display_settings_codes_and_window_sizes,
          test_each_new_menu_believes_it_is_windowed_and_a_small_display_keeps_the_shape])
