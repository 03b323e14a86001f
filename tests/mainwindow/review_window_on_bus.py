"""Reads the review window of a running test program through the accessibility bus, as a
screen reader does: its buttons with their names and press action, its inputs with their
names; then leaves the window through the press action of "Sortir".
Usage: /usr/bin/python3 review_window_on_bus.py <application name>"""

import sys
import time

import pyatspi

INPUTS = {
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE,
}
BUTTONS = {"Valider", "Passer", "Sortir"}


def nodes(node):
    """The node and everything under it; an input's own parts are read through it."""
    yield node
    if node.getRole() in INPUTS:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return {}
    return {action.getName(i): i for i in range(action.nActions)}


def review_window(application, deadline):
    """The application's window that holds the "Sortir" button, once it is on the bus."""
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != application:
                continue
            for i in range(app.childCount):
                window = app.getChildAtIndex(i)
                if window is None:
                    continue
                for node in nodes(window):
                    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Sortir":
                        return window
        time.sleep(0.2)
    return None


def main():
    window = review_window(sys.argv[1], time.time() + 60)
    if window is None:
        print("no window with a push button named Sortir on the bus")
        return 1
    problems = []
    buttons = {}
    inputs = 0
    for node in nodes(window):
        role = node.getRole()
        if role == pyatspi.ROLE_PUSH_BUTTON:
            buttons[node.name] = node
            if node.getState().contains(pyatspi.STATE_SENSITIVE) and "Press" not in actions(node):
                problems.append(f"push button {node.name!r} cannot be pressed")
        if role in INPUTS:
            inputs += 1
            if not node.name.strip():
                problems.append(f"{node.getRoleName()} {node.description!r} has no name")
        if role == pyatspi.ROLE_PUSH_BUTTON and not node.name.strip():
            problems.append("a push button has no name")
    for name in sorted(BUTTONS - buttons.keys()):
        problems.append(f"no push button named {name!r}")
    if inputs == 0:
        problems.append("no input found")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    sortir = buttons["Sortir"]
    if not sortir.queryAction().doAction(actions(sortir)["Press"]):
        print("the press action of Sortir was refused")
        return 1
    print(f"{len(buttons)} push buttons and {inputs} inputs named; Sortir pressed")
    return 0


sys.exit(main())
