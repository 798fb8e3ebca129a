"""The menu's carousel of the maker's other apps, fed by a feed server on loopback."""
import http.server
import json
import os
import struct
import sys
import threading
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, expect, main  # noqa: E402

FEED = "/Carousel/ranking.json"
ICONS = "/Carousel/icons/"
STORE = "https://play.google.com/store/apps/details?id="
SLOTS = ("carousel/app_left", "carousel/app_center", "carousel/app_right")


def png(side, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgb) * side
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * side)) + chunk(b"IEND", b""))


def entry(name, bundle=None, rank="1", icon=None):
    keys = ("description", "bundleIdI", "productId", "iconiOS", "downloadiOS", "mac", "windows", "steam",
            "playonline", "gamesroom", "points")
    e = {k: "" for k in keys}
    e.update(name=name, rank=rank, bundleIdA=bundle if bundle is not None else "com.orvenne." + name,
             iconAndroid=icon if icon is not None else name + ".png")
    return e


class FeedServer:
    """Serves the feed and the icons; counts the requests per path."""

    def __init__(self):
        self.routes, self.hits = {}, {}
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                owner.hits[self.path] = owner.hits.get(self.path, 0) + 1
                body = owner.routes.get(self.path)
                self.send_response(404 if body is None else 200)
                body = b"not found" if body is None else body
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}{path}"

    def feed(self, en, fr=(), icon_bytes=None):
        self.routes[FEED] = json.dumps({"EN": list(en), "FR": list(fr)}).encode()
        for i, e in enumerate(list(en) + list(fr)):
            self.routes[ICONS + e["iconAndroid"]] = icon_bytes or png(96, (40 * i % 256, 120, 200))

    def run(self, script, args=(), feed_url=None):
        # The trace names each address the game opens.
        urls = ["--verbose", "--feed-url", feed_url or self.url(FEED), "--icon-base-url", self.url(ICONS)]
        return Run(offline=False, args=urls + list(args)).script(script)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def served(test):
    def wrapper():
        server = FeedServer()
        try:
            test(server)
        finally:
            server.close()
    wrapper.__name__ = test.__name__
    return wrapper


def objects(result):
    return result.dumps[-1]["objects"]


def slot_names(result):
    return [objects(result)[s + "/txt_appName"]["text"] for s in SLOTS]


def opened(result):
    return [line.split(": ", 1)[1] for line in result.log if line.startswith("open address: ")]


READ = "frames 2\nidle\nframes 2\ndump\n"
FOUR = ["alpha", "bravo", "charlie", "delta"]


@served
def test_the_menu_shows_three_different_apps_and_opens_their_pages(server):
    server.feed([entry("nothing", bundle="null"), *[entry(n) for n in FOUR[:2]], entry("blank", bundle=""),
                 entry("self", bundle="com.orvenne.quandel"), *[entry(n) for n in FOUR[2:]]])
    r = server.run(READ + "tap carousel/app_left\ntap carousel/app_center/btn_free\ntap @pressRight\n")
    names = slot_names(r)
    expect(len(set(names)) == 3 and set(names) <= set(FOUR), names)
    expect(objects(r)["carousel/txt_otherApps"]["text"] == "ORVENNE'S OTHER APPS", objects(r)["carousel/txt_otherApps"])
    expect(all(objects(r)[s + "/btn_free/txt_free"]["text"] == "FREE" for s in SLOTS), "badges")
    expect(opened(r) == [STORE + "com.orvenne." + n for n in names], (opened(r), names))
    expect(server.hits.get(FEED) == 1, server.hits)
    expect(sorted(p for p in server.hits if p.startswith(ICONS)) == sorted(ICONS + n + ".png" for n in names),
           server.hits)


@served
def test_three_eligible_apps_hide_the_carousel(server):
    server.feed([entry("alpha"), entry("self", bundle="com.orvenne.quandel"), entry("bravo"), entry("charlie")])
    r = server.run(READ)
    expect(objects(r)["carousel"]["visible"] is False, objects(r)["carousel"])
    expect(any("only 3 apps to offer; carousel hidden" in line for line in r.log), r.log[-5:])


@served
def test_a_french_device_reads_the_french_list_and_texts(server):
    french = ["as", "belote", "coinche", "dame"]
    server.feed([entry(n) for n in FOUR], [entry(n) for n in french])
    r = server.run(READ, args=["--lang", "fr"])
    expect(set(slot_names(r)) <= set(french), slot_names(r))
    expect(objects(r)["carousel/txt_otherApps"]["text"] == "LES APPS ORVENNE", objects(r)["carousel/txt_otherApps"])
    expect(all(objects(r)[s + "/btn_free/txt_free"]["text"] == "GRATUIT" for s in SLOTS), "badges")


@served
def test_without_the_feed_the_slots_open_the_default_apps(server):
    server.feed([entry(n) for n in FOUR])
    defaults = [STORE + "com.orvenne." + n for n in ("klondike", "spider", "freecell")]
    taps = "".join(f"tap {s}\n" for s in SLOTS)
    # No network: nothing is fetched at all.
    r = server.run("network off\n" + READ + taps)
    expect(server.hits == {}, server.hits)
    expect(slot_names(r) == ["Klondike", "Spider", "FreeCell"], slot_names(r))
    expect(opened(r) == defaults, opened(r))
    # A feed that cannot be reached, and one that is not JSON: a log line each.
    for feed_url, line in ((server.url(FEED).replace(FEED, "/gone.json"), "feed is not JSON (error at byte"),
                           ("http://127.0.0.1:1" + FEED, "feed is not JSON (empty body)")):
        r = server.run(READ + taps, feed_url=feed_url)
        expect(any(line in log for log in r.log), (feed_url, r.log[-5:]))
        expect(opened(r) == defaults, opened(r))


@served
def test_icons_the_decoder_refuses_keep_the_layout_apps_whole(server):
    whole = png(64, (10, 200, 10))
    cut_short = whole[:len(whole) - 20]  # a valid header, a broken image
    server.feed([entry(n) for n in FOUR], icon_bytes=cut_short)
    r = server.run(READ)
    refused = [line for line in r.log if "does not decode as an image; the slot keeps its app" in line]
    expect(len(refused) == 3, r.log[-8:])
    expect(not set(slot_names(r)) & set(FOUR), f"a feed app's name under a layout picture: {slot_names(r)}")


if __name__ == "__main__":
    main([test_the_menu_shows_three_different_apps_and_opens_their_pages, test_three_eligible_apps_hide_the_carousel,
          test_a_french_device_reads_the_french_list_and_texts, test_without_the_feed_the_slots_open_the_default_apps,
          test_icons_the_decoder_refuses_keep_the_layout_apps_whole])
