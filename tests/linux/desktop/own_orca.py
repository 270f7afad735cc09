"""Orca for a test, that leaves every other Orca alone.

Orca looks for other Orcas of its user with `pgrep -u UID -x orca`: started
plainly it refuses to run beside one ("Another Orca process is already
running"), and with --replace it kills them all, the screen reader of the
person running the tests included. So the test's Orca runs in a PID namespace
of its own, with its own /proc (unshare --pid --mount-proc, inside a user
namespace mapping the user to itself, which a user without privileges may
make): there it finds no other Orca, and nothing outside is touched. It still
reaches the test's X server, D-Bus session and speech service, which are
sockets and files, not processes. Root makes the PID namespace without a user
namespace, which a chroot (a fresh Debian root of tools/in-debian) forbids."""
import os
import signal
import subprocess

LAUNCH = (["unshare"] + ([] if os.geteuid() == 0 else ["--map-current-user"])
          + ["--pid", "--mount-proc", "--kill-child", "--", "orca"])


def start(environment, stderr, arguments=()):
    """The test's Orca, on the desktop that `environment` names, given
    `arguments` (its debug file, for instance)."""
    return subprocess.Popen(LAUNCH + list(arguments), env=environment, stdout=subprocess.DEVNULL,
                            stderr=stderr)


def orca_pid(launched):
    """Orca's process id as seen from here: the one child of unshare."""
    try:
        with open("/proc/%d/task/%d/children" % (launched.pid, launched.pid)) as children:
            found = children.read().split()
    except OSError:
        return None
    return int(found[0]) if found else None


def stop(launched):
    """Ends the test's Orca as Orca ends on SIGTERM, and waits for it. unshare
    passes no signal on, so Orca is told itself; were unshare ended instead,
    --kill-child would end Orca at once."""
    if launched.poll() is not None:
        return
    pid = orca_pid(launched)
    if pid is not None:
        os.kill(pid, signal.SIGTERM)
    try:
        launched.wait(timeout=10)
    except subprocess.TimeoutExpired:
        launched.kill()
        launched.wait()
