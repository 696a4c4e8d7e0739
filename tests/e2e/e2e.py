#!/usr/bin/env python3
"""Starts the built program as a reader would, on a real display, and checks what it did.

usage: e2e.py --program P --drive LIB --makebook M --display D [--xfail WHY] CASE

D is offscreen, xvfb (Xvfb with openbox), weston (weston's headless backend) or none (no
display at all). The case is a function in cases.py. Exits 0 when the case passes, 1 when it
fails, 77 when the display's programs are missing. With --xfail the case is known to fail: its
failure passes and its passing fails, so that the mark is removed once the fault is mended.
See README.md.
"""

import argparse
import contextlib
import glob
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SKIP = 77
# A debug build under the sanitizers starts slowly on a loaded machine.
RUN_LIMIT_S = 120


class Skip(Exception):
    pass


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            raise Skip(f"{tool} is not installed")


def wait_until(test, limit_s, what):
    end = time.monotonic() + limit_s
    while time.monotonic() < end:
        if test():
            return
        time.sleep(0.05)
    raise Failure(f"{what} within {limit_s} s")


# Environment variables that would tie the child to the display the tests were started from.
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET",
                     "XAUTHORITY")


def clean_environment():
    env = {k: v for k, v in os.environ.items()
           if k not in DISPLAY_VARIABLES and not k.startswith("XDG_") and k != "LD_PRELOAD"}
    env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
    return env


# --- The displays: each yields the variables that put the program on it ---

@contextlib.contextmanager
def offscreen_display(work):
    yield {"QT_QPA_PLATFORM": "offscreen"}


@contextlib.contextmanager
def no_display(work):
    yield {}


@contextlib.contextmanager
def servers():
    """Started background processes, ended (by their own ids) when the display is done."""
    started = []
    try:
        yield started
    finally:
        for proc in reversed(started):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


def start_x_server(work, attempt, started):
    """Xvfb with openbox on a free display; the variables that reach it, or None when the
    server or the window manager could not start."""
    log = open(work / f"xvfb{attempt}.log", "wb")
    # A display number of its own, at random among many: Xvfb refuses one that is taken. (Its
    # own choice with -displayfd races with other servers started at the same moment.)
    number = str(random.randrange(100, 30000))
    env = {"DISPLAY": ":" + number, "QT_QPA_PLATFORM": "xcb"}
    server = subprocess.Popen(["Xvfb", env["DISPLAY"], "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], stdout=log, stderr=subprocess.STDOUT)
    started.append(server)
    wm_env = clean_environment() | env | {"XDG_CONFIG_HOME": str(work / "wm-config")}

    def root_has(name):
        out = subprocess.run(["xprop", "-root", "-notype", name], env=wm_env,
                             capture_output=True, text=True).stdout
        return out.startswith(name) and "not found" not in out

    wait_until(lambda: server.poll() is not None or xprop_answers(wm_env), 30,
               "Xvfb did not start")
    if server.poll() is not None:
        return None
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=wm_env, stdout=log,
                          stderr=subprocess.STDOUT)
    started.append(wm)
    wait_until(lambda: root_has("_NET_SUPPORTING_WM_CHECK") or wm.poll() is not None or
               server.poll() is not None, 30, "openbox did not start")
    if wm.poll() is not None or server.poll() is not None:
        return None
    # openbox names itself on the root window a moment before it manages new windows; a
    # window mapped in that moment is never shown.
    time.sleep(1)
    return env


def xprop_answers(env):
    """Whether the X server of the display answers."""
    return subprocess.run(["xprop", "-root", "-notype", "_NET_SUPPORTED"], env=env,
                          capture_output=True).returncode == 0


@contextlib.contextmanager
def xvfb_display(work):
    need("Xvfb", "openbox", "xprop")
    with servers() as started:
        # Another server on the machine that goes away at the wrong moment can take the
        # display number from under this one: then it starts again on another.
        for attempt in range(5):
            env = start_x_server(work, attempt, started)
            if env:
                yield env
                return
            time.sleep(random.uniform(0.2, 1.0))
        logs = "".join(p.read_text(errors="replace") for p in sorted(work.glob("xvfb*.log")))
        raise Failure("Xvfb with openbox did not start: " + logs)


def qt_wayland_plugin():
    patterns = [p + "/platforms/libqwayland-*.so" for p in
                os.environ.get("QT_PLUGIN_PATH", "").split(":") if p]
    patterns += ["/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so",
                 "/usr/lib/qt6/plugins/platforms/libqwayland-*.so"]
    return any(glob.glob(p) for p in patterns)


@contextlib.contextmanager
def weston_display(work):
    need("weston")
    if not qt_wayland_plugin():
        raise Skip("Qt's wayland platform plugin is not installed (qt6-wayland)")
    runtime = work / "weston-runtime"
    runtime.mkdir(mode=0o700)
    name = f"orv-e2e-{os.getpid()}"
    with servers() as started:
        log = open(work / "weston.log", "wb")
        started.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={name}", "--width=1280",
             "--height=1024", "--idle-time=0"],
            env=clean_environment() | {"XDG_RUNTIME_DIR": str(runtime)},
            stdout=log, stderr=subprocess.STDOUT))
        wait_until(lambda: (runtime / name).exists() or started[0].poll() is not None, 30,
                   "weston did not start")
        expect(started[0].poll() is None,
               "weston ended: " + (work / "weston.log").read_text(errors="replace"))
        # The headless backend has no seat, and Qt's Wayland input method reaches for the
        # seat's text input whenever a text box with the focus paints its cursor (a crash in Qt
        # that a desktop with a keyboard never meets): the program runs without an input method.
        yield {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": name,
               "XDG_RUNTIME_DIR": str(runtime), "QT_IM_MODULE": "none"}


