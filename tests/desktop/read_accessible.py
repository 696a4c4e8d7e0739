#!/usr/bin/python3
# Reads a running program's windows through AT-SPI, as a screen reader does.
#
# usage: read_accessible.py <pid> names    prints role and name of each control, one a line
#        read_accessible.py <pid> focused  prints role and name of the control with the focus
#        read_accessible.py <pid> text NAME  prints the text of the text box of that name in sight
#        read_accessible.py <pid> unnamed  prints each control of the active window that the
#                                          keyboard reaches and that is heard with no name or by
#                                          its value (a drop-down list by its item); exits 1 if any
# Exits 2 when the program is not on the accessibility bus.
import sys

import pyatspi

# Lists and combo boxes hold a line per section, menus an entry per command: their items say
# nothing of the controls.
LEAF_ROLES = {pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_MENU_BAR}


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node, depth=0):
    """The controls in sight under node, each with its state; lists and menus not entered."""
    if node is None or depth > 30:
        return
    states = node.getState()
    if depth > 0 and not states.contains(pyatspi.STATE_SHOWING):
        return
    yield node, states
    if node.getRole() in LEAF_ROLES:
        return
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def values(node):
    """What a control holds: a text box's text, a drop-down list's items."""
    held = set()
    try:
        text = node.queryText()
        held.add(text.getText(0, text.characterCount).strip())
    except NotImplementedError:
        pass
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        for i in range(node.childCount):
            items = node.getChildAtIndex(i)
            if items is None or items.getRole() not in (pyatspi.ROLE_LIST, pyatspi.ROLE_MENU):
                continue
            for j in range(min(items.childCount, 500)):
                item = items.getChildAtIndex(j)
                if item is not None:
                    held.add(item.name.strip())
    held.discard("")
    return held


def reached(node, states):
    return (states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SENSITIVE)
            and node.getRole() not in (pyatspi.ROLE_FILLER, pyatspi.ROLE_LIST_ITEM,
                                       pyatspi.ROLE_MENU_ITEM))


def unnamed(window):
    """The reachable controls of window heard with no name or by what they hold."""
    found = []
    for node, states in walk(window):
        if not reached(node, states):
            continue
        name = node.name.strip()
        if not name:
            found.append(f"{node.getRoleName()}\t(no name)")
        elif name in values(node):
            found.append(f"{node.getRoleName()}\t{name}\t(named by its value)")
    return found


def main():
    pid, what = int(sys.argv[1]), sys.argv[2]
    app = application(pid)
    if app is None:
        return 2
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        # The focus lies in the active window.
        if what in ("focused", "unnamed") and not window.getState().contains(pyatspi.STATE_ACTIVE):
            continue
        if what == "unnamed":
            found = unnamed(window)
            for line in found:
                print(f"{window.name}\t{line}")
            return 1 if found else 0
        for node, states in walk(window):
            if what == "text":
                if node.name == sys.argv[3] and node.getRole() == pyatspi.ROLE_TEXT:
                    text = node.queryText()
                    print(text.getText(0, text.characterCount))
                    return 0
            elif what == "names" or (states.contains(pyatspi.STATE_FOCUSED) and
                                     node.getRole() != pyatspi.ROLE_FILLER):
                print(f"{node.getRoleName()}\t{node.name}")
    return 1 if what in ("text", "unnamed") else 0


sys.exit(main())
