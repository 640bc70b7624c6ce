#!/usr/bin/env python3
"""The shell's interactive prompt, driven through a pseudo-terminal as a user
at a terminal drives it.

    prompt_test.py <quorlane>

While the prompt waits for a line, Tcl's event loop runs: the file watcher
takes in a source dropped into the project's HDL folder, and an `after`
script fires, with nothing typed. What the prompt did before still holds:
its prompt string, commands over several lines, an error that leaves the
prompt open, Ctrl-D and `exit` ending the shell, and the journal of
-journal. Ctrl-C drops the command being typed and the prompt goes on; it
stops a script that runs, or a vwait it waits in, and the prompt goes on. The shell never ends with
unsaved work: Ctrl-D and `exit` save the project first, and say so; so do
a hang-up (the terminal closed) and a termination, at the prompt or while
a typed command runs, and the shell then ends by that signal. Each case
prints "ok" or "FAILED" with what the terminal showed.
"""
import os
import pty
import re
import select
import shutil
import signal
import sys
import tempfile
import time

PROMPT = "quorlane% "
# Generous: a loaded machine or a sanitizer build is slow, and nothing here
# measures speed; a case passes as soon as what it waits for shows.
WAIT_S = 60


class Session:
    """One quorlane at a pseudo-terminal: what it showed, and typing into it."""

    def __init__(self, shell, folder, args=()):
        self.raw = ""
        self.shown = ""
        self.seen = 0  # what the cases have looked at so far
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execv(shell, [shell, *args])

    def _read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # the shell has ended and closed the terminal
            return False
        if not data:
            return False
        # A line end is one whatever the terminal made of it; a lone
        # carriage return (a progress bar's) starts a line too.
        self.raw += data.decode("utf-8", "replace")
        self.shown = re.sub(r"\r+\n", "\n", self.raw).replace("\r", "\n")
        return True

    def wait_for(self, pattern):
        """Waits until the terminal shows text matching `pattern` (a line of
        its own with "^...$"; what comes while the prompt waits follows the
        prompt on its line) after what was looked at before; true when it
        did."""
        regex = re.compile(pattern, re.MULTILINE)
        end = time.monotonic() + WAIT_S
        while True:
            found = regex.search(self.shown, self.seen)
            if found:
                self.seen = found.end()
                return True
            if time.monotonic() > end or not self._read(0.1):
                return bool(regex.search(self.shown, self.seen))

    def wait_for_prompt(self):
        return self.wait_for("^" + re.escape(PROMPT))

    def type(self, text):
        os.write(self.fd, text.encode())

    def status(self):
        """The shell's exit status, once it ended (None when it did not)."""
        end = time.monotonic() + WAIT_S
        while time.monotonic() < end:
            self._read(0.1)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        return None

    def hang_up(self):
        """Closes the terminal, as a user closing its window does; the
        shell's exit status, once it ended (None when it did not)."""
        os.close(self.fd)
        end = time.monotonic() + WAIT_S
        while time.monotonic() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.05)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        return None

    def recent(self):
        return self.shown[max(0, self.seen - 600):]


failures = 0
passed = 0


def check(what, condition, session):
    global failures, passed
    if condition:
        passed += 1
        print(f"ok: {what}")
    else:
        failures += 1
        print(f"FAILED: {what}\n--- the terminal showed:\n{session.recent()}\n---")


