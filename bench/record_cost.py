#!/usr/bin/env python3
"""What a GIF recording costs, whole processes: each lesson run headless without and with
--record, alternately, N times; medians of each process's CPU time (user + system) and of its
elapsed time, and their ratios, against the goal of 1.3. With --instructions, the instructions
of one run of each (valgrind --tool=callgrind, steady whatever the load) instead.

usage: bench/record_cost.py PLEXIDA [PLEXIDA ...] [--runs N] [--instructions] [LESSON:SECONDS ...]

Several programs (builds before and after a change) are measured in the same rounds, one after
the other, so that the machine's load weighs on each alike. Default lessons: the perpendicular
bisector to 25 s and the circumcircle to 60 s (examples/). Exit status 1 when a ratio is above
the goal (for CPU time and for elapsed time alike).
"""
import argparse, os, re, resource, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOAL = 1.3


def measure(cmd):
    """(CPU ms, elapsed ms) of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    elapsed = (time.perf_counter() - start) * 1000
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000, elapsed


def instructions(cmd):
    with tempfile.TemporaryDirectory() as tmp:
        run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + tmp + "/out"] + cmd,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return sum(int(n) for n in re.findall(r"Collected : (\d+)", run.stderr))  # every thread


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("plexida", nargs="+", help="programs, then LESSON:SECONDS items")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--instructions", action="store_true")
    args = parser.parse_intermixed_args()
    programs = [p for p in args.plexida if ":" not in p]
    lessons = [p for p in args.plexida if ":" in p] or ["perpendicular-bisector:25", "circumcircle:60"]
    missed = False
    with tempfile.TemporaryDirectory() as tmp:
        for lesson in lessons:
            name, seconds = lesson.split(":")
            script = os.path.join(ROOT, "examples", name + ".plx")
            commands = []
            for i, program in enumerate(programs):
                plain = [program, "--headless", "--max-time", seconds, script]
                gif = os.path.join(tmp, f"{name}-{i}.gif")
                commands.append((plain, plain[:-1] + ["--record", gif, script], gif))
            if args.instructions:
                for program, (plain, recorded, gif) in zip(programs, commands):
                    a, b = instructions(plain) / 1e6, instructions(recorded) / 1e6
                    missed |= b / a > GOAL
                    print(f"{name:24s} {program}: without {a:6.1f}  with GIF {b:6.1f} M instructions  "
                          f"ratio {b / a:.2f} (goal <= {GOAL})  GIF {os.path.getsize(gif)} bytes")
                continue
            for plain, recorded, _ in commands:  # warm-up
                measure(plain)
                measure(recorded)
            samples = [([], []) for _ in commands]
            for _ in range(args.runs):
                for (plain, recorded, _), (without, with_gif) in zip(commands, samples):
                    without.append(measure(plain))
                    with_gif.append(measure(recorded))
            for program, (_, _, gif), (without, with_gif) in zip(programs, commands, samples):
                line = f"{name:24s} {program}:"
                for what, k in (("CPU", 0), ("elapsed", 1)):
                    a = statistics.median(s[k] for s in without)
                    b = statistics.median(s[k] for s in with_gif)
                    missed |= b / a > GOAL
                    line += f"  {what} {a:5.1f} / {b:5.1f} ms ratio {b / a:.2f}"
                print(line + f"  (goal <= {GOAL}, medians of {args.runs})  GIF {os.path.getsize(gif)} bytes")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
