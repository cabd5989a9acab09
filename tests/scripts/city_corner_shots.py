#!/usr/bin/env python3
"""The first-run car drifts a City corner; four pictures in a real window show the way through.

A driver records the drive headless: car 2 from its spawn at (-17, -96) heading north, a gamepad
stick steering and throttling (analog, so the slide can be held), Space for the handbrake. It
throws the car left at the crossing at z -40, holds the drift with counter-steer, catches it and
drives off west. The tape is then replayed in a window, where the pictures are taken at the
frames the driver picked: entry (handbrake pulled), full drift, counter-steer, exit. The figures
that are checked come from the window run's own `get` lines at each picture, and the car's
footprint is checked against the kerbs on every frame of the drive.

city_corner_shots.py DRIFTLINE SOURCE_DIR WORK_DIR   (inside xvfb-run or another X display)
CORNER_DRIVE="THROW_Z MPH HANDBRAKE_FRAMES TARGET_ANGLE CATCH_AT CATCH_GAIN CATCH_THROTTLE" tries another drive.
"""
import json
import math
import os
import subprocess
import sys

# City: the street the car starts on (x -26..-14) and the crossing street at z -40 (z -46..-34).
NS_STREET = (-26.0, -14.0)
EW_STREET = (-46.0, -34.0)
HALF_WIDTH, HALF_LENGTH = 0.96, 2.35  # car 2's body box
WEST = 270.0
FRAMES = 420
NAMES = ["entry", "drift", "countersteer", "exit"]
# Drives that make it, most central first (THROW_Z MPH HANDBRAKE_FRAMES TARGET_ANGLE CATCH_AT
# CATCH_GAIN CATCH_THROTTLE); a later one is tried when handling changes put the first off.
DRIVES = ["-64 38 20 28 30 1 0.4", "-66 36 16 28 30 1 0.4", "-62 34 20 28 30 1 0.4"]


def fail(message):
    print("city_corner_shots: " + message)
    sys.exit(1)


def wrap(a):
    return (a + 180.0) % 360.0 - 180.0


