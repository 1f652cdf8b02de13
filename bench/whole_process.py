#!/usr/bin/env python3
"""Whole-process figures of the headless path, each printed with its goal.

usage: bench/whole_process.py PLEXIDA [--runs N] [--no-window]

  mix 1,000 / 10,000   plexida --headless --snapshot (script -> PNG) against Eukleides
                       (script -> EPS) on the same construction (bench/peers generates both),
                       run alternately; medians and the ratio Eukleides / Plexida
  --version            start-up alone
  one-point lesson     headless, to PNG
  --check              mix 1,000; 100,000 and 1,000,000 lines, and how they scale
  first frame          start to the first frame in a window, under Xvfb (tools/xvfb-run.sh)

Medians of N runs (default 7) after one warm-up, of each process's CPU time (user + system:
on a shared, busy machine far steadier than elapsed time, which --clock wall measures instead;
the first frame is always elapsed time). Eukleides is installed here with apt-get
when it is missing; nothing else depends on it. mix 10,000 and the long --check scripts reuse
names modulo 4,000, as a script holds at most 32,767 names of a type. Exit status 1 when a goal
is missed.
"""
import argparse, ctypes, ctypes.util, os, shutil, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = os.path.join(HERE, "peers")
ROOT = os.path.dirname(HERE)


def generate(path, *args):
    with open(path, "w") as f:
        subprocess.run([sys.executable, os.path.join(PEERS, args[0])] + [str(a) for a in args[1:]],
                       stdout=f, check=True)


CLOCK = "cpu"  # "cpu": user + system time of the process; "wall": elapsed time


def once(cmd):
    """One run of cmd: its time in ms by CLOCK."""
    with tempfile.TemporaryFile() as out:
        t = time.perf_counter()
        p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(p.pid, 0)
        wall = (time.perf_counter() - t) * 1000
        p.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        text = out.read()
    if p.returncode != 0 or b"Error" in text:
        sys.exit("%s failed (%d): %s" % (" ".join(cmd), p.returncode, text[-300:]))
    return (usage.ru_utime + usage.ru_stime) * 1000 if CLOCK == "cpu" else wall


def medians(runs, *cmds):
    """Runs the commands alternately (one warm-up each), returns their medians in ms."""
    for c in cmds:
        once(c)
    times = [[] for _ in cmds]
    for _ in range(runs):
        for i, c in enumerate(cmds):
            times[i].append(once(c))
    return [statistics.median(t) for t in times]


def ensure_eukleides():
    if shutil.which("eukleides"):
        return True
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print("installing eukleides (apt-get) for the comparison ...", flush=True)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update"], env=env, stdout=subprocess.DEVNULL)
    subprocess.run(sudo + ["apt-get", "install", "-y", "--no-install-recommends", "eukleides"],
                   env=env, stdout=subprocess.DEVNULL)
    return shutil.which("eukleides") is not None


class Report:
    def __init__(self):
        self.missed = 0

    def line(self, what, value, goal="", held=None):
        mark = "" if held is None else ("  ok" if held else "  MISSED")
        if held is False:
            self.missed += 1
        print("%-44s %-34s %s%s" % (what, value, goal, mark), flush=True)


