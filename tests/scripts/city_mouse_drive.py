#!/usr/bin/env python3
"""City in a real window, its on-screen controls pressed with the mouse pointer through X, in
each of the four control schemes; what the car does is read back through the console of the
same run. Run inside an X display (xvfb-run) with xdotool installed.

city_mouse_drive.py DRIFTLINE SOURCE_DIR WORK_DIR WIDTHxHEIGHT
Prints one line per scheme; on a failure one line naming what did not happen, and exit 1.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_game import GameError, WindowGame  # noqa: E402
from window_layout import LayoutError, SceneLayout  # noqa: E402

PLAYER = "tag:Player"
PHONE = "/Features"


def fail(message):
    print("city_mouse: " + message)
    sys.exit(1)


class Scheme:
    """One scheme's run: City loaded with it, and the mouse on its controls."""

    def __init__(self, game, layout, size, number):
        self.game, self.layout, self.size, self.number = game, layout, size, number

    def load(self):
        g = self.game
        # Through the empty scene: an open map keeps saving its own settings every frame.
        g.send("load Bos", f"pref set-int Controls {self.number}", "pref set-int Playing 0", "load City")
        g.wait_for(PHONE, "AndroidPhone.Controls", lambda v: v == self.number, "the scheme is in use", step=5)
        if self.number != 2:  # the automatic scheme sets off at once
            g.wait_for(PLAYER, "CarPhysics.Mph", lambda v: v < 1, "the car stands", step=10)

    def at(self, path):
        return self.layout.window_center(path, *self.size)

    def hold(self, path, offset=(0, 0)):
        x, y = self.at(path)
        self.game.mouse_down(x + offset[0], y + offset[1])

    def release(self):
        self.game.mouse_up()

    def flag(self, field, value, what):
        self.game.wait_for(PHONE, "AndroidPhone." + field, lambda v: v is value, what)

    def car(self, field, test, what):
        return self.game.wait_for(PLAYER, "CarPhysics." + field, test, what)

    def position(self):
        return self.game.get(PLAYER, "Transform.position")

    def drives_with_gas(self, gas_path):
        start = self.position()
        if self.game.get(PHONE, "AndroidPhone.Gas"):
            raise GameError("the gas is on before the pedal is pressed")
        self.hold(gas_path)
        self.flag("Gas", True, "holding the gas pedal presses it")
        mph = self.car("Mph", lambda v: v > 8, "holding the gas pedal speeds the car up")
        self.release()
        self.flag("Gas", False, "letting go of the gas pedal lets go of it")
        moved = distance(start, self.position())
        if moved < 2:
            raise GameError(f"the car moved only {moved:.1f} m with the gas held")
        return f"gas {mph:.0f} mph, {moved:.0f} m"

    def steers_with_arrow(self, path, flag, sign):
        self.hold(path)
        self.flag(flag, True, f"holding the {flag} arrow presses it")
        steer = self.car("InputSteering", lambda v: v * sign > 0.5, f"the {flag} arrow steers the car")
        self.release()
        self.flag(flag, False, f"letting go of the {flag} arrow lets go of it")
        return f"{flag.lower()} {steer:+.2f}"

    def steers_with_wheel(self):
        """Grabs the wheel at its top and drags it a quarter turn clockwise round its centre."""
        wheel = "/Features/SteeringUI/SteeringWheel"
        cx, cy = self.at(wheel)
        x0, y0, x1, _ = self.layout.window_rect(wheel, *self.size)
        radius = (x1 - x0) * 0.42  # on the ring
        g = self.game
        g.mouse_down(cx, cy - radius)
        g.frames(3)
        for step in range(1, 10):
            a = math.radians(10 * step)  # clockwise on screen from the top
            g.mouse_move(cx + radius * math.sin(a), cy - radius * math.cos(a))
            g.frames(2)
        steer = self.car("InputSteering", lambda v: v > 0.1, "dragging the wheel clockwise steers right")
        self.release()
        self.car("InputSteering", lambda v: abs(v) < 0.02, "the wheel springs back when let go")
        return f"wheel {steer:+.2f}"

    def runs_by_itself(self):
        start = self.position()
        self.flag("Gas", True, "the automatic scheme holds the gas by itself")
        mph = self.car("Mph", lambda v: v > 8, "the automatic throttle speeds the car up")
        return f"automatic {mph:.0f} mph, {distance(start, self.position()):.0f} m"

    def reverse_lets_go_of_the_automatic_gas(self):
        self.hold("/Features/AutomaticUI/Reverse")
        self.flag("Back", True, "holding the reverse pedal presses it")
        self.flag("Gas", False, "the reverse pedal takes the automatic gas off")
        self.release()
        self.flag("Back", False, "letting go of the reverse pedal lets go of it")
        self.flag("Gas", True, "the automatic gas comes back")
        return "reverse"

    def brakes(self):
        self.car("Mph", lambda v: v > 5, "the car rolls before braking")
        self.hold("/Features/Brake")
        self.car("Brake", lambda v: v is True, "holding the brake button brakes")
        self.release()
        self.car("Brake", lambda v: v is False, "letting go of the brake button stops braking")
        self.hold("/Features/Handbrake")
        self.car("Handbrake", lambda v: v is True, "holding the handbrake button pulls the handbrake")
        self.release()
        self.car("Handbrake", lambda v: v is False, "letting go of the handbrake button releases it")
        return "brake, handbrake"


