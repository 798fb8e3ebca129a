"""`cmake --install` into a temporary prefix: the files a desktop expects, and
an installed binary that finds its own assets after the prefix moves.

Run by ctest with BUILD_DIR (a configured and built tree) and CMAKE set."""
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from quandel import expect, main  # noqa: E402

BUILD = os.environ["BUILD_DIR"]
CMAKE = os.environ.get("CMAKE", "cmake")
APP_ID = "com.orvenne.quandel"
ICON_SIZES = (48, 64, 128, 256, 512)

EXPECTED = {
    "bin/quandel",
    "share/quandel/fonts/DejaVuSans.ttf",
    "share/quandel/fonts/DejaVuSans-Bold.ttf",
    f"share/quandel/icons/{APP_ID}.png",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "share/man/man6/quandel.6.gz",
    "share/doc/quandel/copyright",
    "share/doc/quandel/changelog.Debian.gz",
} | {f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES}


def installed_files(prefix):
    out = set()
    for folder, _, files in os.walk(prefix):
        for f in files:
            out.add(os.path.relpath(os.path.join(folder, f), prefix))
    return out


def run(prefix_bin, *args, stdin=None, cwd=None):
    env = {k: v for k, v in os.environ.items() if k != "QUANDEL_ASSETS"}
    return subprocess.run([prefix_bin, *args], input=stdin, capture_output=True, text=True, cwd=cwd, env=env,
                          timeout=120)


