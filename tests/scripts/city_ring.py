#!/usr/bin/env python3
"""City's ring road is a place to drive flat out: the fastest car, put on it at rest with W held
and steered with A and D, reaches its top speed and holds it for 20 s without leaving the road.

The driver looks at the car every frame and aims at a point of the lane ahead (farther ahead the
faster); it wants a steering value in proportion to the angle to that point and holds D or A
while the car's steering is short of it. A keyboard's steering ramps at 3 a second, so holding
the key for the frames it takes is how a player feathers it.

Usage: city_ring.py DRIFTLINE SOURCE_DIR"""
import json
import math
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(sys.argv[2], "scripts", "maps"))
import city  # noqa: E402

CAR = 11              # the fastest car (Zenith)
SECONDS = 100         # long enough to reach top speed (about 25 s) and hold it well past 20 s
STEER_PER_DEGREE = 0.02


def main():
    driftline, src = sys.argv[1], sys.argv[2]
    template = json.load(open(os.path.join(src, "content", "templates", "cars", f"Car{CAR}.json")))
    top = next(c["MaxSpeed"] for c in template["components"] if c["type"] == "CarPhysics")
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
                sys.exit(f"city_ring: {answer['error']}")
            return answer["value"]

        send(f"pref set-int Car{CAR} 1")  # a map makes only a car the player owns
        send(f"pref set-int Playing {CAR}")
        send("load City")
        send("frames 30")
        send(f"set tag:Player Transform.position {cx},0.2,{cz + lane}")
        send("set tag:Player Transform.rotation 0,90,0")
        send("frames 60")
        send("key down W")
        key, held, best, widest = None, 0.0, 0.0, 0.0
        for _ in range(SECONDS * 60):
            x, _, z = ask("Transform.position")
            vx, _, vz = ask("RigidBody.velocity")
            mph = ask("CarPhysics.Mph")
            steer = ask("CarPhysics.InputSteering")
            rx, rz = x - cx, z - cz
            r = math.hypot(rx, rz)
            widest = max(widest, abs(r - lane))
            if abs(r - city.RING_RADIUS) > city.RING_HALF_WIDTH:
                sys.exit(f"city_ring: the car left the ring road at ({x:.0f}, {z:.0f}), {mph:.0f} Mph")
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
            held = held + 1 / 60 if mph >= 0.97 * top else 0.0
            best = max(best, held)
        game.stdin.close()
        game.wait(timeout=30)
    if best < 20:
        sys.exit(f"city_ring: car {CAR} held {0.97 * top:.0f} Mph or more for only {best:.1f} s on the ring road")
    print(f"city_ring: car {CAR} held {0.97 * top:.0f}+ Mph for {best:.0f} s, at most {widest:.1f} m off its lane: ok")


main()
