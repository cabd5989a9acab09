#!/usr/bin/env python3
"""City in a real window driven with the keyboard alone, keys pressed through X (xdotool): once
through the on-screen controls' key bindings (pedals-and-arrows scheme) and once with the
keyboard read by the car itself (--keyboard). W drives, D steers right, A left, Space pulls the
handbrake, B brakes while rolling (S when the car reads the keyboard); what the car does is
read back through the console of the same run. Run inside an X display (xvfb-run) with xdotool
installed.

city_keyboard_drive.py DRIFTLINE SOURCE_DIR WORK_DIR
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_game import GameError, WindowGame  # noqa: E402

PLAYER = "tag:Player"


def fail(message):
    print("city_keyboard: " + message)
    sys.exit(1)


def key(game, action, name):
    subprocess.run(["xdotool", action, "--window", game.window, name], check=True, timeout=30)


def drive(game, brake_key):
    g = game
    # On the drift lot's clear west lane, heading north: swerving right and left at speed there
    # meets no kerb, lamp or wall (the town's streets have them close by). After the spawner has
    # placed the car (0.2 s).
    g.frames(30)
    g.send("set tag:Player Transform.position 76,0.06,-55", "set tag:Player Transform.rotation 0,0,0")
    g.wait_for(PLAYER, "CarPhysics.Mph", lambda v: v < 1, "the car stands", step=10)
    start = g.get(PLAYER, "Transform.position")
    done = []
    key(g, "keydown", "w")
    mph = g.wait_for(PLAYER, "CarPhysics.Mph", lambda v: v > 12, "holding W speeds the car up")
    done.append(f"W {mph:.0f} mph")
    key(g, "keydown", "d")
    steer = g.wait_for(PLAYER, "CarPhysics.InputSteering", lambda v: v > 0.5, "holding D steers right", step=5)
    key(g, "keyup", "d")
    key(g, "keydown", "a")
    left = g.wait_for(PLAYER, "CarPhysics.InputSteering", lambda v: v < -0.5, "holding A steers left", step=5)
    key(g, "keyup", "a")
    done.append(f"D {steer:+.2f}, A {left:+.2f}")
    key(g, "keyup", "w")
    key(g, "keydown", brake_key)
    g.wait_for(PLAYER, "CarPhysics.Brake", lambda v: v is True, f"holding {brake_key.upper()} while rolling brakes", step=2)
    key(g, "keyup", brake_key)
    key(g, "keydown", "space")
    g.wait_for(PLAYER, "CarPhysics.Handbrake", lambda v: v is True, "holding Space pulls the handbrake", step=2)
    key(g, "keyup", "space")
    g.wait_for(PLAYER, "CarPhysics.Handbrake", lambda v: v is False, "letting go of Space releases it", step=2)
    done.append(f"{brake_key.upper()} brakes, Space handbrake")
    moved = math.dist((start[0], start[2]), tuple(g.get(PLAYER, "Transform.position")[i] for i in (0, 2)))
    if moved < 5:
        raise GameError(f"the car moved only {moved:.1f} m")
    done.append(f"{moved:.0f} m")
    return done


def run(driftline, src, work, keyboard):
    data = os.path.join(work, "data-keyboard" if keyboard else "data-bindings")
    argv = [driftline, "--content", os.path.join(src, "content"), "--data-dir", data, "--scene", "Bos",
            "--size", "960x540", "--script", "-"] + (["--keyboard"] if keyboard else [])
    game = WindowGame(argv, os.path.join(work, "err.txt"))
    try:
        game.find_window()
        # The pedals-and-arrows scheme, whose buttons carry the key bindings.
        game.send("pref set-int Controls 0", "pref set-int Playing 0", "load City")
        game.wait_for("/Features", "AndroidPhone.Android", lambda v: v is (not keyboard), "the touch controls are as asked", step=5)
        # Keys go to the focused window.
        subprocess.run(["xdotool", "windowfocus", "--sync", game.window], check=True, timeout=30)
        # B is the brake button's key; a car reading the keyboard itself brakes on S while rolling.
        done = drive(game, "s" if keyboard else "b")
        print(f"city_keyboard: {'--keyboard' if keyboard else 'key bindings'}: " + ", ".join(done))
    except GameError as e:
        game.close()
        fail(f"{'--keyboard' if keyboard else 'key bindings'}: {e}")
    status = game.close()
    if status != 0:
        fail(f"the game exited with status {status}")


def main(argv):
    if len(argv) != 4:
        fail("usage: city_keyboard_drive.py DRIFTLINE SOURCE_DIR WORK_DIR")
    for keyboard in (False, True):
        run(*argv[1:], keyboard)


main(sys.argv)
