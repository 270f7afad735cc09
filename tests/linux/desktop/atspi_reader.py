"""What the AT-SPI tests share: the program's accessible objects found as a screen
reader finds them, and waits that keep GLib's loop running, so that the reader's
own events come in meanwhile."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402,F401  (Atspi for the tests too)


def wait(seconds):
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def find(node, name):
    """The first object named `name` at or under `node`, depth first."""
    if node is None:
        return None
    if node.get_name() == name:
        return node
    for i in range(node.get_child_count()):
        found = find(node.get_child_at_index(i), name)
        if found is not None:
            return found
    return None


def the_application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "orvalis":
            return app
    return None


def find_in_program(name):
    return find(the_application(), name)

