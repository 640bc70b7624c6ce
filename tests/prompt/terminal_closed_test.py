#!/usr/bin/env python3
"""A terminal closed under an interactive bash that runs quorlane, as a user
closes the window (or an ssh connection drops): bash hears the hang-up,
sends one to its jobs and ends, and the kernel sends the shell another as
bash ends. Whatever came first, the shell's save runs to its end: the
project file holds the work typed or run before the terminal closed, no
rescue file is left, and the shell ends by the hang-up (at its prompt, as
at Ctrl-D when it read the end of its input before the hang-up came).

    terminal_closed_test.py <quorlane> [runs]

Each run opens the project in quorlane, imports a source and closes the
terminal: at quorlane's prompt, running a script, and running a script
whose output goes through `tee` (which the hang-up ends too). The runs go
four at a time, each in a process that adopts what its bash leaves behind
(a child subreaper), so that it sees how the shell ended. Each run prints
"ok" or "FAILED" with what the terminal showed; the last line counts them.
"""
import ctypes
import glob
import multiprocessing
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Generous: a loaded machine or a sanitizer build is slow, and nothing here
# measures speed; a run goes on as soon as what it waits for shows.
WAIT_S = 60
BASH_PROMPT = "bash$ "
PR_SET_CHILD_SUBREAPER = 36
VARIANTS = ("at the prompt", "running a script", "running a script piped into tee")


def adopt_orphans():
    """Makes this process the one that the processes its children leave
    behind are given to, once their parent (bash) has ended."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


class Terminal:
    """An interactive bash at a pseudo-terminal of its own."""

    def __init__(self, folder, environment):
        self.shown = ""
        self.seen = 0
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execve("/bin/bash", ["bash", "--norc", "--noprofile", "-i"], environment)

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        self.shown += data.decode("utf-8", "replace").replace("\r", "")
        return True

    def wait_for(self, text):
        end = time.monotonic() + WAIT_S
        while True:
            at = self.shown.find(text, self.seen)
            if at >= 0:
                self.seen = at + len(text)
                return True
            if time.monotonic() > end or not self.read(0.1):
                return False

    def type(self, text):
        os.write(self.fd, text.encode())

    def close(self):
        """The window closes."""
        os.close(self.fd)


def wait_for_file(path):
    end = time.monotonic() + WAIT_S
    while time.monotonic() < end:
        try:
            with open(path) as text:
                value = text.read()
            if value.endswith("\n"):
                return value
        except OSError:
            pass
        time.sleep(0.02)
    return None


def shell_end(pid):
    """How the shell `pid` ended, once it did: its exit code (negative: the
    signal), or None when bash took its status; "running" when it did not
    end in time (it is killed)."""
    end = time.monotonic() + WAIT_S
    while time.monotonic() < end:
        try:
            done, status = os.waitpid(pid, os.WNOHANG)
            if done == pid:
                return os.waitstatus_to_exitcode(status)
        except ChildProcessError:
            # Not (yet) this process's child: bash may have taken it.
            if not os.path.exists(f"/proc/{pid}"):
                return None
        time.sleep(0.02)
    os.kill(pid, signal.SIGKILL)
    return "running"


def reap_orphans():
    while True:
        try:
            done, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if done == 0:
            time.sleep(0.02)


def one_run(job):
    """One terminal closed under quorlane; what went wrong ("" for nothing)
    and what the terminal showed."""
    shell, template, folder, run = job
    variant = VARIANTS[run % len(VARIANTS)]
    shutil.copytree(template, folder)
    home = os.path.join(folder, "home")
    with open(os.path.join(folder, "extra.vhd"), "w") as text:
        text.write("entity extra is end;\narchitecture rtl of extra is begin end;\n")
    with open(os.path.join(folder, "session.tcl"), "w") as text:
        text.write("open_project alu/alu.prj\nimport_files -hdl_source extra.vhd\n"
                   "set f [open pid.tmp w]; puts $f [pid]; close $f; file rename pid.tmp pid\n"
                   "puts ready\nvwait forever\n")
    # The sanitizers' settings of a sanitizer build's run go through.
    environment = dict(os.environ, HOME=home, PS1=BASH_PROMPT, HISTFILE="", TERM="dumb",
                       QUORLANE_OPTIONS="/nonexistent/quorlane-test-options", BRENNIC_SW_DIR="")
    terminal = Terminal(folder, environment)
    what = f"run {run}, {variant}"
    try:
        if not terminal.wait_for(BASH_PROMPT):
            return what, "bash showed no prompt", terminal.shown
        if variant == "at the prompt":
            terminal.type(f"'{shell}'\n")
            for command in ("open_project alu/alu.prj", "import_files -hdl_source extra.vhd",
                            "set f [open pid.tmp w]; puts $f [pid]; close $f; file rename pid.tmp pid"):
                if not terminal.wait_for("quorlane% "):
                    return what, "no quorlane prompt", terminal.shown
                terminal.type(command + "\n")
        elif variant == "running a script":
            terminal.type(f"'{shell}' session.tcl\n")
        else:
            terminal.type(f"'{shell}' session.tcl 2>&1 | tee session.log\n")
        pid = wait_for_file(os.path.join(folder, "pid"))
        if pid is None:
            return what, "quorlane never imported the source", terminal.shown
        if variant != "at the prompt" and not terminal.wait_for("ready"):
            return what, "the script never came so far", terminal.shown
        terminal.close()
        os.waitpid(terminal.pid, 0)
        ended = shell_end(int(pid))
        reap_orphans()
        with open(os.path.join(folder, "alu", "alu.prj")) as project:
            if "extra.vhd" not in project.read():
                return what, f"the project file lost the import (the shell ended: {ended})", terminal.shown
        rescues = glob.glob(os.path.join(folder, "**", "*.rescue"), recursive=True)
        if rescues:
            return what, f"rescue files were left: {rescues}", terminal.shown
        # At the prompt the closed terminal also ends the input: a shell that
        # read that end before a hang-up came ends as at Ctrl-D.
        if ended not in (None, -signal.SIGHUP) and not (variant == "at the prompt" and ended == 0):
            return what, f"the shell did not end by the hang-up: {ended}", terminal.shown
        return what, "", terminal.shown
    finally:
        try:
            os.close(terminal.fd)
        except OSError:
            pass


def main():
    shell = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    folder = tempfile.mkdtemp()
    failures = 0
    try:
        template = os.path.join(folder, "template")
        os.makedirs(os.path.join(template, "home"))
        with open(os.path.join(template, "a.vhd"), "w") as text:
            text.write("entity a is end;\narchitecture rtl of a is begin end;\n")
        environment = dict(os.environ, HOME=os.path.join(template, "home"),
                           QUORLANE_OPTIONS="/nonexistent/quorlane-test-options", BRENNIC_SW_DIR="")
        subprocess.run([shell, "-c", "new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 "
                        "-package tq100\nimport_files -hdl_source a.vhd\nclose_project\n"],
                       cwd=template, env=environment, check=True, stdout=subprocess.DEVNULL)
        jobs = [(shell, template, os.path.join(folder, f"run{run}"), run) for run in range(runs)]
        with multiprocessing.Pool(4, initializer=adopt_orphans) as pool:
            for what, failure, shown in pool.imap(one_run, jobs):
                if failure:
                    failures += 1
                    print(f"FAILED: {what}: {failure}\n--- the terminal showed:\n{shown[-2000:]}\n---")
                else:
                    print(f"ok: {what}: the project holds the work, and no rescue file is left")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{runs - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