class Game:
    """A driftline run fed one command at a time, so the driver can answer what it reads."""

    def __init__(self, argv, err):
        self.err = open(err, "w")
        self.p = subprocess.Popen(argv + ["--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=self.err, text=True, bufsize=1)

    def send(self, *lines):
        for line in lines:
            self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def reply(self):
        line = self.p.stdout.readline()
        if not line:
            fail("driftline stopped answering; stderr: " + open(self.err.name).read()[-1500:])
        obj = json.loads(line)
        if "error" in obj:
            fail("the console reported: " + line.strip())
        return obj["value"]

    def pose(self):
        self.send("get tag:Player Transform.position", "get tag:Player Transform.rotation",
                  "get tag:Player RigidBody.velocity")
        return [self.reply() for _ in range(3)]

    def close(self):
        self.p.stdin.close()
        code = self.p.wait(timeout=300)
        self.err.close()
        if code != 0:
            fail(f"driftline exited with {code}; stderr: " + open(self.err.name).read()[-1500:])


def figures(pose):
    pos, rot, vel = pose
    heading = rot[1] % 360.0
    travel = math.degrees(math.atan2(vel[0], vel[2])) % 360.0
    return {"x": pos[0], "z": pos[2], "heading": heading, "angle": wrap(heading - travel),
            "mph": math.hypot(vel[0], vel[2]) * 2.23694}


def on_road(f):
    """Every corner of the car's body inside the two streets (the crossing belongs to both)."""
    h = math.radians(f["heading"])
    fx, fz = math.sin(h), math.cos(h)    # forward
    rx, rz = math.cos(h), -math.sin(h)   # right
    for a in (-HALF_WIDTH, HALF_WIDTH):
        for b in (-HALF_LENGTH, HALF_LENGTH):
            x, z = f["x"] + a * rx + b * fx, f["z"] + a * rz + b * fz
            in_ns = NS_STREET[0] <= x <= NS_STREET[1] and z <= EW_STREET[1]
            in_ew = EW_STREET[0] <= z <= EW_STREET[1] and x <= NS_STREET[1]
            if not (in_ns or in_ew):
                return False
    return True


def clamp(v, lo=-1.0, hi=1.0):
    return max(lo, min(hi, v))


def drive(game, params):
    """One frame at a time: answers each pose with the stick (steering, throttle) and the
    handbrake; returns each frame's figures."""
    throw_z, entry_mph, hand_frames, target, exit_heading, catch_gain, catch_throttle = params
    frames, phase, stick, pulled, last = [], "approach", 0.0, 0, 0.0
    game.send("gamepad add 0", "frames 30")
    for n in range(FRAMES):
        f = figures(game.pose())
        f["stick"], f["phase"] = stick, phase
        frames.append(f)
        turned = wrap(f["heading"] - WEST)  # 90 heading north, 0 heading west
        slide = -f["angle"]                  # a left drift: the nose inside the travel
        rate, last = (slide - last) * 60.0, slide  # degrees a second
        throttle = 1.0
        if phase == "approach":
            stick = clamp(0.15 * (-17.0 - f["x"]) - 0.05 * wrap(f["heading"]))
            throttle = clamp(0.5 * (entry_mph - f["mph"]), 0, 1)
            if f["z"] >= throw_z:
                phase, pulled = "throw", 0
                game.send("key down Space")
        if phase == "throw":
            stick, pulled = -1.0, pulled + 1
            if pulled >= hand_frames:
                phase = "hold"
                game.send("key up Space")
        elif phase == "hold":
            # Front wheels along the travel, then more or less lock to hold the angle.
            stick = clamp((slide + 1.5 * (slide - target) + 0.3 * rate) / 30.0)
            throttle = clamp(0.5 + 0.04 * (target - slide) - 0.01 * rate, 0, 1)
            if turned <= exit_heading:
                phase = "catch"
        elif phase == "catch":
            stick = clamp((slide + catch_gain * (slide - 5) + 0.3 * rate) / 30.0 - 0.03 * turned)
            throttle = catch_throttle
            if abs(f["angle"]) < 8:
                phase = "away"
        elif phase == "away":
            stick = clamp(0.1 * (-38.5 - f["z"]) - 0.04 * turned + slide / 30.0)
            throttle = 0.5
        game.send(f"gamepad axis 0 leftx {stick:.4f}", f"gamepad axis 0 lefty {-throttle:.4f}", "frames 1")
    return frames


def pick_shots(frames):
    """The four picture frames of a drive, or a message saying which one it lacks."""
    throw = [n for n, f in enumerate(frames) if f["phase"] == "throw"]
    if not throw:
        return None, "the car never reached the corner"
    entry = throw[len(throw) // 2]
    drift = max(range(entry, len(frames)), key=lambda n: -frames[n]["angle"])
    peak = -frames[drift]["angle"]
    # Opposite lock on, the slide coming down but not over.
    counter = next((n for n in range(drift, len(frames)) if frames[n]["stick"] > 0.3
                    and -frames[n]["angle"] <= (peak + 15) / 2), None)
    if counter is None:
        return None, "the car was never caught with opposite lock"
    exit_ = next((n for n in range(counter, len(frames)) if abs(frames[n]["angle"]) < 10
                  and abs(wrap(frames[n]["heading"] - WEST)) < 15 and frames[n]["x"] < NS_STREET[0] - 4), None)
    if exit_ is None:
        return None, "the car never settled into the street going west"
    return {"entry": entry, "drift": drift, "countersteer": counter, "exit": exit_}, ""


def record(base, work, params):
    tape = os.path.join(work, "corner.dlreplay")
    game = Game(base + ["--headless", "--record", tape], os.path.join(work, "err-record.txt"))
    game.send("pref set-int Controls 0", "pref set-int Playing 2", "load City")
    frames = drive(game, params)
    game.close()
    return tape, frames


def replay_in_window(base, work, tape, recorded, shots):
    """Plays the tape in a window one frame at a time, lines its frames up with the recorded ones
    by the car's place, and takes each picture at its frame. Returns the window's figures."""
    game = Game(base + ["--size", "1280x720", "--replay", tape], os.path.join(work, "err-window.txt"))
    start = recorded[0]
    offset = None
    for n in range(2000):
        game.send("frames 1")
        f = figures(game.pose())
        if math.hypot(f["x"] - start["x"], f["z"] - start["z"]) > 0.3:
            near = min(range(len(recorded)), key=lambda k: math.hypot(recorded[k]["x"] - f["x"], recorded[k]["z"] - f["z"]))
            if math.hypot(recorded[near]["x"] - f["x"], recorded[near]["z"] - f["z"]) > 1e-3:
                fail(f"the replay in the window left the recorded drive at ({f['x']:.2f}, {f['z']:.2f})")
            offset = near
            break
    if offset is None:
        fail("the replay in the window never moved the car")
    shown = [None] * len(recorded)
    shown[offset] = f
    for k in range(offset + 1, len(recorded)):
        game.send("frames 1")
        shown[k] = figures(game.pose())
        for name, at in shots.items():
            if at == k:
                game.send(f"screenshot {os.path.join(work, name + '.png')}")
    game.close()
    for name in shots:
        picture = os.path.join(work, name + ".png")
        if not os.path.exists(picture) or not os.path.getsize(picture):
            fail(f"no picture {name}.png was written")
    return shown, offset


def check(shown, shots, first):
    """What the pictures must show, from the window's own figures."""
    problems = []
    for k in range(first, len(shown)):
        if not on_road(shown[k]):
            f = shown[k]
            problems.append(f"the car is over a kerb at ({f['x']:.1f}, {f['z']:.1f}), heading {f['heading']:.0f}")
            break
    drift, counter, exit_ = (shown[shots[n]] for n in ("drift", "countersteer", "exit"))
    if -drift["angle"] < 25:
        problems.append(f"the full drift's angle is {-drift['angle']:.0f} degrees, under 25")
    if -counter["angle"] < 15:
        problems.append(f"at the counter-steer the slide is {-counter['angle']:.0f} degrees: already over")
    if abs(exit_["angle"]) >= 15:
        problems.append(f"at the exit the drift angle is still {exit_['angle']:.0f} degrees")
    if abs(wrap(exit_["heading"] - WEST)) >= 20 or exit_["x"] >= NS_STREET[0]:
        problems.append(f"at the exit the car heads {exit_['heading']:.0f} at x {exit_['x']:.1f}: not into the street west")
    return problems


def main():
    driftline, src, work = sys.argv[1:4]
    drives = [os.environ["CORNER_DRIVE"]] if os.environ.get("CORNER_DRIVE") else DRIVES
    for n, drive_words in enumerate(drives):
        # A fresh data folder each time: the recording starts from the first run's store.
        attempt = os.path.join(work, f"try{n}")
        os.makedirs(attempt)
        base = [driftline, "--content", os.path.join(src, "content"), "--data-dir", os.path.join(attempt, "data")]
        tape, recorded = record(base, attempt, [float(v) for v in drive_words.split()])
        shots, why = pick_shots(recorded)
        if shots is not None and check(recorded, shots, 0):
            shots, why = None, "; ".join(check(recorded, shots, 0))
        if shots is not None:
            break
        print(f"city_corner_shots: the drive \"{drive_words}\" does not make it: {why}")
    if shots is None:
        fail("no recorded drive drifts the car through the corner")
    shown, first = replay_in_window(base, work, tape, recorded, shots)
    for name in NAMES:
        f = shown[shots[name]]
        print(f"city_corner_shots: {name:12} frame {shots[name]:3}  x {f['x']:6.1f} z {f['z']:6.1f}  heading {f['heading']:5.1f}"
              f"  drift angle {f['angle']:6.1f}  {f['mph']:4.1f} Mph")
    problems = check(shown, shots, first)
    # The pictures are of the recorded drive: the stick's every move came back from the tape.
    for name, at in shots.items():
        gap = math.hypot(shown[at]["x"] - recorded[at]["x"], shown[at]["z"] - recorded[at]["z"])
        if gap > 1e-3:
            problems.append(f"at the {name} picture the window's car is {gap:.3f} m from the recorded one")
    if problems:
        fail("; ".join(problems))


if __name__ == "__main__":
    main()
