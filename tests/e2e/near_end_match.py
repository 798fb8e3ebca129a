"""Prints, as one JSON object {"host": [...], "guest": [...]}, the store lines
of both devices' match slots for the near-end position of test_calls (the
host's reserve 9 of clubs and hand 5 of diamonds, everything else nearly
played out), as lay_out writes them: for the browser's match test
(web/test/match.js), which lays the same position out in the page."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from matchplay import slot_lines  # noqa: E402
from test_calls import position  # noqa: E402

if __name__ == "__main__":
    host, guest = slot_lines(position())
    print(json.dumps({"host": host, "guest": guest}))