class Installed:
    """One install for all the checks below, removed at the end."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="quandel-install-")
        self.prefix = os.path.join(self.tmp, "first")
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", self.prefix], check=True, capture_output=True)

    def path(self, rel):
        return os.path.join(self.prefix, rel)

    def close(self):
        shutil.rmtree(self.tmp, ignore_errors=True)


INSTALL = None


def test_the_prefix_holds_exactly_the_desktop_layout():
    got = installed_files(INSTALL.prefix)
    screens = {f for f in got if f.startswith("share/quandel/screens/")}
    expect(f"share/quandel/screens/menu.json" in screens and len(screens) >= 5, sorted(screens))
    expect(got - screens == EXPECTED, f"missing {sorted(EXPECTED - got)}, extra {sorted(got - screens - EXPECTED)}")
    expect(os.access(INSTALL.path("bin/quandel"), os.X_OK), "bin/quandel is executable")


def test_icons_are_square_pngs_of_each_size():
    for n in ICON_SIZES:
        with open(INSTALL.path(f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png"), "rb") as f:
            head = f.read(26)
        expect(head[:8] == b"\x89PNG\r\n\x1a\n", f"{n}: not a PNG")
        w, h, depth, colour = struct.unpack(">IIBB", head[16:26])
        expect((w, h) == (n, n), f"{n}: {w} x {h}")
        expect(colour == 6, f"{n}: colour type {colour}, want RGBA")
    with open(INSTALL.path(f"share/quandel/icons/{APP_ID}.png"), "rb") as window, \
            open(INSTALL.path(f"share/icons/hicolor/128x128/apps/{APP_ID}.png"), "rb") as themed:
        expect(window.read() == themed.read(), "the window's icon is the icon theme's 128 px one")
    svg = ET.parse(INSTALL.path(f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")).getroot()
    expect(svg.tag.endswith("svg") and svg.get("viewBox") == "0 0 512 512", svg.attrib)


def desktop_entry():
    entry = {}
    with open(INSTALL.path(f"share/applications/{APP_ID}.desktop"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    expect(lines[0] == "[Desktop Entry]", lines[0])
    for line in lines[1:]:
        if line and not line.startswith("#"):
            key, _, value = line.partition("=")
            entry[key] = value
    return entry


def test_launcher_and_metainfo_name_the_installed_binary_icon_and_version():
    entry = desktop_entry()
    expect(entry["Type"] == "Application" and entry["Terminal"] == "false", entry)
    expect(os.path.exists(INSTALL.path("bin/" + entry["Exec"].split()[0])), entry["Exec"])
    expect(entry["Icon"] == APP_ID, entry["Icon"])
    expect("Game" in entry["Categories"].split(";") and "CardGame" in entry["Categories"].split(";"), entry)
    expect("Comment[fr]" in entry and "GenericName[fr]" in entry, "French texts in the launcher")

    meta = ET.parse(INSTALL.path(f"share/metainfo/{APP_ID}.metainfo.xml")).getroot()
    expect(meta.findtext("id") == APP_ID, meta.findtext("id"))
    expect(meta.findtext("launchable") == f"{APP_ID}.desktop", meta.findtext("launchable"))
    expect(meta.findtext("icon") == entry["Icon"], meta.findtext("icon"))
    expect(len(meta.findall("description/p")) >= 2, "a description")
    shots = meta.findall("screenshots/screenshot")
    expect(shots and all(s.findtext("caption") for s in shots), "every screenshot has a caption")
    version = run(INSTALL.path("bin/quandel"), "--version").stdout.split()[-1]
    expect(meta.find("releases/release").get("version") == version, f"metainfo release vs {version}")


def test_the_manual_page_describes_every_option_of_help():
    with gzip.open(INSTALL.path("share/man/man6/quandel.6.gz"), "rt", encoding="utf-8") as f:
        page = f.read()
    expect(page.startswith(".TH QUANDEL 6 "), page[:40])
    help_text = run(INSTALL.path("bin/quandel"), "--help").stdout
    options = set(re.findall(r"(?<![\w-])(--[a-z-]+|-h)\b", help_text))
    expect(len(options) >= 10, options)
    for option in options:
        roff = option.replace("-", "\\-")
        expect(roff in page, f"{option} is in --help but not in the manual page")


def test_a_moved_prefix_and_a_link_to_the_binary_use_the_installed_assets():
    # A marker object in the installed menu layout (with its place in the
    # landscape variant) shows which assets a run used.
    menu = INSTALL.path("share/quandel/screens/menu.json")
    with open(menu, encoding="utf-8") as f:
        layout = json.load(f)
    layout["objects"].append({"name": "img_installedMarker", "pos": [0, 0], "size": [4, 4]})
    with open(menu, "w", encoding="utf-8") as f:
        json.dump(layout, f)
    landscape = INSTALL.path("share/quandel/screens/landscape/menu.json")
    with open(landscape, encoding="utf-8") as f:
        variant = json.load(f)
    variant["objects"]["img_installedMarker"] = {}
    with open(landscape, "w", encoding="utf-8") as f:
        json.dump(variant, f)
    moved = os.path.join(INSTALL.tmp, "moved", "usr")
    os.makedirs(os.path.dirname(moved))
    os.rename(INSTALL.prefix, moved)
    INSTALL.prefix = moved
    links = os.path.join(INSTALL.tmp, "games")
    os.makedirs(links)
    os.symlink(os.path.join(moved, "bin", "quandel"), os.path.join(links, "quandel"))
    data = os.path.join(INSTALL.tmp, "data")
    for binary in (os.path.join(moved, "bin", "quandel"), os.path.join(links, "quandel")):
        r = run(binary, "--headless", "--offline", "--data-dir", data, "--script", "-",
                stdin="frames 3\ndump\n", cwd="/")
        expect(r.returncode == 0, f"{binary}: rc {r.returncode}: {r.stderr[-2000:]}")
        dump = json.loads(next(l for l in r.stdout.splitlines() if l.startswith("{")))
        expect(dump["scene"] == "menuScene", dump["scene"])
        expect("img_installedMarker" in dump["objects"], f"{binary} did not use its installed assets")


if __name__ == "__main__":
    INSTALL = Installed()
    try:
        main([test_the_prefix_holds_exactly_the_desktop_layout, test_icons_are_square_pngs_of_each_size,
              test_launcher_and_metainfo_name_the_installed_binary_icon_and_version,
              test_the_manual_page_describes_every_option_of_help,
              test_a_moved_prefix_and_a_link_to_the_binary_use_the_installed_assets])
    finally:
        INSTALL.close()