def main():
    shell = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp()
    try:
        with open(os.path.join(folder, "options"), "w") as options:
            # The watcher checks every tenth of a second and says what it finds.
            options.write("IDE_TIMER_INTERVAL = 100\nDEBUG_MSG = 1\n")
        os.environ["QUORLANE_OPTIONS"] = os.path.join(folder, "options")
        os.environ["BRENNIC_SW_DIR"] = ""
        run_sessions(shell, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{passed} passed, {failures} failed")
    return 1 if failures else 0


def run_sessions(shell, folder):
    user = Session(shell, folder)
    check("the prompt shows", user.wait_for_prompt(), user)

    user.type("new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100\n")
    check("a project made at the prompt", user.wait_for("The alu project was created") and user.wait_for_prompt(),
          user)

    # Written beside the folder, then renamed into it: the watcher sees it whole.
    source = os.path.join(folder, "extra.vhd")
    with open(source, "w") as text:
        text.write("entity extra is port (p : in bit); end;\narchitecture rtl of extra is begin end;\n")
    os.rename(source, os.path.join(folder, "alu", "hdl", "extra.vhd"))
    check("a source dropped into hdl/ comes in while the prompt waits, nothing typed",
          user.wait_for(r"TIMER: Found new file extra\.vhd$"), user)
    user.type("dump_all_modules\n")
    check("the design holds the dropped source's unit", user.wait_for(r"^extra$") and user.wait_for_prompt(), user)

    user.type("after 100 {puts {the after script ran}}\n")
    check("a scheduled script runs while the prompt waits", user.wait_for("the after script ran$"), user)

    user.type("puts [list one \\\n two]\n")
    check("a command over two lines runs whole", user.wait_for("^one two$") and user.wait_for_prompt(), user)
    user.type("set braces {a\nb}\n")
    check("an open brace goes on to the next line", user.wait_for("^a\nb$") and user.wait_for_prompt(), user)

    user.type("no_such_command\n")
    check("an error is shown and the prompt stays",
          user.wait_for('^invalid command name "no_such_command"$') and user.wait_for_prompt(), user)

    user.type("puts dropped")
    user.type("\x03")
    check("Ctrl-C drops the line being typed and the prompt shows again", user.wait_for_prompt(), user)
    # The terminal throws away a line the shell has not read yet when Ctrl-C
    # comes, and with it what the shell writes meanwhile: Ctrl-C comes once
    # the shell asks for the command's second line, as a user's would.
    user.type("set tcl_prompt2 {puts -nonewline {more> }}\n")
    check("the prompt of a command's next line is the user's", user.wait_for_prompt(), user)
    user.type("puts {first line\n")
    check("a command not ended asks for its next line", user.wait_for("^more> "), user)
    user.type("\x03")
    check("Ctrl-C in a command's second line shows the prompt again", user.wait_for_prompt(), user)
    user.type("puts kept\n")
    check("the next command runs alone: nothing typed before Ctrl-C ran or stayed",
          user.wait_for("^kept$") and user.wait_for_prompt() and not re.search("^dropped$", user.shown, re.M)
          and not re.search("^first line$", user.shown, re.M), user)

    user.type("set turns 0; while 1 {incr turns}\n")
    time.sleep(0.5)
    user.type("\x03")
    check("Ctrl-C stops a script that runs, and the prompt goes on",
          user.wait_for("^interrupted by Ctrl-C") and user.wait_for_prompt(), user)
    user.type("puts [expr {$turns > 0}]\n")
    check("the shell is whole after the interrupt", user.wait_for("^1$") and user.wait_for_prompt(), user)

    user.type("vwait forever\n")
    time.sleep(0.5)
    user.type("\x03")
    check("Ctrl-C stops a vwait, and the prompt goes on",
          user.wait_for("^interrupted by Ctrl-C") and user.wait_for_prompt(), user)
    user.type("set caught [catch {vwait forever} why]; puts \"$caught: $why\"\n")
    time.sleep(0.5)
    user.type("\x03")
    check("the vwait's error is an error as any other: a catch holds it",
          user.wait_for("1: interrupted by Ctrl-C ") and user.wait_for_prompt(), user)
    user.type("after 100 {puts {the after script ran again}}\n")
    check("the event loop goes on after a vwait was stopped", user.wait_for("the after script ran again$"), user)

    # The dropped source came in: the project has changes no save holds yet.
    user.type("\x04")
    check("Ctrl-D saves and closes a project with unsaved changes, and says so",
          user.wait_for("The alu project has unsaved changes: it is saved and closed before the shell ends.$")
          and user.wait_for("The alu project was closed.$"), user)
    check("Ctrl-D ends the shell with status 0", user.status() == 0, user)
    with open(os.path.join(folder, "alu", "alu.prj")) as project:
        check("the project file holds the source the watcher took in", "extra.vhd" in project.read(), user)

    journal = os.path.join(folder, "journal.tcl")
    journaled = Session(shell, folder, ["-journal", journal])
    journaled.wait_for_prompt()
    journaled.type("open_project alu/alu.prj\n")
    journaled.wait_for("The alu project was opened")
    journaled.wait_for_prompt()
    with open(os.path.join(folder, "late.vhd"), "w") as text:
        text.write("entity late is end;\narchitecture rtl of late is begin end;\n")
    journaled.type("import_files -hdl_source late.vhd\n")
    journaled.wait_for_prompt()
    journaled.type("exit 3\n")
    check("exit saves a project with unsaved changes first",
          journaled.wait_for("The alu project has unsaved changes: it is saved and closed before the shell ends.$"),
          journaled)
    check("exit ends the shell with its status", journaled.status() == 3, journaled)
    with open(os.path.join(folder, "alu", "alu.prj")) as project:
        check("the project file holds the import typed before exit", "late.vhd" in project.read(), journaled)
    with open(journal) as kept:
        commands = kept.read()
    check("the journal holds the commands typed at the prompt, not the close at exit",
          "open_project" in commands and "import_files" in commands and "close_project" not in commands, journaled)

    def import_at_prompt(session, name):
        """Opens the project at the prompt and imports a new source `name`."""
        session.wait_for_prompt()
        session.type("open_project alu/alu.prj\n")
        session.wait_for("The alu project was opened")
        session.wait_for_prompt()
        with open(os.path.join(folder, name + ".vhd"), "w") as text:
            text.write(f"entity {name} is end;\narchitecture rtl of {name} is begin end;\n")
        session.type(f"import_files -hdl_source {name}.vhd\n")
        session.wait_for_prompt()

    def project_holds(name):
        with open(os.path.join(folder, "alu", "alu.prj")) as project:
            return f"{name}.vhd" in project.read()

    def ended_by(number, name, typed, shown, what):
        """A session that imported `name` at the prompt, typed `typed` and
        got the signal `number`: it shows `shown`, saves and closes the
        project, and ends by the signal."""
        session = Session(shell, folder)
        import_at_prompt(session, name)
        if typed:
            session.type(typed)
            time.sleep(0.5)
        os.kill(session.pid, number)
        check(f"{what} saves and closes the project, and says so",
              session.wait_for(shown) and session.wait_for("The alu project was closed.$"), session)
        check(f"the shell then ends by {signal.Signals(number).name}", session.status() == -number, session)
        check(f"the project file holds the import typed before {signal.Signals(number).name}", project_holds(name),
              session)

    ended_by(signal.SIGTERM, "termed", "", "The shell received SIGTERM", "a termination at the prompt")
    ended_by(signal.SIGHUP, "waited", "vwait forever\n", "^stopped by SIGHUP", "a hang-up while a typed command waits")

    closed = Session(shell, folder)
    import_at_prompt(closed, "closed")
    check("a terminal closed while the prompt waits: the shell ends by the hang-up",
          closed.hang_up() == -signal.SIGHUP, closed)
    check("the project file holds the import typed before the terminal closed", project_holds("closed"), closed)


if __name__ == "__main__":
    sys.exit(main())