# What libwayland says when Qt 6.4's Wayland client frees one of its objects twice.
WAYLAND_RACE = "wl_proxy_unref: Assertion `proxy->refcount > 0' failed."

DISPLAYS = {"offscreen": offscreen_display, "xvfb": xvfb_display, "weston": weston_display,
            "none": no_display}


def stacks_of(pid):
    """Where each thread of a program that does not end stands, when gdb is there to say."""
    if shutil.which("gdb") is None:
        return ""
    try:
        return "\nstacks:\n" + subprocess.run(
            ["gdb", "-q", "-batch", "-p", str(pid), "-ex", "thread apply all bt"],
            capture_output=True, text=True, timeout=60).stdout
    except subprocess.TimeoutExpired:
        return ""


# --- One case: the files it starts the program on, and each run of the program ---

class Run:
    def __init__(self, args, status, stdout, stderr, events):
        self.args, self.status, self.stdout, self.stderr = args, status, stdout, stderr
        self.events = events
        self.described = False

    def of(self, event):
        return [e for e in self.events if e.get("event") == event]

    def boxes(self):
        return self.of("box")

    def window(self, name):
        found = [e for e in self.of("window") if e["name"] == name]
        expect(found, f"the window {name} did not come on the screen")
        return found[-1]

    def finished_script(self):
        return bool(self.of("done"))

    def describe(self):
        self.described = True
        lines = [f"$ bramwick {' '.join(self.args)}", f"  status {self.status}"]
        lines += ["  log: " + json.dumps(e, ensure_ascii=False) for e in self.events]
        lines += ["  stderr: " + line for line in self.stderr.splitlines()]
        return "\n".join(lines)


