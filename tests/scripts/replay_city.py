#!/usr/bin/env python3
"""A drive on City (two minutes), recorded from its keys alone, plays back to the same place.

Records a headless drive (throttle, steering both ways, handbrake slides, braking) with
--record, then plays the file with --replay and compares the car's final position and rotation;
with --window the drive is 30 s and its replay also runs in a real window (inside xvfb-run),
drawn at the software renderer's pace, and must land where the headless one did. The replay file itself must stay small.

replay_city.py DRIFTLINE SOURCE_DIR WORK_DIR [--window]
"""
import json
import math
import os
import subprocess
import sys

SECONDS = 120
FPS = 60
TOLERANCE = 1e-4
MAX_BYTES_PER_SECOND = 120


def fail(message):
    print("replay_city: " + message)
    sys.exit(1)


def drive_script(seconds):
    """Key holds that make the car accelerate, turn, slide and brake over two minutes."""
    lines = ["frames 30", "get tag:Player Transform.position"]
    pattern = [("W", 150), ("D", 40), ("A", 60), ("Space", 20), ("D", 30), ("S", 40), ("A", 25)]
    frames = 30
    t = 0
    while frames < seconds * FPS - 200:
        key, hold = pattern[t % len(pattern)]
        t += 1
        if key != "W":
            lines.append("key down W")
        lines += [f"key down {key}", f"frames {hold}", f"key up {key}"]
        frames += hold
        gap = 20 + (t * 7) % 30
        lines.append(f"frames {gap}")
        frames += gap
    lines.append("key up W")
    lines.append(f"frames {seconds * FPS - frames}")
    lines += ["get tag:Player Transform.position", "get tag:Player Transform.rotation"]
    return "\n".join(lines) + "\n"


def touch_script():
    """Fifteen seconds on the touch controls: a finger on GAS, another swinging the on-screen wheel."""
    lines = ["pref set-int Controls 1", "frames 60", "touch down 1 1150 470", "frames 60", "touch down 2 170 460"]
    for i in range(240):
        x = 170 + (i % 40) * 2 if (i // 40) % 2 == 0 else 250 - (i % 40) * 2
        lines += [f"touch move 2 {x} 460", "frames 2"]
        if i == 120:
            lines += ["touch down 3 1060 305", "frames 20", "touch up 3 1060 305"]  # the handbrake
    lines += ["touch up 2 170 460", "frames 60", "touch up 1 1150 470", "frames 30",
              "get tag:Player Transform.position", "get tag:Player Transform.rotation"]
    return "\n".join(lines) + "\n"


def start_position(output):
    for line in output.splitlines():
        if line.startswith("{") and '"Transform.position"' in line:
            value = json.loads(line)["value"]
            return [float(v) for v in (value.split(",") if isinstance(value, str) else value)]
    fail("the recording did not report where the car started")


def final_pose(output):
    values = {}
    for line in output.splitlines():
        if line.startswith("{"):
            obj = json.loads(line)
            if "field" in obj:
                values[obj["field"]] = [float(v) for v in obj["value"].split(",")] if isinstance(obj["value"], str) else obj["value"]
    if "Transform.position" not in values or "Transform.rotation" not in values:
        fail("the run did not report the car's position and rotation:\n" + output[-2000:])
    return values["Transform.position"], values["Transform.rotation"]


def run(argv, script, err):
    with open(err, "w") as e:
        p = subprocess.run(argv + ["--script", "-"], input=script, capture_output=False, stdout=subprocess.PIPE,
                           stderr=e, text=True, timeout=1200)
    if p.returncode != 0:
        fail(f"{' '.join(argv)} exited with {p.returncode}; stderr: " + open(err).read()[-1500:])
    return p.stdout


def angle_gap(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


def compare(what, recorded, replayed):
    pos_gap = max(abs(a - b) for a, b in zip(recorded[0], replayed[0]))
    rot_gap = max(angle_gap(a, b) for a, b in zip(recorded[1], replayed[1]))
    if pos_gap > TOLERANCE or rot_gap > TOLERANCE:
        fail(f"{what} ends {pos_gap:.6f} m and {rot_gap:.6f} degrees from the recorded drive "
             f"(recorded {recorded}, replayed {replayed})")
    return pos_gap


def main():
    driftline, src, work = sys.argv[1:4]
    window = "--window" in sys.argv[4:]
    seconds = 30 if window else SECONDS
    content = os.path.join(src, "content")
    data = os.path.join(work, "data")
    record = os.path.join(work, "drive.dlreplay")
    base = [driftline, "--content", content, "--data-dir", data]

    out = run(base + ["--headless", "--scene", "City", "--record", record], drive_script(seconds), os.path.join(work, "err-record.txt"))
    recorded = final_pose(out)
    start = start_position(out)
    moved = math.dist((start[0], start[2]), (recorded[0][0], recorded[0][2]))
    if moved < 10:
        fail(f"the recorded drive moved the car only {moved:.1f} m; it shows nothing")
    size = os.path.getsize(record)
    if size > MAX_BYTES_PER_SECOND * seconds:
        fail(f"the replay of {seconds} s is {size} bytes, more than {MAX_BYTES_PER_SECOND} a second")
    play = f"frames {seconds * FPS + 60}\nget tag:Player Transform.position\nget tag:Player Transform.rotation\n"
    headless = final_pose(run(base + ["--headless", "--replay", record], play, os.path.join(work, "err-play.txt")))
    gap = compare("the headless replay", recorded, headless)
    report = f"recorded {seconds} s in {size} bytes, headless replay within {gap:.1e} m"
    if not window:
        touch_file = os.path.join(work, "touch.dlreplay")
        touched = final_pose(run(base + ["--headless", "--scene", "City", "--record", touch_file], touch_script(),
                                 os.path.join(work, "err-touch.txt")))
        again = final_pose(run(base + ["--headless", "--replay", touch_file], play, os.path.join(work, "err-touch-play.txt")))
        compare("the replay of the touch drive", touched, again)
        report += f"; a touch drive too ({os.path.getsize(touch_file)} bytes)"
    if window:
        shown = final_pose(run(base + ["--size", "960x540", "--replay", record], play, os.path.join(work, "err-window.txt")))
        gap = compare("the replay in a window", headless, shown)
        report += f", window replay within {gap:.1e} m"
    print("replay_city: ok (" + report + f"; the car ended {moved:.0f} m from its start)")


if __name__ == "__main__":
    main()