def distance(a, b):
    return math.dist((a[0], a[2]), (b[0], b[2]))


def run_scheme(s):
    s.load()
    done = []
    if s.number == 0:
        done.append(s.drives_with_gas("/Features/ButtonUI/Gas"))
        done.append(s.steers_with_arrow("/Features/ButtonUI/Right", "Right", 1))
    elif s.number == 1:
        done.append(s.drives_with_gas("/Features/SteeringUI/Gas"))
        done.append(s.steers_with_wheel())
    elif s.number == 2:
        done.append(s.runs_by_itself())
        done.append(s.steers_with_arrow("/Features/AutomaticUI/Left", "Left", -1))
        done.append(s.reverse_lets_go_of_the_automatic_gas())
    else:
        s.hold("/Features/AccelerometerUI/Gas")
        s.flag("Gas", True, "holding the gas pedal presses it")
        s.car("Mph", lambda v: v > 8, "holding the gas pedal speeds the car up")
        s.release()
        done.append("gas")
        done.append(s.brakes())
    return done


def main(argv):
    if len(argv) != 5:
        fail("usage: city_mouse_drive.py DRIFTLINE SOURCE_DIR WORK_DIR WIDTHxHEIGHT")
    driftline, src, work, size = argv[1:]
    try:
        layout = SceneLayout(os.path.join(src, "content", "scenes", "City.json"))
    except LayoutError as e:
        fail(str(e))
    game = WindowGame([driftline, "--content", os.path.join(src, "content"), "--data-dir", os.path.join(work, "data"),
                       "--scene", "Bos", "--size", size, "--script", "-"], os.path.join(work, "err.txt"))
    try:
        game.find_window()
        actual = game.window_size()
        for number in range(4):
            done = run_scheme(Scheme(game, layout, actual, number))
            print(f"city_mouse: scheme {number} at {actual[0]}x{actual[1]}: " + ", ".join(done))
        # A window the player resized, to another shape: the controls move with the layout.
        game.resize(800, 600)
        game.frames(10)
        game.get(PHONE, "AndroidPhone.Controls")
        actual = game.window_size()
        if actual != (800, 600):
            raise GameError(f"the window is {actual[0]}x{actual[1]} after resizing it to 800x600")
        done = run_scheme(Scheme(game, layout, actual, 0))
        print(f"city_mouse: scheme 0 after resizing to {actual[0]}x{actual[1]}: " + ", ".join(done))
    except (GameError, LayoutError) as e:
        game.close()
        fail(str(e))
    status = game.close()
    if status != 0:
        fail(f"the game exited with status {status}")


main(sys.argv)
