#!/usr/bin/env python3
"""scripts/demo-prefs: the demonstration's device entry and first layout.

Each case starts from the preferences a run finds and checks the layout the
client then opens: the simulator's four channels on the first run and after
a reset of the client (which deleted the device list and, on quitting,
saved a layout without any tile), the operator's own layout otherwise.
"""
import os
import plistlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1)
UUID = "1001001001001001001001001001"
OTHER = "2002002002002002002002002002"
SIM_ENTRY = ["Simulated recorder", "127.0.0.1", "4000", "admin", "", UUID]
OTHER_ENTRY = ["Hall", "10.0.0.9", "80", "admin", "", OTHER]
FOUR = [[UUID, ch, "Simulated recorder", "00-00-00-00-00-00", 6] for ch in range(4)]
DEMO_LAYOUT = ["0", ["4", FOUR], ["1", []], ["1", []], ["1", []]]
# What the client saves after a reset: one page of one tile, nothing shown.
EMPTY_AFTER_RESET = ["0", ["1", []], ["1", []], ["1", []], ["1", []]]
OWN = ["1", ["1", []], ["9", [[UUID, 2, "Simulated recorder", "00-00-00-00-00-00", 6]]], ["1", []], ["1", []]]
OWN_OTHER = ["0", ["1", [[OTHER, 0, "Hall", "00-00-00-00-00-00", 6]]], ["1", []], ["1", []], ["1", []]]

CASES = [
    # name, device list before (None: no file), layout before, layout after
    ("first run", None, None, DEMO_LAYOUT),
    ("after a reset", None, EMPTY_AFTER_RESET, DEMO_LAYOUT),
    ("a layout of a device the reset forgot", None, OWN_OTHER, DEMO_LAYOUT),
    ("a layout the operator chose", [SIM_ENTRY], OWN, OWN),
    ("a layout of another listed device", [SIM_ENTRY, OTHER_ENTRY], OWN_OTHER, OWN_OTHER),
    ("an unreadable layout", [SIM_ENTRY], b"not a plist", DEMO_LAYOUT),
]


def write(path, value):
    with open(path, "wb") as f:
        f.write(value if isinstance(value, bytes) else plistlib.dumps(value))


def read(path):
    with open(path, "rb") as f:
        return plistlib.load(f)


class DemoPrefs(unittest.TestCase):
    def test_cases(self):
        for name, devices, layout, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as prefs:
                if devices is not None:
                    write(os.path.join(prefs, "DeviceList.plist"), devices)
                if layout is not None:
                    write(os.path.join(prefs, "PlayOrderList.plist"), layout)
                subprocess.run([sys.executable, SCRIPT, prefs, "42517"], check=True)
                self.assertEqual(read(os.path.join(prefs, "PlayOrderList.plist")), expected)
                listed = read(os.path.join(prefs, "DeviceList.plist"))
                sims = [d for d in listed if d[5] == UUID]
                self.assertEqual(len(sims), 1)
                self.assertEqual(sims[0][1:3], ["127.0.0.1", "42517"])
                self.assertEqual(len(listed), len(devices or [SIM_ENTRY]))


if __name__ == "__main__":
    unittest.main()
