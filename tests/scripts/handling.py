#!/usr/bin/env python3
"""The handling goals, for each of the twelve cars on a map, driven through the automation console
with the keyboard the way a player drives: standing still, smooth acceleration, a steady turn at
60, a handbrake drift and its recovery, a ramp jump landed upright, and an overturned car righted.

Usage: handling.py DRIFTLINE CONTENT_DIR [--map NAME] [CAR ...]
Each map has an open square laid out as City's drift lot (LOTS): 120 m of flat ground round its
centre with a ramp rising north 30 m east and 40 m south of it. The game runs headless with
--keyboard; this script talks to it line by line, so a driver can react to what the car does
(hold a speed, wait for the ground)."""
import json
import math
import subprocess
import sys
import tempfile

FRAME = 1 / 60
# Each map's square: its centre in the world and the height of its ground. City's is the drift
# lot, Harbour's the truck yard between the warehouses, Mountain's the frozen lake.
LOTS = {"City": (126.0, 0.0, 0.03), "Harbour": (0.0, -400.0, -0.03), "Mountain": (0.0, -200.0, 0.03)}
MAP = "City"


class Game:
    def __init__(self, driftline, content, car):
        self.data = tempfile.TemporaryDirectory()
        self.proc = subprocess.Popen(
            [driftline, "--headless", "--keyboard", "--content", content, "--data-dir", self.data.name,
             "--scene", "Bos", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.car = car
        # A map makes only a car the player owns.
        self.send(f"pref set-int Car{car} 1")
        self.send(f"pref set-int Playing {car}")
        self.send(f"load {MAP}")
        # Placed after 0.2 s; the grip then takes 3 s to reach its resting stiffness.
        self.frames(4 * 60)

    def send(self, line):
        self.proc.stdin.write(line + "\n")

    def ask(self, line):
        self.send(line)
        self.proc.stdin.flush()
        reply = self.proc.stdout.readline()
        if not reply:
            raise SystemExit(f"car {self.car}: the game stopped after: {line}")
        answer = json.loads(reply)
        if "error" in answer:
            raise SystemExit(f"car {self.car}: {answer['error']}")
        return answer["value"]

    def frames(self, n=1):
        self.send(f"frames {n}")

    def key(self, name, down):
        self.send(f"key {'down' if down else 'up'} {name}")

    def wheel(self, which, field):
        return self.ask(f"get /Car{self.car}/WheelCollider{which} PhysicsWheel.{field}")

    def car_get(self, field):
        return self.ask(f"get tag:Player {field}")

    def mph(self):
        return self.car_get("CarPhysics.Mph")

    def upright(self):
        # Euler angles applied z, then x, then y: the up axis keeps cos(x)·cos(z) of its height.
        x, _, z = self.car_get("Transform.rotation")
        return math.cos(math.radians(x)) * math.cos(math.radians(z))

    def place(self, x, z, heading, speed=0.0, height=0.03):
        """Puts the car on the lot (lot coordinates) `height` over its ground, facing `heading`
        degrees, rolling at `speed` m/s."""
        lx, lz, ground = LOTS[MAP]
        self.send(f"set tag:Player Transform.position {lx + x},{ground + height},{lz + z}")
        self.send(f"set tag:Player Transform.rotation 0,{heading},0")
        h = math.radians(heading)
        self.send(f"set tag:Player RigidBody.velocity {speed * math.sin(h)},0,{speed * math.cos(h)}")
        self.send("set tag:Player RigidBody.angular_velocity 0,0,0")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=30)
        self.data.cleanup()


failures = []


def check(car, what, ok, detail):
    print(f"{MAP} car {car}: {what}: {'ok' if ok else 'FAILED'} ({detail})")
    if not ok:
        failures.append(f"{MAP} car {car}: {what}")


def standing_still(g):
    g.place(0, 0, 90)
    g.frames(150)
    worst = 0.0
    for _ in range(60):
        g.frames()
        worst = max(worst, math.dist(g.car_get("RigidBody.velocity"), (0, 0, 0)))
    off = max(abs(g.wheel(w, "compression") - g.wheel(w, "suspension_distance") * 0.5) for w in ("FL", "FR", "RL", "RR"))
    check(g.car, "stands still", worst < 0.01 and off < 0.01, f"fastest {worst * 100:.2f} cm/s, wheels {off * 100:.2f} cm off rest")


def accelerates_smoothly(g):
    g.place(-55, 0, 90)
    g.frames(30)
    driven = ("FL", "FR") if g.car == 0 else ("RL", "RR")
    g.key("W", True)
    last_speed, flips, slowdowns = 0.0, 0, 0
    last_slip = {w: 0.0 for w in driven}
    for i in range(300):
        g.frames()
        speed = g.mph()
        if speed < last_speed - 0.05 and g.car_get("CarPhysics.CurrentGear") == 0:
            slowdowns += 1
        last_speed = speed
        for w in driven:
            s = g.wheel(w, "forward_slip")
            if i > 20 and s * last_slip[w] < 0:
                flips += 1
            last_slip[w] = s
    g.key("W", False)
    check(g.car, "accelerates smoothly", flips == 0 and slowdowns == 0 and last_speed > 30,
          f"{last_speed:.0f} Mph after 5 s, {flips} slip sign flips, {slowdowns} slowdowns")


def corners_at_sixty(g):
    # From the lot's south-east corner northward, turning left round its middle.
    g.place(54, -50, 0, 60 / 2)
    g.key("A", True)
    lateral, upright, samples = [], 1.0, 0
    last_v = g.car_get("RigidBody.velocity")
    for i in range(150):
        # Hold 60 the way a player does: on the throttle below it, off above.
        g.key("W", g.mph() < 60)
        g.frames()
        v = g.car_get("RigidBody.velocity")
        upright = min(upright, g.upright())
        if i >= 60:
            speed = math.hypot(v[0], v[2])
            side = (v[2] / speed, -v[0] / speed)   # to the right of the motion
            dv = ((v[0] - last_v[0]) / FRAME, (v[2] - last_v[2]) / FRAME)
            lateral.append(abs(dv[0] * side[0] + dv[1] * side[1]) / 9.81)
        last_v = v
    g.key("A", False)
    g.key("W", False)
    mean = sum(lateral) / len(lateral)
    speed = g.mph()
    check(g.car, "turns steadily at 60", 0.8 <= mean <= 1.6 and upright > 0.8 and speed > 50,
          f"{mean:.2f} g, lowest upright {upright:.2f}, {speed:.0f} Mph at the end")


def drifts_and_recovers(g):
    # West edge, eastward at 50; turn in, lift, then the handbrake.
    g.place(-55, -10, 90, 50 / 2)
    g.frames(20)
    start = g.mph()
    g.key("A", True)
    g.frames(15)
    g.key("Space", True)
    run, best, widest = 0, 0, 0.0
    # A short pull throws the car (held on, the handbrake locks the rear wheels and stops it);
    # then the throttle keeps the slide going until it has lasted a little over a second (or
    # 2 s have gone). At 60 frames a second it must last one second at least.
    for i in range(120):
        if i == 24:
            g.key("Space", False)
            g.key("W", True)
        g.frames()
        s = abs(g.wheel("RR", "sideways_slip"))
        widest = max(widest, s)
        run = run + 1 if s > 0.25 else 0
        best = max(best, run)
        if best >= 66:
            break
    g.key("Space", False)
    g.key("W", False)
    g.key("A", False)
    released = g.mph()
    # Countersteer for a third of a second, then straight: the slide must end while still rolling.
    g.key("D", True)
    g.frames(20)
    g.key("D", False)
    recovered = None
    for i in range(120):
        g.frames()
        slip = abs(g.wheel("RR", "sideways_slip"))
        yaw = abs(g.car_get("RigidBody.angular_velocity")[1])
        if slip < 0.1 and yaw < 0.3:
            recovered = (i + 20, g.mph())
            break
    up = g.upright()
    check(g.car, "handbrake drift", start >= 40 and best >= 60,
          f"from {start:.0f} Mph, {best} frames in a row above 0.25, widest {widest:.2f}")
    check(g.car, "recovers from the drift", recovered is not None and recovered[1] > 5 and up > 0.95,
          f"released at {released:.0f} Mph, " +
          (f"gripping again after {recovered[0]} frames at {recovered[1]:.0f} Mph" if recovered else "still sliding after 140 frames") +
          f", upright {up:.2f}")


def lands_a_ramp_jump(g):
    # The lot's south ramp rises northward; run at it from the south wall.
    g.place(30, -58, 0, 45 / 2)
    g.key("W", True)
    airborne, landed_upright, lowest = 0, False, 1.0
    for i in range(240):
        g.frames()
        grounded = sum(g.wheel(w, "grounded") for w in ("FL", "FR", "RL", "RR"))
        lowest = min(lowest, g.upright())
        if grounded == 0:
            airborne += 1
            g.key("W", False)
        elif airborne > 10 and grounded == 4:
            g.frames(60)
            landed_upright = g.upright() > 0.95 and all(g.wheel(w, "grounded") for w in ("FL", "FR", "RL", "RR"))
            break
    g.key("W", False)
    check(g.car, "lands a ramp jump upright", airborne > 10 and landed_upright and lowest > 0.7,
          f"{airborne} frames in the air, lowest upright {lowest:.2f}")


def righted_when_overturned(g):
    g.place(0, 30, 0, height=1.97)
    g.send("set tag:Player Transform.rotation 0,0,180")
    g.frames(120)
    lying = g.upright()
    g.frames(4 * 60 + 30)
    up = g.upright()
    check(g.car, "righted after 4 s on its roof", lying < -0.5 and up > 0.95, f"upright {lying:.2f} on its roof, {up:.2f} after")


def main():
    global MAP
    driftline, content, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if rest[:1] == ["--map"]:
        MAP, rest = rest[1], rest[2:]
        if MAP not in LOTS:
            sys.exit(f"handling: no square is known on {MAP} (known: {', '.join(LOTS)})")
    cars = [int(c) for c in rest] or list(range(12))
    for car in cars:
        for goal in (standing_still, accelerates_smoothly, corners_at_sixty, drifts_and_recovers,
                     lands_a_ramp_jump, righted_when_overturned):
            g = Game(driftline, content, car)
            try:
                goal(g)
            finally:
                g.close()
    if failures:
        sys.exit("handling: " + "; ".join(failures))


if __name__ == "__main__":
    main()
