#!/bin/bash
# The garage's level list shows every level's card whole, without scrolling, at the window shapes
# the resolution setting offers: each card lies inside the list; at the 1280 x 720 reference the
# list also stays clear of the level panel that opens on the right. Usage: garage_level_cards.sh DRIFTLINE SOURCE_DIR
set -u
src=$2
python3 - "$src" <<'PY' || exit 1
import os
import sys

src = sys.argv[1]
sys.path.insert(0, os.path.join(src, "tests", "scripts"))
from window_layout import SceneLayout  # noqa: E402

layout = SceneLayout(os.path.join(src, "content", "scenes", "Garage.json"))
faults = []
for w, h in ((1280, 720), (1024, 600), (800, 480)):
    lx0, ly0, lx1, ly1 = layout.window_rect("/Canvas/Levels/List", w, h)
    for scene in ("City", "Harbour", "Mountain"):
        x0, y0, x1, y1 = layout.window_rect("/Canvas/Levels/List/Content/Level" + scene, w, h)
        if x0 < lx0 - 0.5 or x1 > lx1 + 0.5 or y0 < ly0 - 0.5 or y1 > ly1 + 0.5:
            faults.append(f"{w}x{h}: {scene}'s card ({x0:.0f}..{x1:.0f}) is not all inside the list ({lx0:.0f}..{lx1:.0f})")
        tx0, _, _, _ = layout.window_rect(f"/Canvas/Levels/{scene}Task", w, h)
        if (w, h) == (1280, 720) and lx1 > tx0 + 0.5:
            faults.append(f"{w}x{h}: the list runs under {scene}'s panel ({lx1:.0f} > {tx0:.0f})")
if faults:
    print("garage_level_cards: " + "\ngarage_level_cards: ".join(faults))
    sys.exit(1)
PY
echo "garage_level_cards: ok"