def first_frame_ms(plexida, script, runs):
    """Start to the first frame in a window: the window's centre pixel leaves black (the paper
    and the logo are drawn at the first present). Runs on the X server named by DISPLAY."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
    x.XSetErrorHandler(ctypes.cast(handler, ctypes.c_void_p))
    display = x.XOpenDisplay(None)
    if not display:
        return None
    root = x.XDefaultRootWindow(display)
    w, h = 1600, 1200  # tools/xvfb-run.sh's screen

    def centre():
        image = x.XGetImage(display, root, w // 2, h // 2, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return 0
        data = ctypes.cast(image, ctypes.POINTER(ctypes.c_void_p))[2]  # XImage.data
        value = ctypes.cast(data, ctypes.POINTER(ctypes.c_uint32))[0] & 0xFFFFFF
        x.XFree(ctypes.c_void_p(data))
        x.XFree(ctypes.c_void_p(image))
        return value

    times = []
    for i in range(runs + 1):
        if centre() != 0:
            return None  # something else is on the screen
        t = time.perf_counter()
        p = subprocess.Popen([plexida, script], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        seen = None
        while time.perf_counter() - t < 20:
            if centre() != 0:
                seen = (time.perf_counter() - t) * 1000
                break
            time.sleep(0.0002)
        p.kill()
        p.wait()
        while centre() != 0 and time.perf_counter() - t < 25:
            time.sleep(0.001)
        if seen is None:
            return None
        if i > 0:
            times.append(seen)
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("plexida")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--no-window", action="store_true", help="leave out the first-frame figure")
    ap.add_argument("--clock", choices=("cpu", "wall"), default="cpu",
                    help="cpu (default): user + system time of each process, steady on a busy "
                         "machine; wall: elapsed time")
    ap.add_argument("--first-frame", metavar="SCRIPT", help=argparse.SUPPRESS)
    a = ap.parse_args()
    global CLOCK
    CLOCK = a.clock
    plexida = os.path.abspath(a.plexida)
    if a.first_frame:  # inside Xvfb: print the figure alone
        ms = first_frame_ms(plexida, a.first_frame, a.runs)
        print("none" if ms is None else "%.1f" % ms)
        return 0

    d = tempfile.mkdtemp(prefix="plx-bench-")
    f = lambda name: os.path.join(d, name)
    generate(f("mix1k.plx"), "gen_plx.py", "mix", 1000)
    generate(f("mix1k.euk"), "gen_construct.py", "mix", 1000, "euk")
    generate(f("mix10k.plx"), "gen_plx.py", "mix", 10000, 4000)
    generate(f("mix10k.euk"), "gen_construct.py", "mix", 10000, "euk")
    generate(f("100k.plx"), "gen_plx.py", "mix", 9091, 4000)      # 100,008 lines
    generate(f("1m.plx"), "gen_plx.py", "mix", 90909, 4000)       # 1,000,006 lines
    with open(f("one.plx"), "w") as out:
        out.write("POINT A, 320, 240\nEND\n")
    png = f("out.png")
    r = Report()
    print("%-44s %-34s %s" % ("figure", "%s time, median of %d" % (CLOCK, a.runs), "goal"))

    euk = ensure_eukleides()
    for n, name, goal in ((1000, "mix1k", 4.0), (10000, "mix10k", 10.0)):
        plx = [plexida, "--headless", "--snapshot", png, f(name + ".plx")]
        if euk:
            eps = ["eukleides", "-b", "--output=" + f("out.eps"), f(name + ".euk")]
            mp, me = medians(a.runs, plx, eps)
            r.line("mix %s: script -> PNG vs Eukleides -> EPS" % format(n, ","),
                   "%.1f ms vs %.1f ms = %.2fx" % (mp, me, me / mp), ">= %gx" % goal, me / mp >= goal)
        else:
            (mp,) = medians(a.runs, plx)
            r.line("mix %s: script -> PNG" % format(n, ","), "%.1f ms (no Eukleides)" % mp)

    (v,) = medians(a.runs, [plexida, "--version"])
    r.line("plexida --version", "%.2f ms" % v, "<= 2 ms", v <= 2)
    (o,) = medians(a.runs, [plexida, "--headless", "--snapshot", png, f("one.plx")])
    r.line("one-point lesson, headless -> PNG", "%.2f ms" % o, "<= 3 ms", o <= 3)
    (c1,) = medians(a.runs, [plexida, "--check", f("mix1k.plx")])
    r.line("plexida --check, mix 1,000 (11,007 lines)", "%.1f ms" % c1)
    c100k, c1m = medians(a.runs, [plexida, "--check", f("100k.plx")], [plexida, "--check", f("1m.plx")])
    r.line("plexida --check, 100,000 lines", "%.1f ms" % c100k)
    r.line("plexida --check, 1,000,000 lines", "%.1f ms" % c1m, "<= 400 ms", c1m <= 400)
    r.line("  1,000,000 / 100,000 lines", "%.2fx" % (c1m / c100k), "<= 11x", c1m / c100k <= 11)

    if not a.no_window:
        xvfb = os.path.join(ROOT, "tools", "xvfb-run.sh")
        p = subprocess.run([xvfb, sys.executable, os.path.abspath(__file__), plexida,
                            "--runs", str(a.runs), "--first-frame", f("one.plx")],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        value = p.stdout.strip().splitlines()[-1] if p.stdout.strip() else "none"
        if p.returncode == 77:
            r.line("first frame in a window (Xvfb)", "skipped: no Xvfb")
        elif value == "none":
            r.line("first frame in a window (Xvfb)", "not seen", "not slower", False)
        else:
            r.line("first frame in a window (Xvfb)", "%s ms" % value, "not slower than before")
    shutil.rmtree(d, ignore_errors=True)
    return 1 if r.missed else 0


if __name__ == "__main__":
    sys.exit(main())
