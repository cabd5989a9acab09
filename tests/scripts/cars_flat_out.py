#!/usr/bin/env python3
"""No car spins by itself with the throttle held: each car, put on City's ring road at rest with
W held and steered with A and D along its lane (the bend is 900 m round, all but straight), runs
flat out for 12 s without leaving the road and within a few metres of its lane. A car whose rear
tyres spin up and let go under full throttle fails here, which the handling suite's drivers, all
on part throttle or on a corner, do not show.

The driver is city_ring.py's: it aims at a point of the lane ahead and holds D or A while the
car's steering is short of the steering it wants.

Usage: cars_flat_out.py DRIFTLINE SOURCE_DIR [CAR ...]"""
import glob
import json
import math
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(sys.argv[2], "scripts", "maps"))
import city  # noqa: E402

SECONDS = 12
STEER_PER_DEGREE = 0.02
WIDEST = 3.0   # metres off the lane's middle; the lane is half the road's width


def drive(driftline, src, car):
    """The farthest the car got from its lane, or why it failed."""
    cx, cz = city.RING_CENTRE
    lane = city.RING_RADIUS - city.RING_HALF_WIDTH / 2   # the inner lane, driving clockwise
    with tempfile.TemporaryDirectory() as data:
        game = subprocess.Popen([driftline, "--headless", "--keyboard", "--content", os.path.join(src, "content"),
                                 "--data-dir", data, "--scene", "Bos", "--script", "-"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

        def send(line):
            game.stdin.write(line + "\n")

        def ask(field):
            send(f"get tag:Player {field}")
            game.stdin.flush()
            answer = json.loads(game.stdout.readline() or '{"error": "the game stopped"}')
            if "error" in answer:
                raise RuntimeError(answer["error"])
            return answer["value"]

        try:
            send(f"pref set-int Car{car} 1")  # a map makes only a car the player owns
            send(f"pref set-int Playing {car}")
            send("load City")
            send("frames 30")
            if ask("GameObject.name") != f"Car{car}":
                return None, f"spawned {ask('GameObject.name')}, not Car{car}"
            send(f"set tag:Player Transform.position {cx},0.2,{cz + lane}")
            send("set tag:Player Transform.rotation 0,90,0")
            send("frames 60")
            send("key down W")
            key, widest, mph = None, 0.0, 0.0
            for _ in range(SECONDS * 60):
                x, _, z = ask("Transform.position")
                vx, _, vz = ask("RigidBody.velocity")
                mph = ask("CarPhysics.Mph")
                steer = ask("CarPhysics.InputSteering")
                rx, rz = x - cx, z - cz
                widest = max(widest, abs(math.hypot(rx, rz) - lane))
                if widest > WIDEST:
                    return widest, f"{widest:.1f} m off its lane at {mph:.0f} Mph"
                ahead = math.atan2(rx, rz) + (20 + 0.5 * math.hypot(vx, vz)) / lane
                aim = (cx + lane * math.sin(ahead) - x, cz + lane * math.cos(ahead) - z)
                angle = (math.degrees(math.atan2(aim[0], aim[1]) - math.atan2(vx, vz)) + 180) % 360 - 180
                want = max(-0.5, min(0.5, STEER_PER_DEGREE * angle))
                wanted_key = "D" if steer < want - 0.02 else "A" if steer > want + 0.02 and want < 0.02 else None
                if wanted_key != key:
                    if key:
                        send(f"key up {key}")
                    if wanted_key:
                        send(f"key down {wanted_key}")
                    key = wanted_key
                send("frames 1")
            if mph < 40:
                return widest, f"only {mph:.0f} Mph after {SECONDS} s flat out"
            return widest, None
        except RuntimeError as e:
            return None, str(e)
        finally:
            game.stdin.close()
            game.wait(timeout=30)


def main():
    driftline, src = sys.argv[1], sys.argv[2]
    cars = [int(c) for c in sys.argv[3:]] or sorted(
        int(m.group(1)) for f in glob.glob(os.path.join(src, "content", "templates", "cars", "Car*.json"))
        if (m := re.fullmatch(r"Car(\d+)\.json", os.path.basename(f))))
    failures = []
    for car in cars:
        widest, fault = drive(driftline, src, car)
        if fault:
            failures.append(f"car {car}: {fault}")
            print(f"cars_flat_out: car {car}: FAILED ({fault})", flush=True)
        else:
            print(f"cars_flat_out: car {car}: ok (at most {widest:.1f} m off its lane)", flush=True)
    if failures:
        sys.exit("cars_flat_out: " + "; ".join(failures))


if __name__ == "__main__":
    main()
