#!/usr/bin/env python3
"""Every figure of what Flightwire costs the machine beside the simulator, measured in one run.

Called by scripts/bench after the build. Prints, with the build flags measured:
  - one tick against its floor (tick_bench --pairs), GetHdg per call over every grid cell, what
    recording adds to a tick whose flight file changed against that file's read (--recording);
  - start-up to the splash and to the main window, against a bare Qt program with as many widgets,
    in interleaved pairs (medians, ratio of the medians);
  - resident memory idle and with the map open, against the same peer (with a browser view);
  - processor time idle, and monitoring with the map closed at real time and at a time scale.
Idle means start-up is over: at least a few seconds after the main window and the start-up sound's
player process ended; the idle processor window lasts at least 100 s (one clock tick 0.01 %).
The stand-ins (the airline's server, the simulator's save module) run on loopback as in the demo,
the windows on a private Xvfb display.
"""
import argparse
import glob
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def log(msg):
    print(msg, flush=True)


# The shortest idle window: one clock tick (10 ms) over 100 s is 0.01 %, half the goal.
IDLE_SECONDS = 100


def median(values):
    return statistics.median(values) if values else float("nan")


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.dir = args.dir
        self.procs = []
        self.flightwire = os.path.join(self.build, "src/gui/flightwire")
        self.bare = os.path.join(self.build, "tests/bench/flightwire-bare")
        self.bare_web = os.path.join(self.build, "tests/bench/flightwire-bare-web")
        self.sim = os.path.join(self.build, "tools/savemodule/flightwire-sim")
        self.server = os.path.join(self.build, "tools/server/flightwire-server")
        self.widgets = 190

    # ---------------------------------------------------------------- processes
    def start(self, cmd, env=None, out=None):
        p = subprocess.Popen(cmd, env=env, stdout=out or subprocess.DEVNULL, stderr=subprocess.STDOUT,
                             start_new_session=True)
        self.procs.append(p)
        return p

    def stop(self, p, sig=signal.SIGTERM, timeout=20):
        if p.poll() is None:
            p.send_signal(sig)
            try:
                p.wait(timeout)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        # What the program left behind in its session (browser helper processes).
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        if p in self.procs:
            self.procs.remove(p)

    def cleanup(self):
        for p in list(reversed(self.procs)):
            self.stop(p, timeout=5)

    # ---------------------------------------------------------------- stand-ins
    def setup(self):
        os.makedirs(os.path.join(self.dir, "server/downloads"), exist_ok=True)
        for sub in ("wine", "program", "home", "run"):
            shutil.rmtree(os.path.join(self.dir, sub), ignore_errors=True)
            os.makedirs(os.path.join(self.dir, sub))
        subprocess.run(["bash", os.path.join(ROOT, "tools/sounds/make-sounds"),
                        os.path.join(self.dir, "server/downloads")], check=True, stdout=subprocess.DEVNULL)
        out = open(os.path.join(self.dir, "server.out"), "w")
        self.start([self.server, "--port", "0", "--data", os.path.join(self.dir, "server"), "--send-interval", "1"],
                   out=out)
        port = None
        for _ in range(100):
            m = re.search(r"^listening on 127\.0\.0\.1:(\d+)", open(os.path.join(self.dir, "server.out")).read(), re.M)
            if m:
                port = m.group(1)
                break
            time.sleep(0.1)
        if not port:
            sys.exit("bench: the server did not start")
        self.base = f"http://127.0.0.1:{port}"
        self.prefix = os.path.join(self.dir, "wine")
        subprocess.run([self.sim, "install", "--prefix", self.prefix], check=True, stdout=subprocess.DEVNULL)
        fs = os.path.join(self.prefix, "drive_c/Program Files/Microsoft Games/FS2002")
        downloads = os.path.join(self.dir, "server/downloads")
        shutil.copy(os.path.join(downloads, "autosave.dll"), os.path.join(fs, "Modules/AutoSave.dll"))
        shutil.copy(os.path.join(downloads, "autosave.cfg"), os.path.join(fs, "AutoSave.cfg"))
        self.fly = None
        self.fly_at(1)
        # A private display.
        n = 90
        while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            n += 1
        self.display = f":{n}"
        self.start(["Xvfb", self.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"])
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                break
            time.sleep(0.05)
        time.sleep(0.5)

    def fly_at(self, scale):
        if self.fly:
            self.stop(self.fly)
        self.fly = self.start([self.sim, "fly", "--prefix", self.prefix, "--plan", "KLAX to KDEN", "--time-scale",
                               str(scale), "--quiet"])
        time.sleep(1)

    def env(self, map_open, report=None):
        cfg = os.path.join(self.dir, "config")
        shutil.rmtree(cfg, ignore_errors=True)
        os.makedirs(os.path.join(cfg, "Flightwire"))
        ini = os.path.join(cfg, "Flightwire/Flightwire.ini")
        with open(ini, "w") as f:
            f.write("[Pilot]\nUSERNAME=demo\nPSWRD=demo\nPILNO=1234\n[Options]\noptFltType=2\n"
                    f"Map={'Y' if map_open else 'N'}\n[Screen]\nLeft=150\nTop=150\nMap-Left=6300\nMap-Top=150\n")
        os.chmod(ini, 0o600)
        e = dict(os.environ)
        e.update({
            "DISPLAY": self.display, "XDG_CONFIG_HOME": cfg, "HOME": os.path.join(self.dir, "home"),
            "WINEPREFIX": self.prefix, "FLW_PROGRAM_DIR": os.path.join(self.dir, "program"),
            "FLW_SERVER_BASE": self.base, "FLW_MAP_BASE": self.base + "/public/map",
            "FLW_BOXOFFICE_BASE": self.base + "/public/boxoffice", "FLW_WEATHER_BASE": self.base + "/public/weather",
            "FLW_TIMEDIST_BASE": self.base + "/public/timedistance", "QTWEBENGINE_DISABLE_SANDBOX": "1",
            "XDG_RUNTIME_DIR": os.path.join(self.dir, "run"),
        })
        e.pop("QT_QPA_PLATFORM", None)
        if report:
            e["FLW_STARTUP_REPORT"] = report
        return e

    # ---------------------------------------------------------------- one program's start-up
    def launch(self, cmd, env, timeout=60):
        """Starts cmd with a start-up report; returns (process, figures) once its main window painted."""
        report = os.path.join(self.dir, "startup.txt")
        if os.path.exists(report):
            os.remove(report)
        env = dict(env)
        env["FLW_STARTUP_REPORT"] = report
        t0 = time.monotonic_ns()
        p = self.start(cmd, env=env)
        deadline = time.monotonic() + timeout
        lines = {}
        while time.monotonic() < deadline:
            if os.path.exists(report):
                text = open(report).read()
                if "ready\n" in text:
                    for line in text.splitlines():
                        parts = line.split()
                        if len(parts) == 2:
                            lines[parts[0]] = int(parts[1])
                    break
            if p.poll() is not None:
                break
            time.sleep(0.01)
        if "frmFlightwire" not in lines:
            self.stop(p)
            sys.exit(f"bench: {os.path.basename(cmd[0])} did not show its main window")
        return p, {
            "splash_ms": (lines["frmSplash"] - t0) / 1e6,
            "main_ms": (lines["frmFlightwire"] - t0) / 1e6 - lines.get("slept_ms", 0),
            "slept_ms": lines.get("slept_ms", 0),
            "widgets": lines.get("widgets", 0),
        }

    def flightwire_cmd(self, *extra):
        return [self.flightwire, *extra]

    # ---------------------------------------------------------------- figures
    def startup(self, pairs):
        env = self.env(map_open=False)
        p, first = self.launch(self.flightwire_cmd(), env)  # warm-up: downloads, caches, widget count
        # The peer builds as many widgets as Flightwire builds in all, windows built after the main one too.
        self.widgets = first["widgets"]
        report = os.path.join(self.dir, "startup.txt")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            m = re.search(r"^widgets_built (\d+)$", open(report).read(), re.M)
            if m:
                self.widgets = max(self.widgets, int(m.group(1)))
                break
            time.sleep(0.1)
        self.stop(p)
        bare = [self.bare, "--widgets", str(self.widgets)]
        p, _ = self.launch(bare, env)
        self.stop(p)
        fw, peer = [], []
        for i in range(pairs):
            order = [("fw", self.flightwire_cmd()), ("peer", bare)]
            if i % 2:
                order.reverse()
            for who, cmd in order:
                p, fig = self.launch(cmd, self.env(map_open=False))
                self.stop(p)
                (fw if who == "fw" else peer).append(fig)
        return fw, peer

    def tree(self, pid):
        """pid and every process below it."""
        pids, todo = [], [pid]
        while todo:
            q = todo.pop()
            pids.append(q)
            for kids in glob.glob(f"/proc/{q}/task/*/children"):
                try:
                    todo += [int(k) for k in open(kids).read().split()]
                except OSError:
                    pass
        return pids

    def memory(self, pid):
        """(resident MB of the process, resident MB of its tree, proportional MB of its tree)."""
        def field(path, key):
            try:
                for line in open(path):
                    if line.startswith(key):
                        return int(line.split()[1]) / 1024
            except OSError:
                pass
            return 0
        pids = self.tree(pid)
        rss = field(f"/proc/{pid}/status", "VmRSS:")
        tree_rss = sum(field(f"/proc/{q}/status", "VmRSS:") for q in pids)
        tree_pss = sum(field(f"/proc/{q}/smaps_rollup", "Pss:") for q in pids)
        return rss, tree_rss, tree_pss

    def libraries(self, pid):
        try:
            maps = open(f"/proc/{pid}/maps").read()
        except OSError:
            return []
        found = []
        for lib in ("libQt6WebEngineCore", "libGLX_mesa", "libgallium", "swrast_dri", "libLLVM", "libQt6Multimedia",
                    "libgstreamer"):
            if lib in maps:
                found.append(lib)
        return found

    def cpu_ticks(self, pid):
        """Processor time of the process tree in clock ticks, as the kernel accounts it to each process:
        utime + stime (every thread, also those that have ended) + cutime + cstime (children waited for)."""
        total = 0
        for q in self.tree(pid):
            try:
                fields = open(f"/proc/{q}/stat").read().rsplit(")", 1)[1].split()
                total += sum(int(fields[i]) for i in (11, 12, 13, 14))  # fields 14-17 of proc(5)
            except (OSError, ValueError, IndexError):
                pass
        return total

    def live_threads_ns(self, pid):
        """Run time in nanoseconds of each thread alive now (schedstat), by thread: exact, but a thread
        that ends takes its time with it."""
        times = {}
        for q in self.tree(pid):
            for st in glob.glob(f"/proc/{q}/task/*/schedstat"):
                try:
                    times[st] = int(open(st).read().split()[0])
                except (OSError, ValueError, IndexError):
                    pass
        return times

    def settle(self, pid, at_least=5, at_most=20):
        """Waits until start-up is over: at least `at_least` seconds, and until the program has no
        child process left (the start-up sound's player has ended), at most `at_most` seconds.
        Returns the seconds waited."""
        t0 = time.monotonic()
        while time.monotonic() - t0 < at_most:
            if time.monotonic() - t0 >= at_least and len(self.tree(pid)) == 1:
                break
            time.sleep(0.1)
        return time.monotonic() - t0

    def cpu_share(self, pid, seconds):
        """Percent of one core over the window by the processes' own accounting, its resolution (one clock
        tick over the window), and the live threads' exact run time over the window (a lower bound)."""
        hz = os.sysconf("SC_CLK_TCK")
        c0, n0, t0 = self.cpu_ticks(pid), self.live_threads_ns(pid), time.monotonic_ns()
        time.sleep(seconds)
        c1, n1, t1 = self.cpu_ticks(pid), self.live_threads_ns(pid), time.monotonic_ns()
        window = (t1 - t0) / 1e9
        live = sum(n1[t] - n0[t] for t in n1.keys() & n0.keys())
        return 100.0 * (c1 - c0) / hz / window, 100.0 / hz / window, 100.0 * live / (t1 - t0)

    def answer_questions(self, env, seconds):
        """A stand-in pilot, as the demo's: any window of ours but the main and map windows is a question,
        answered with its default button (Return), but Yes to the aircraft's airline (its default, No,
        keeps looking and ends in the cruise-speed box, which takes no default)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=env,
                                 capture_output=True, text=True).stdout.split()
            for w in ids:
                name = subprocess.run(["xdotool", "getwindowname", w], env=env, capture_output=True,
                                      text=True).stdout.strip()
                if name and not name.startswith("FLW  v"):
                    key = "y" if name == "Confirm Airline and Flight#" else "Return"
                    subprocess.run(["xdotool", "windowfocus", w, "key", key], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)

    def requests(self):
        """How many requests the airline's server has logged (monitoring asks it every tick or so)."""
        try:
            return sum(1 for _ in open(os.path.join(self.dir, "server/requests.log")))
        except OSError:
            return 0

    def monitoring_cpu(self, scale, seconds):
        self.fly_at(scale)
        env = self.env(map_open=False)
        p, _ = self.launch(self.flightwire_cmd("--start"), env)
        # The first tick asks about the aircraft; answered, the reports follow.
        self.answer_questions(env, 30)
        before = self.requests()
        share, resolution, live = self.cpu_share(p.pid, seconds)
        asked = self.requests() - before
        self.stop(p)
        return share, live, asked


def tick_instructions(tick_bench, cycles=2):
    """The same ticks and floor calls counted in instructions (callgrind), which a busy machine does not
    change; the kernel's share of the reads is not in them."""
    if not shutil.which("valgrind") or not shutil.which("callgrind_annotate"):
        log("instructions: valgrind is not installed; skipped")
        return
    out = os.path.join("/tmp", f"flightwire-bench-callgrind.{os.getpid()}")
    try:
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", "--toggle-collect=*Measured*",
                        tick_bench, "--cycles", str(cycles)], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        text = subprocess.run(["callgrind_annotate", "--inclusive=yes", out], capture_output=True, text=True).stdout
    finally:
        if os.path.exists(out):
            os.remove(out)
    counts = {}
    for name in ("MeasuredFloor", "MeasuredQuietTick", "MeasuredReportingTick"):
        m = re.search(rf"^\s*([\d,]+) .*{name}\(.*\]$", text, re.M)
        counts[name] = int(m.group(1).replace(",", "")) if m else 0
    ticks = 25 * cycles
    floor = counts["MeasuredFloor"] / ticks
    quiet = counts["MeasuredQuietTick"] / (ticks - cycles)
    reporting = counts["MeasuredReportingTick"] / cycles
    mean = (counts["MeasuredQuietTick"] + counts["MeasuredReportingTick"]) / ticks
    if not floor:
        log("instructions: not counted")
        return
    log(f"instructions (callgrind, user space only): tick without a report {quiet / 1e3:.0f} k, reporting tick "
        f"{reporting / 1e3:.0f} k, mean {mean / 1e3:.0f} k; floor {floor / 1e3:.0f} k; ratio {mean / floor:.2f}")


def fmt(v, unit=""):
    return f"{v:.1f}{unit}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--dir", default="/tmp/flightwire-bench")
    ap.add_argument("--pairs", type=int, default=int(os.environ.get("BENCH_PAIRS", "9")))
    ap.add_argument("--cpu-seconds", type=int, default=int(os.environ.get("BENCH_CPU_SECONDS", "60")))
    ap.add_argument("--time-scale", type=int, default=int(os.environ.get("TIME_SCALE", "30")))
    args = ap.parse_args()
    b = Bench(args)

    cache = open(os.path.join(b.build, "CMakeCache.txt")).read()
    def cached(key):
        m = re.search(rf"^{key}:[A-Z]+=(.*)$", cache, re.M)
        return m.group(1) if m else ""
    build_type = cached("CMAKE_BUILD_TYPE")
    compiler = subprocess.run([cached("CMAKE_CXX_COMPILER"), "--version"], capture_output=True,
                              text=True).stdout.splitlines()[0]
    log(f"build: {build_type}, {compiler}, flags: {cached('CMAKE_CXX_FLAGS')} "
        f"{cached('CMAKE_CXX_FLAGS_' + build_type.upper())}".rstrip())
    log(f"machine: {os.cpu_count()} cores, load {os.getloadavg()[0]:.2f}")

    log("\n== one tick against its floor (the default switches; the same three file reads + one vector pass)")
    tick_bench = os.path.join(b.build, "tests/bench/tick_bench")
    subprocess.run([tick_bench, "--pairs", "21"], check=True)
    tick_instructions(tick_bench)
    subprocess.run([tick_bench, "--hdg", "21"], check=True)
    log("\n== what recording costs a tick whose flight file changed, against that file's read")
    subprocess.run([tick_bench, "--recording", "15"], check=True)

    try:
        b.setup()
        log(f"\n== start-up, {args.pairs} interleaved pairs (Xvfb; a logged-in pilot, map closed; "
            "main window with the deliberate waits left out)")
        fw, peer = b.startup(args.pairs)
        log(f"widgets: Flightwire {b.widgets}, peer {b.widgets}; Flightwire's deliberate waits "
            f"{median([f['slept_ms'] for f in fw]):.0f} ms")
        for key, label, goal in (("splash_ms", "exec to the splash", 1.5), ("main_ms", "exec to the main window", 2)):
            a, p = median([f[key] for f in fw]), median([f[key] for f in peer])
            log(f"{label:28s} Flightwire median {a:7.1f} ms (min {min(f[key] for f in fw):.1f}, "
                f"max {max(f[key] for f in fw):.1f})   bare {p:6.1f} ms   ratio {a / p:5.2f} (goal <= {goal})")

        log("\n== resident memory (MB; process / process tree RSS / tree PSS)")
        p, _ = b.launch(b.flightwire_cmd(), b.env(map_open=False))
        settled = b.settle(p.pid)
        idle = b.memory(p.pid)
        libs = b.libraries(p.pid)
        b.stop(p)
        q, _ = b.launch([b.bare, "--widgets", str(b.widgets)], b.env(map_open=False))
        b.settle(q.pid)
        idle_peer = b.memory(q.pid)
        b.stop(q)
        log(f"idle: {settled:.1f} s after the main window, start-up over (the start-up sound's player ended)")
        log(f"idle, no map       Flightwire {idle[0]:6.1f} / {idle[1]:6.1f} / {idle[2]:6.1f}   "
            f"bare {idle_peer[0]:6.1f} / {idle_peer[1]:6.1f} / {idle_peer[2]:6.1f}   "
            f"ratio {idle[0] / idle_peer[0]:.2f} (goal < 60 MB)")
        log(f"  libraries mapped while idle: {', '.join(libs) if libs else 'none of the web engine, GL or media'}")
        # The map shows a page once monitoring knows the position.
        env = b.env(map_open=True)
        p, _ = b.launch(b.flightwire_cmd("--start"), env)
        b.answer_questions(env, 30)
        mapped = b.memory(p.pid)
        mapped_libs = b.libraries(p.pid)
        b.stop(p)
        env = b.env(map_open=False)
        env["FLW_BENCH_WEB"] = (b.base + "/public/map/maps/map.adp?latlongtype=decimal&latitude=33.9156"
                                "&longitude=-118.4214&zoom=0")
        q, _ = b.launch([b.bare_web, "--widgets", str(b.widgets)], env)
        time.sleep(12)
        mapped_peer = b.memory(q.pid)
        b.stop(q)
        log(f"map open           Flightwire {mapped[0]:6.1f} / {mapped[1]:6.1f} / {mapped[2]:6.1f}   "
            f"bare+web {mapped_peer[0]:6.1f} / {mapped_peer[1]:6.1f} / {mapped_peer[2]:6.1f}   "
            f"ratio (tree PSS) {mapped[2] / mapped_peer[2]:.2f}")
        log(f"  libraries mapped with the map open: {', '.join(mapped_libs)}")

        # The idle window is long enough that one clock tick over it stays below the goal (0.02 %).
        idle_seconds = max(args.cpu_seconds, IDLE_SECONDS)
        log(f"\n== processor time (% of one core over {args.cpu_seconds} s windows, idle over {idle_seconds} s from "
            "the end of start-up; whole process tree: each process's utime + stime, threads that ended included, "
            "+ cutime + cstime of children that ended)")
        p, _ = b.launch(b.flightwire_cmd(), b.env(map_open=False))
        b.settle(p.pid, at_least=3)
        idle_cpu, idle_resolution, idle_live = b.cpu_share(p.pid, idle_seconds)
        b.stop(p)
        q, _ = b.launch([b.bare, "--widgets", str(b.widgets)], b.env(map_open=False))
        b.settle(q.pid, at_least=3)
        idle_cpu_peer, _, idle_live_peer = b.cpu_share(q.pid, idle_seconds)
        b.stop(q)
        resolution = 100.0 / os.sysconf("SC_CLK_TCK") / args.cpu_seconds
        log(f"resolution: one clock tick over the window = {resolution:.3f} % (idle {idle_resolution:.4f} %); in "
            "brackets the run time of the threads alive at both ends (exact to the nanosecond, without threads "
            "that ended)")
        log(f"idle, not monitoring                    Flightwire {idle_cpu:.3f} % ({idle_live:.4f} %)   "
            f"bare {idle_cpu_peer:.3f} % ({idle_live_peer:.4f} %)   (goal < 0.02 %)")
        for scale in (1, args.time_scale):
            share, live, asked = b.monitoring_cpu(scale, args.cpu_seconds)
            label = "real time" if scale == 1 else f"time scale x{scale}"
            goal = "goal < 0.1 %" if scale == 1 else "a flight this many times as fast: its phases, sounds and " \
                "announcements as many times as often"
            log(f"monitoring, map closed, {label:17s} Flightwire {share:.3f} % ({live:.4f} %)   ({asked} requests to "
                f"the server in the window; {goal})")
    finally:
        b.cleanup()


if __name__ == "__main__":
    main()
