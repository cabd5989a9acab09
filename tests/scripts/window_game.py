"""A game in a real window, driven line by line through its automation console (--script -)
while the test acts on the window through X with xdotool.

The console reads a command, runs it and only then reads the next, and no frame runs while it
waits; so an X event sent between two commands is waiting in the window's queue when the next
`frames N` starts, and a `get` answered means everything before it has run. Waits are polls
(`frames N` then a `get`, repeated) with a generous limit, never a fixed time.
"""
import json
import os
import select
import subprocess
import time


class GameError(RuntimeError):
    pass


class WindowGame:
    def __init__(self, argv, stderr_path, reply_timeout=120):
        self.stderr = open(stderr_path, "wb")
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr)
        self.reply_timeout = reply_timeout
        self.buffer = b""
        self.window = None

    # ---- the console ----

    def send(self, *lines):
        try:
            self.proc.stdin.write("".join(line + "\n" for line in lines).encode())
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise GameError(f"the game is gone (status {self.proc.poll()})")

    def _line(self):
        deadline = time.monotonic() + self.reply_timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise GameError(f"no answer from the console within {self.reply_timeout} s")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise GameError(f"the game ended (status {self.proc.wait()})")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def get(self, path, field):
        self.send(f"get {path} {field}")
        reply = self._line()
        if "error" in reply:
            raise GameError(reply["error"])
        return reply["value"]

    def frames(self, n):
        self.send(f"frames {n}")

    def wait_for(self, path, field, test, what, step=15, tries=40):
        """Runs frames until test(value) holds; the last value when it never did."""
        value = None
        for _ in range(tries):
            self.frames(step)
            value = self.get(path, field)
            if test(value):
                return value
        raise GameError(f"{what}: {path} {field} is still {value} after {step * tries} frames")

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.close()
            except BrokenPipeError:
                pass
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.stderr.close()
        return self.proc.returncode

    # ---- the window, through X ----

    def find_window(self, name="Driftline"):
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{name}$"],
                             capture_output=True, text=True, timeout=60)
        ids = out.stdout.split()
        if not ids:
            raise GameError(f"no visible window named {name}: {out.stderr.strip()}")
        self.window = ids[0]
        return self.window

    def window_size(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                             capture_output=True, text=True, timeout=30, check=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def resize(self, width, height):
        self._xdotool("windowsize", self.window, str(width), str(height))

    def _xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, timeout=30)

    def mouse_move(self, x, y):
        self._xdotool("mousemove", "--window", self.window, str(round(x)), str(round(y)))

    def mouse_down(self, x, y):
        self.mouse_move(x, y)
        self._xdotool("mousedown", "1")

    def mouse_up(self):
        self._xdotool("mouseup", "1")
