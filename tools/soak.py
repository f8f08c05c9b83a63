#!/usr/bin/env python3
"""Soak: every level played long under the sanitizer (dev) build, to catch
leaks, growth and crashes that short tests miss. For each LEVELn scene in the
content: the autopilot for 10 simulated minutes (it plays the level, the run
goes on in the scene that follows), then seeded random scripted input (presses,
drags, steering keys, the back key) for 5. Reports, per run, the peak memory of
the process, the peak live objects and rigid bodies the autopilot saw, the live
objects at the end, the wall time and the state hash; exits 1 if a run failed
(a crash, a sanitizer report, a non-zero exit). When random input quits the
game, the level starts again with the next seed until its minutes are played.

    python3 tools/soak.py                      # the full soak (dev build)
    python3 tools/soak.py --short              # the short form ctest runs
    python3 tools/soak.py --levels LEVEL2 --autopilot-seconds 60 --random-seconds 30
"""
import argparse
import glob
import json
import os
import random
import re
import selectors
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def levels(content):
    names = [os.path.basename(p)[:-5] for p in glob.glob(os.path.join(content, "scenes", "LEVEL*.json"))
             if not p.endswith(".edits.json")]
    return sorted((n for n in names if re.fullmatch(r"LEVEL\d+", n)), key=lambda n: int(n[5:]))


def random_script(seed, seconds):
    """Scripted input in the `--input` format: a player poking at everything."""
    rng = random.Random(seed)
    lines = ["# random soak input, seed %d" % seed]
    t, held, keys = 0.2, False, set()
    while t < seconds:
        roll = rng.random()
        if roll < 0.35:
            if held:
                lines.append("%.2f up" % t)
            else:
                lines.append("%.2f down %d %d" % (t, rng.randrange(1280), rng.randrange(720)))
            held = not held
        elif roll < 0.55 and held:
            lines.append("%.2f move %d %d" % (t, rng.randrange(1280), rng.randrange(720)))
        elif roll < 0.97:
            key = rng.choice(["forward", "back", "left", "right"])
            lines.append("%.2f key %s %s" % (t, key, "up" if key in keys else "down"))
            keys ^= {key}
        else:
            lines.append("%.2f back" % t)
        t += rng.uniform(0.05, 1.5)
    return "\n".join(lines) + "\n"


def peak_rss_mb(binary, args):
    """Runs `tornado` with args; returns (exit code, peak resident MB, wall s, JSON events, stderr)."""
    start = time.monotonic()
    proc = subprocess.Popen([binary] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # Read both pipes to the end, then reap with wait4 for the peak memory.
    sel = selectors.DefaultSelector()
    sel.register(proc.stdout, selectors.EVENT_READ)
    sel.register(proc.stderr, selectors.EVENT_READ)
    chunks = {proc.stdout: [], proc.stderr: []}
    while sel.get_map():
        for key, _ in sel.select():
            data = key.fileobj.read1(65536)
            if not data:
                sel.unregister(key.fileobj)
            else:
                chunks[key.fileobj].append(data)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    wall = time.monotonic() - start
    out = b"".join(chunks[proc.stdout]).decode("utf-8", "replace")
    err = b"".join(chunks[proc.stderr]).decode("utf-8", "replace")
    events = []
    for line in out.splitlines():
        try:
            events.append(json.loads(line))
        except ValueError:
            pass
    return proc.returncode, usage.ru_maxrss / 1024.0, wall, events, err


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "dev", "tornado"))
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--levels", nargs="*", help="levels to soak (default: every LEVELn)")
    ap.add_argument("--autopilot-seconds", type=float, default=600.0)
    ap.add_argument("--random-seconds", type=float, default=300.0)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--short", action="store_true", help="the ctest form: 15 s of autopilot, 10 s of random input")
    a = ap.parse_args()
    if a.short:
        a.autopilot_seconds, a.random_seconds = 15.0, 10.0
    if not os.access(a.binary, os.X_OK):
        print("soak: %s is not built (cmake --preset dev && cmake --build --preset dev)" % a.binary)
        return 2
    names = a.levels or levels(a.content)
    if not names:
        print("soak: no LEVELn scenes in %s" % a.content)
        return 1

    failures = 0
    print("%-8s %-10s %8s %8s %9s %8s %8s  %s" % ("level", "run", "game s", "wall s", "peak MB", "peak obj", "end obj",
                                                 "state hash / problem"))
    with tempfile.TemporaryDirectory(prefix="tornado_soak_") as tmp:
        for i, level in enumerate(names):
            for kind in ("autopilot", "random"):
                # Random input may press a quit button; the soak then starts
                # the level again with the next seed until its time is played.
                target = a.autopilot_seconds if kind == "autopilot" else a.random_seconds
                played, wall_sum, rss_max, runs, quits, peak, end, problem = 0.0, 0.0, 0.0, 0, 0, "-", {}, ""
                while played + 0.5 < target and not problem and runs < 50:
                    seed = a.seed + runs
                    if kind == "autopilot":
                        args = ["sim", level, "--autopilot", "--seconds", str(target)]
                    else:
                        script = os.path.join(tmp, "%s_%d.txt" % (level, runs))
                        with open(script, "w") as f:
                            f.write(random_script(seed * 1000 + i, target - played))
                        args = ["sim", level, "--input", script, "--seconds", str(target - played)]
                    args += ["--seed", str(seed), "--json", "--content", a.content]
                    code, rss, wall, events, err = peak_rss_mb(a.binary, args)
                    runs += 1
                    wall_sum += wall
                    rss_max = max(rss_max, rss)
                    end = next((e for e in reversed(events) if e.get("event") == "end"), {})
                    pilot = next((e for e in events if e.get("event") == "autopilot"), {})
                    if pilot:
                        peak = pilot.get("peak_objects", "-")
                    if code != 0:
                        problem = "exit %d" % code
                    if "ERROR: AddressSanitizer" in err or "ERROR: LeakSanitizer" in err or "runtime error:" in err:
                        problem = (problem + "; " if problem else "") + "sanitizer report"
                    if not end:
                        problem = (problem + "; " if problem else "") + "no end event"
                    if problem:
                        problem += "\n" + "\n".join(err.strip().splitlines()[-12:])
                    played += end.get("time", target)
                    quits += 1 if end.get("quit") else 0
                    if kind == "autopilot":
                        break  # it plays its level through, then runs on in the next scene
                if problem:
                    failures += 1
                note = "" if runs == 1 else " (%d runs, %d quit)" % (runs, quits)
                print("%-8s %-10s %8.0f %8.1f %9.0f %8s %8s  %s" % (
                    level, kind, played, wall_sum, rss_max, peak, end.get("objects", "-"),
                    problem or end.get("state_hash", "?") + note), flush=True)
    print("soak: %d run%s failed" % (failures, "" if failures == 1 else "s") if failures else "soak: every run clean")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
