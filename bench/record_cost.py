#!/usr/bin/env python3
"""What a GIF recording costs, whole processes: each lesson run headless without and with
--record, alternately, N times; medians of each process's CPU time (user + system) and their
ratio, against the goal of 1.3. With --instructions, the instructions of one run of each
(valgrind --tool=callgrind, steady whatever the load) instead.

usage: bench/record_cost.py PLEXIDA [--runs N] [--instructions] [LESSON:SECONDS ...]

Default lessons: the perpendicular bisector to 25 s and the circumcircle to 60 s (examples/).
Exit status 1 when a ratio is above the goal.
"""
import argparse, os, re, resource, statistics, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOAL = 1.3


def cpu_ms(cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000


def instructions(cmd):
    with tempfile.TemporaryDirectory() as tmp:
        run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + tmp + "/out"] + cmd,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", run.stderr).group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("plexida")
    parser.add_argument("lessons", nargs="*",
                        default=["perpendicular-bisector:25", "circumcircle:60"])
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--instructions", action="store_true")
    args = parser.parse_args()
    missed = False
    with tempfile.TemporaryDirectory() as tmp:
        for lesson in args.lessons:
            name, seconds = lesson.split(":")
            script = os.path.join(ROOT, "examples", name + ".plx")
            plain = [args.plexida, "--headless", "--max-time", seconds, script]
            recorded = plain[:-1] + ["--record", os.path.join(tmp, name + ".gif"), script]
            if args.instructions:
                a, b = instructions(plain), instructions(recorded)
                unit, a_shown, b_shown = "M instructions", a / 1e6, b / 1e6
            else:
                cpu_ms(plain)  # warm-up
                cpu_ms(recorded)
                without, with_gif = [], []
                for _ in range(args.runs):
                    without.append(cpu_ms(plain))
                    with_gif.append(cpu_ms(recorded))
                a, b = statistics.median(without), statistics.median(with_gif)
                unit, a_shown, b_shown = "ms CPU (medians)", a, b
            ratio = b / a
            missed |= ratio > GOAL
            size = os.path.getsize(os.path.join(tmp, name + ".gif"))
            print(f"{name:24s} without {a_shown:7.1f}  with GIF {b_shown:7.1f} {unit}  "
                  f"ratio {ratio:.2f} (goal <= {GOAL})  GIF {size} bytes")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