class Started:
    """A run of the program under way."""

    def __init__(self, case, args, proc, log, out, err):
        self.case, self.args, self.proc = case, args, proc
        self.log, self.out, self.err = log, out, err

    def stop(self):
        """Kills a run the case left running (it failed before waiting for it)."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def events(self):
        if not self.log.exists():
            return []
        return [json.loads(line) for line in self.log.read_text().splitlines() if line]

    def wait_for(self, test, what, limit_s=60):
        """Waits until test(events) holds, while the program runs."""
        wait_until(lambda: test(self.events()) or self.proc.poll() is not None, limit_s, what)
        expect(test(self.events()), f"{what}: the program ended first")

    def wait(self, limit_s=RUN_LIMIT_S, finish=True):
        proc, log, out, err = self.proc, self.log, self.out, self.err
        status = None
        end = time.monotonic() + limit_s
        while status is None:
            try:
                status = proc.wait(0.1)
            except subprocess.TimeoutExpired:
                # A step the library gave up on will not be done: no need to wait longer.
                stuck = log.exists() and '"event":"stuck"' in log.read_text()
                if stuck or time.monotonic() > end:
                    where = stacks_of(proc.pid)
                    proc.kill()
                    proc.wait()
                    status = "killed: a step could not be done" if stuck else \
                        f"killed after {limit_s} s"
        stdout = out.read_text(errors="replace")
        stderr = err.read_text(errors="replace")
        if not isinstance(status, int):
            stderr += where
        run = Run(self.args, status, stdout, stderr, self.events())
        return self.finish(run) if finish else run

    def finish(self, run):
        """Keeps the run with the case's, and fails the case on a kill, a signal, a sanitizer's
        report or a step not done."""
        status, stderr = run.status, run.stderr
        self.case.runs.append(run)
        expect(isinstance(status, int), f"the program did not end by itself ({status})")
        if status < 0:
            raise Failure(f"the program ended on signal {signal.Signals(-status).name}")
        for finding in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
            expect(finding not in stderr, "the sanitizers reported: " + finding)
        expect(not run.of("stuck"), f"a step was not done: {run.of('stuck')}")
        return run


class Case:
    def __init__(self, options, work, display_name, display_env):
        self.program = os.path.abspath(options.program)
        self.makebook = os.path.abspath(options.makebook)
        self.drive = os.path.abspath(options.drive)
        self.display, self.display_env = display_name, display_env
        self.dir = work / "files"
        self.home = work / "home"
        self.config = self.home / "config"
        self.data = self.home / "data"
        self.runtime = self.home / "runtime"
        self.cwd = work / "cwd"
        for folder in (self.dir, self.config, self.data, self.cwd, self.home / "data-dirs"):
            folder.mkdir(parents=True)
        self.runtime.mkdir(mode=0o700)
        self.settings = self.config / "vardel" / "vardel.conf"
        self.runs = []
        self.started = 0
        self.preload = self._preload()
        self.endings = []

    def _preload(self):
        """The driver, behind the sanitizer runtimes when the program was built with them: they
        must come first among the libraries."""
        libs = []
        ldd = subprocess.run(["ldd", self.program], capture_output=True, text=True).stdout
        for line in ldd.splitlines():
            parts = line.split()
            if len(parts) >= 3 and parts[0].startswith(("libasan.", "libubsan.")):
                libs.append(parts[2])
        self.sanitized = bool(libs)
        return ":".join(libs + [self.drive])

    def environment(self, display=True):
        env = clean_environment() | {
            "XDG_CONFIG_HOME": str(self.config), "XDG_DATA_HOME": str(self.data),
            "XDG_RUNTIME_DIR": str(self.runtime),
            # No system-wide book is found.
            "XDG_DATA_DIRS": str(self.home / "data-dirs"),
        }
        if display:
            env |= self.display_env
        if self.sanitized:
            suppressions = Path(__file__).resolve().parent / "lsan.supp"
            env["LSAN_OPTIONS"] = ":".join(
                o for o in (os.environ.get("LSAN_OPTIONS"), f"suppressions={suppressions}",
                            "print_suppressions=0") if o)
        return env

    def start(self, args=(), steps=(), display=True, driven=True, env=None):
        """Starts the program with the arguments and the steps, and returns at once; wait() on
        what it returns ends as run() does. env adds variables of the run's own."""
        args = [str(a) for a in args]
        n = self.started
        self.started += 1
        log = self.home / f"run{n}.log"
        script = self.home / f"run{n}.script"
        script.write_text("".join(json.dumps(s) + "\n" for s in steps))
        environment = self.environment(display) | (env or {})
        if driven:
            environment |= {"LD_PRELOAD": self.preload, "ORV_E2E_SCRIPT": str(script),
                            "ORV_E2E_LOG": str(log)}
        out, err = self.home / f"run{n}.out", self.home / f"run{n}.err"
        with open(out, "wb") as stdout, open(err, "wb") as stderr:
            proc = subprocess.Popen([self.program] + args, cwd=self.cwd, env=environment,
                                    stdout=stdout, stderr=stderr)
        started = Started(self, args, proc, log, out, err)
        self.on_end(started.stop)
        return started

    def run(self, args=(), steps=(), display=True, limit_s=RUN_LIMIT_S, driven=True,
            retried=False):
        """Starts the program with the arguments, plays the steps in it, and waits for it to end
        by itself."""
        started = self.start(args, steps, display, driven)
        run = started.wait(limit_s, finish=False)
        # Qt 6.4's Wayland client now and then races its own event thread while the first
        # window comes up, and libwayland aborts (fixed in later Qt). A run that died so before
        # any step was played has done nothing yet: it is started once more, and said so.
        if (run.status == -signal.SIGABRT and WAYLAND_RACE in run.stderr and not retried and
                not any(e.get("event") == "step" for e in run.events)):
            print(f"retried: {' '.join(run.args)} ended on the Wayland client's race at start")
            started.log.unlink(missing_ok=True)
            return self.run(args, steps, display, limit_s, driven, retried=True)
        return started.finish(run)


    def book(self, sections=40, name="vardel.mdb"):
        """A sample book made by makebook."""
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run([self.makebook, "--sections", str(sections), str(path)], check=True,
                       capture_output=True)
        return path

    def settings_written(self):
        return self.settings.exists()

    def on_end(self, work):
        """Work for end() to do: letting go of a lock held for a run, say."""
        self.endings.append(work)

    def end(self):
        while self.endings:
            self.endings.pop()()

    def each(self, rows, check):
        """Checks every row of a table, all of them even when one fails, and fails naming the
        rows that did."""
        failed = []
        for name, row in rows.items():
            try:
                check(name, row)
                print(f"ok: {name}")
            except Skip as why:
                print(f"skipped: {name}: {why}")
            except Failure as why:
                failed.append(f"{name}: {why}")
                print(f"FAILED: {name}: {why}")
                if self.runs and not self.runs[-1].described:
                    print(self.runs[-1].describe())
            finally:
                self.end()
        expect(not failed, f"{len(failed)} of {len(rows)} rows failed:\n  " + "\n  ".join(failed))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--drive", required=True)
    parser.add_argument("--makebook", required=True)
    parser.add_argument("--display", required=True, choices=DISPLAYS)
    parser.add_argument("--xfail")
    parser.add_argument("case")
    options = parser.parse_args()

    # The cases import this file as e2e: the same module, not a second copy of it.
    sys.modules.setdefault("e2e", sys.modules[__name__])
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    import cases
    test = getattr(cases, options.case, None)
    if test is None:
        print(f"FAIL: no case {options.case} in cases.py")
        return 1

    with tempfile.TemporaryDirectory(prefix="orv-e2e-") as folder:
        work = Path(folder)
        case = None
        try:
            with DISPLAYS[options.display](work) as display_env:
                case = Case(options, work, options.display, display_env)
                try:
                    test(case)
                finally:
                    case.end()
        except Skip as why:
            print(f"SKIPPED: {why}")
            return SKIP
        except Failure as why:
            if case:
                for run in case.runs:
                    if not run.described:
                        print(run.describe())
            if options.xfail:
                print(f"XFAIL ({options.xfail}): {why}")
                return 0
            print(f"FAIL: {why}")
            return 1
    if options.xfail:
        print(f"XPASS: the case passes now; remove its mark ({options.xfail})")
        return 1
    print(f"PASS: {options.case} on {options.display}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
