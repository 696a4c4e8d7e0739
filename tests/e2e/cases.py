"""The end-to-end cases: each function takes the Case (e2e.py) and raises Failure through
expect() when the program did not do what a reader expects. Add one here and one line in
CMakeLists.txt (see README.md)."""

import os
import random
import shutil
import sqlite3
import subprocess
import time
from pathlib import Path

from e2e import Skip, expect

EXIT = {"trigger": "mnuFile(4)"}
MAIN_WINDOW = {"window": "frmMain"}


def jet_sample(name):
    """A public Jet sample from shared/jet-samples beside the project or a folder above it."""
    for folder in Path(__file__).resolve().parents:
        path = folder / "shared" / "jet-samples" / name
        if path.is_file():
            return path
    raise Skip("the Jet sample files are not in shared/jet-samples beside the project")


def open_stop(path, reason):
    return f"Unable to open the book: {path}\r\n\r\n{reason}"


def notes(book):
    db = sqlite3.connect(f"file:{book}?mode=ro", uri=True)
    try:
        return {i: n for i, n in db.execute("SELECT ID, note FROM tblMain") if n}
    finally:
        db.close()


def unkeyed_book(path, ids):
    """A book whose tblMain has no key, so that it can hold an ID twice."""
    db = sqlite3.connect(path)
    with db:
        db.execute("CREATE TABLE tblMain (ID INTEGER, body TEXT, note TEXT, page INTEGER, "
                   "roman TEXT)")
        db.executemany("INSERT INTO tblMain VALUES (?, 'Text.', NULL, 1, '1')",
                       [(i,) for i in ids])
    db.close()


def nothing_written(t, book_bytes=None, book=None, folder_made=False):
    expect(not t.settings_written(), "the settings were written")
    # A start that finds no book makes the folder to put one in, and writes nothing there.
    made = t.data / "vardel"
    expect(made.is_dir() == folder_made, f"the folder {made} made: {made.is_dir()}")
    written = [str(p) for p in t.data.rglob("*") if p != made]
    expect(not written, f"files were written into the data folder: {written}")
    if book_bytes is not None:
        expect(book.read_bytes() == book_bytes, "the book was changed")


def stopped(t, run, said, book_bytes=None, book=None, folder_made=False):
    boxes = run.boxes()
    expect(len(boxes) == 1, f"{len(boxes)} message boxes, not one")
    expect(boxes[0]["icon"] == "Critical", f"the box has the {boxes[0]['icon']} icon")
    text = boxes[0]["text"]
    expect(said(text) if callable(said) else text == said, f"the box said {text!r}")
    expect(run.status == 1, f"the program ended with status {run.status}, not 1")
    nothing_written(t, book_bytes, book, folder_made)


# --- Every stop at start: its one message, answered, and the program ends by itself ---

def start_stops(t):
    def missing(path):
        return open_stop(path, "The file does not exist.")

    def folder(path):
        path.mkdir()
        return open_stop(path, "It is a folder, not a book file.")

    not_sqlite = "The file is not a book database (it is not an SQLite database, or it cannot " \
                 "be read)."

    def random_bytes(path):
        path.write_bytes(random.Random(20).randbytes(8192))
        return open_stop(path, not_sqlite)

    def empty(path):
        path.write_bytes(b"")
        return open_stop(path, "The file is empty (0 bytes), so it cannot be a book file.")

    def repeated_id(path):
        unkeyed_book(path, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 12, 16])
        return open_stop(path, "The table tblMain holds the ID 12 more than once; each section "
                               "needs an ID of its own.")

    def jet_without_table(path):
        shutil.copyfile(jet_sample("testV1997.mdb"), path)
        return open_stop(path, "The file holds no table tblMain (its tables: Table1, Table2, "
                               "Table3, Table4).")

    def jet_truncated(path):
        path.write_bytes(jet_sample("bookshapedV2000.mdb").read_bytes()[:16384])
        return open_stop(path, "The list of tables in the file cannot be read (it may be "
                               "damaged).")

    read_before = {}

    def locked(path):
        shutil.copyfile(t.book(sections=20), path)
        # Read before the lock is taken: closing any handle on the file in this process would
        # let the lock go.
        read_before[path] = path.read_bytes()
        holder = sqlite3.connect(path, isolation_level=None)
        holder.execute("BEGIN EXCLUSIVE")
        holder.execute("UPDATE tblMain SET page = page")
        t.on_end(holder.close)
        return open_stop(path, "The book is locked by another program (database is locked).")

    rows = {"missing book": missing, "a folder in its place": folder,
            "random bytes": random_bytes, "a 0-byte file": empty, "a locked book": locked,
            "a repeated ID in the first 16 rows": repeated_id,
            "a Jet file without tblMain": jet_without_table, "a truncated Jet file": jet_truncated}

    def check(name, make):
        path = t.dir / name.replace(" ", "-") / "vardel.mdb"
        path.parent.mkdir()
        said = make(path)
        before = read_before.get(path) or (path.read_bytes() if path.is_file() else None)
        run = t.run([path], [{"box": "Ok"}])
        t.end()  # the lock, before the book is compared
        stopped(t, run, said, before, path)

    t.each(rows, check)

    def nowhere(name, _):
        if (Path(t.program).parent / "vardel.mdb").exists():
            raise Skip("a vardel.mdb lies beside the program")
        run = t.run([], [{"box": "Ok"}])
        stopped(t, run, f"Unable to find: vardel.mdb\r\n\r\nPlease put it in the folder "
                        f"{t.data / 'vardel'}.\r\n\r\nA book elsewhere can be opened by its "
                        f"path (bramwick /path/to/vardel.mdb) or from the file manager.\r\n\r\n"
                        f"To try the program, make a sample book: bramwick-makebook "
                        f"{t.data / 'vardel' / 'vardel.mdb'}", folder_made=True)

    t.each({"no book anywhere": None}, nowhere)


# --- A book kept in the Jet format ---

def jet_book(t):
    """The first open tells where the notes are kept, the second says nothing, and a file
    changed since into one that cannot be read opens the copy with a warning."""
    t.each({"Jet 3": "bookshapedV1997.mdb", "Jet 4": "bookshapedV2000.mdb"},
           lambda name, sample: jet_book_opens(t, name.replace(" ", "-"), jet_sample(sample)))


def jet_book_opens(t, folder, sample):
    jet = t.dir / folder / "vardel.mdb"
    jet.parent.mkdir()
    shutil.copyfile(sample, jet)
    original = jet.read_bytes()
    converted = t.data / "vardel" / "vardel" / "converted"
    made_before = set(converted.glob("*")) if converted.is_dir() else set()

    first = t.run([jet], [{"box": "Ok"}, MAIN_WINDOW, EXIT])
    boxes = first.boxes()
    expect(len(boxes) == 1 and boxes[0]["icon"] == "Information",
           f"the first open showed {boxes}, not one notice")
    copies = list(set(converted.glob("*")) - made_before) if converted.is_dir() else []
    expect(len(copies) == 1, f"the first open made these copies: {copies}")
    notice = (f"The book {jet} is kept in a database format that this program reads but does "
              f"not write. It has been copied for this program to:\r\n\r\n{copies[0]}\r\n\r\n"
              f"Your notes are kept in that copy from now on; the book {jet} itself is left as "
              f"it is.")
    expect(boxes[0]["text"] == notice, f"the notice said {boxes[0]['text']!r}")
    first.window("frmMain")
    expect(first.status == 0, f"the program ended with status {first.status}")
    expect(jet.read_bytes() == original, "the Jet file was changed")

    again = t.run([jet], [MAIN_WINDOW, EXIT])
    expect(not again.boxes(), f"the second open showed {again.boxes()}")
    again.window("frmMain")

    # Changed elsewhere into a file that can no longer be read: the copy opens, with a warning.
    jet.write_bytes(original[:16384])
    later = time.time() + 60
    os.utime(jet, (later, later))
    damaged = t.run([jet], [{"box": "Ok"}, MAIN_WINDOW, EXIT])
    boxes = damaged.boxes()
    expect(len(boxes) == 1 and boxes[0]["icon"] == "Warning",
           f"the changed file showed {boxes}, not one warning")
    said = boxes[0]["text"]
    expect(said.startswith(f"The book {jet} was changed since it was last read, and it cannot "
                           f"be read again:\r\n\r\n") and
           said.endswith("\r\n\r\nThe book as it was read before is opened, with your notes."),
           f"the warning said {said!r}")
    damaged.window("frmMain")
    expect(damaged.status == 0, f"the program ended with status {damaged.status}")


# --- The reader's notes ---

def new_notes(book, before):
    return {i: n for i, n in notes(book).items() if before.get(i) != n}


def session_keeps_notes(t):
    book = t.book()
    before = notes(book)
    run = t.run([book], [MAIN_WINDOW, {"type": "txtNote", "text": "First note"},
                         {"click": "datMain/next"}, {"wait": 300},
                         {"type": "txtNote", "text": "Second note"}, EXIT])
    expect(run.status == 0, f"the program ended with status {run.status}")
    expect(not run.boxes(), f"the session showed {run.boxes()}")
    added = new_notes(book, before)
    expect(sorted(added.values()) == ["First note", "Second note"],
           f"the book holds these new notes: {added}")
    expect(t.settings_written(), "the settings were not written")


def end_signals_keep_note(t):
    """Logout, a closed terminal and Ctrl+C end the program as Exit does."""
    def check(name, _):
        book = t.book(name=f"{name}/vardel.mdb")
        before = notes(book)
        if t.settings.exists():
            t.settings.unlink()
        run = t.run([book], [MAIN_WINDOW, {"type": "txtNote", "text": f"Typed before {name}"},
                             {"wait": 200}, {"signal": name}])
        added = new_notes(book, before)
        expect(list(added.values()) == [f"Typed before {name}"],
               f"the book holds these new notes: {added}")
        expect(run.status == 0, f"the program ended with status {run.status}")
        expect(t.settings_written(), "the settings were not written")

    t.each({"TERM": None, "HUP": None, "INT": None}, check)


def unreadable_settings_kept(t):
    """A settings file with a line the settings reader takes apart: the first save, a bookmark's
    Ok or Exit, writes the settings, keeps the file as it was beside it and says so once."""
    earlier = "[Settings]\nFontSize=14\nMail=@me, you\n"
    add_bookmark = [{"trigger": "mnuBookMark(0)"}, {"window": "frmAddBookMark"},
                    {"type": "frmAddBookMark/txtAddBookMark", "text": "Chapter mark"},
                    {"click": "frmAddBookMark/cmdAddBookMark(0)"}, {"box": "Ok"}, MAIN_WINDOW]

    def check(name, steps):
        book = t.book(name=f"{name}/vardel.mdb")
        folder = t.settings.parent
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.glob("vardel.conf.unreadable-*"):
            old.unlink()
        t.settings.write_text(earlier)
        run = t.run([book], [MAIN_WINDOW] + steps + [EXIT] + ([] if steps else [{"box": "Ok"}]))
        expect(run.status == 0, f"the program ended with status {run.status}")
        kept = list(folder.glob("vardel.conf.unreadable-*"))
        expect(len(kept) == 1, f"the settings folder holds {[p.name for p in folder.iterdir()]}")
        expect(kept[0].read_text() == earlier, f"the kept file holds {kept[0].read_text()!r}")
        said = (f"The settings file {t.settings} held lines that could not be read. It was kept "
                f"as it was in {kept[0]}, and the settings were saved without those lines.")
        boxes = run.boxes()
        expect([(b["icon"], b["text"]) for b in boxes] == [("Information", said)],
               f"the program showed {boxes}")
        written = t.settings.read_text()
        expect("FontSize=14" in written and "Mail" not in written,
               f"the settings file holds {written!r}")
        if steps:
            expect("=Chapter mark\n" in written, f"the bookmark is not in {written!r}")

    t.each({"bookmark": add_bookmark, "exit": []}, check)


def end_from_outside_keeps_unsavable_note(t):
    """Logout while the note cannot go into the book (another program holds it locked): the
    program ends at once with status 0, whatever box is up, waiting for no answer. The note goes
    into a file of its own beside the backups, the settings are written, the next start says
    where the note is, and --restore-notes puts it into the book."""
    folder = t.data / "vardel" / "notes-backup"
    typed = {"type": "txtNote", "text": "Typed while the book was locked"}
    rows = {"no box up": [],
            "the box saying the note was not saved": [{"click": "datMain/next"},
                                                       {"window": "QMessageBox"}],
            "another box up": [{"trigger": "mnuHelp(0)"}, {"window": "QMessageBox"}]}

    def check(name, steps):
        book = t.book(name=f"{name.replace(' ', '-')}/vardel.mdb")
        before = notes(book)
        if t.settings.exists():
            t.settings.unlink()
        for old in folder.glob("unsaved-*.txt"):
            old.unlink()
        # Readers may read the book; no one else can write it while this is held.
        holder = sqlite3.connect(book, isolation_level=None)
        holder.execute("BEGIN IMMEDIATE")
        t.on_end(holder.close)
        run = t.run([book], [MAIN_WINDOW, typed, {"wait": 200}] + steps + [{"signal": "TERM"}],
                    limit_s=20)
        t.end()
        expect(run.status == 0, f"the program ended with status {run.status}")
        expect(notes(book) == before, "the book was written though it was locked")
        expect(t.settings_written(), "the settings were not written")
        kept = sorted(folder.glob("unsaved-*.txt"))
        expect(len(kept) == 1, f"the backup folder holds {sorted(p.name for p in folder.iterdir())}"
                               if folder.exists() else "no backup folder was made")

        again = t.run([book], [{"box": "Ok"}, MAIN_WINDOW, EXIT])
        boxes = again.boxes()
        expect(len(boxes) == 1 and str(kept[0]) in boxes[0]["text"],
               f"the next start showed {boxes}")

        restore = t.run(["--restore-notes", kept[0], book], display=False, driven=False)
        expect(restore.status == 0, f"the restore ended with status {restore.status}: "
                                    f"{restore.stderr}")
        added = new_notes(book, before)
        expect(list(added.values()) == [typed["text"]],
               f"after the restore the book holds these new notes: {added}")
        quiet = t.run([book], [{"window": "frmMain", "settle": 1000}, EXIT])
        expect(not quiet.boxes(), f"the start after the restore showed {quiet.boxes()}")

    t.each(rows, check)


def exit_without_the_note_keeps_it(t):
    """File, Exit while the note cannot go into the book (another program holds it locked), and
    the reader answers No to staying: the program ends with status 0, the note is kept in a file
    beside the backups, and the next start says where it is."""
    folder = t.data / "vardel" / "notes-backup"
    typed = {"type": "txtNote", "text": "Typed before leaving"}
    book = t.book()
    before = notes(book)
    holder = sqlite3.connect(book, isolation_level=None)
    holder.execute("BEGIN IMMEDIATE")
    t.on_end(holder.close)
    run = t.run([book], [MAIN_WINDOW, typed, {"wait": 200}, EXIT, {"box": "Ok"}, {"box": "No"}],
                limit_s=30)
    t.end()
    expect(run.status == 0, f"the program ended with status {run.status}")
    boxes = run.boxes()
    expect(len(boxes) == 2 and boxes[0]["text"].startswith("Your note was not saved.")
           and boxes[1]["text"].startswith("Your note could not be saved. Stay"),
           f"the program showed {boxes}")
    expect(notes(book) == before, "the book was written though it was locked")
    kept = sorted(folder.glob("unsaved-*.txt"))
    expect(len(kept) == 1, f"the backup folder holds {sorted(p.name for p in folder.iterdir())}"
                           if folder.exists() else "no backup folder was made")
    again = t.run([book], [{"box": "Ok"}, MAIN_WINDOW, EXIT])
    told = again.boxes()
    expect(len(told) == 1 and str(kept[0]) in told[0]["text"], f"the next start showed {told}")


def end_from_outside_with_nowhere_to_keep_note(t):
    """Logout while neither the book nor the backup folder takes the note (a file stands where
    the folder should be): the program still ends at once with status 0, and the note is in its
    error output, which the desktop keeps in its log."""
    blocker = t.data / "vardel" / "notes-backup"
    blocker.parent.mkdir(parents=True)
    blocker.write_text("not a folder")
    book = t.book()
    before = notes(book)
    holder = sqlite3.connect(book, isolation_level=None)
    holder.execute("BEGIN IMMEDIATE")
    t.on_end(holder.close)
    text = "Nowhere else to go"
    # The start's own backup fails as well, and says so first.
    run = t.run([book], [{"box": "Ok"}, MAIN_WINDOW, {"type": "txtNote", "text": text},
                         {"wait": 200}, {"signal": "TERM"}], limit_s=20)
    t.end()
    expect(run.status == 0, f"the program ended with status {run.status}")
    expect(notes(book) == before, "the book was written though it was locked")
    expect(t.settings_written(), "the settings were not written")
    expect(f"Your note for the section with the ID 1 could not be saved in the book" in
           run.stderr and text in run.stderr, f"the error output is {run.stderr!r}")


def installed_finds_book_in_data_folder(t):
    """The program installed with cmake --install, started without a book as the desktop's menu
    starts it, finds the reader's copy in the user's data folder and opens it."""
    cmake = shutil.which("cmake")
    if not cmake:
        raise Skip("cmake is not installed")
    build = Path(t.program).parent
    prefix = t.dir / "prefix"
    installed = subprocess.run([cmake, "--install", str(build), "--prefix", str(prefix)],
                               capture_output=True, text=True)
    expect(installed.returncode == 0, f"cmake --install failed: {installed.stderr}")
    program = prefix / "bin" / "bramwick"
    expect(program.is_file(), f"nothing installed at {program}")
    book = t.data / "vardel" / "vardel.mdb"
    book.parent.mkdir(parents=True)
    shutil.copyfile(t.book(sections=60), book)
    built, t.program = t.program, str(program)
    try:
        run = t.run([], [{"window": "frmMain", "settle": 500}, EXIT])
    finally:
        t.program = built
    expect(run.status == 0, f"the program ended with status {run.status}")
    expect(not run.boxes(), f"the start showed {run.boxes()}")
    title = run.window("frmMain")["title"]
    expect(title.startswith("Orvanel ") and "p." in title, f"the window's caption is {title!r}")
    expect(t.settings_written(), "the settings were not written")
    expect("LastSectionID=1" in t.settings.read_text(), "the section read last was not kept")


def backup_on_full_disk(t):
    """The start's own backup of the notes into a folder on a full disk: the reader is told, and
    no empty backup is left to pass for one."""
    if os.geteuid() != 0:
        raise Skip("mounting a small disk needs root")
    folder = t.data / "vardel" / "notes-backup"
    folder.mkdir(parents=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", str(folder)],
                             capture_output=True, text=True)
    if mounted.returncode != 0:
        raise Skip(f"no small disk could be mounted: {mounted.stderr.strip()}")
    t.on_end(lambda: subprocess.run(["umount", "-l", str(folder)], capture_output=True))
    with open(folder / ".filler", "wb", buffering=0) as filler:
        try:
            while filler.write(b"x" * 512):
                pass
        except OSError:
            pass
    book = t.book()
    expect(notes(book), "the sample book holds no note to back up")
    run = t.run([book], [{"box": "Ok"}, MAIN_WINDOW, EXIT])
    boxes = run.boxes()
    expect(len(boxes) == 1 and boxes[0]["icon"] == "Warning" and
           boxes[0]["text"].startswith("Your notes could not be backed up.\r\n\r\n"),
           f"the start showed {boxes}")
    left = sorted(p.name for p in folder.iterdir() if p.name != ".filler")
    expect(not left, f"the backup folder holds {left}")
    expect(run.status == 0, f"the program ended with status {run.status}")


def backup_file(notes, written, book="/b"):
    """A notes backup as the program writes one."""
    out = f"Orvanel notes backup\nBook: {book}\nWritten: {written}\nNotes: {len(notes)}\n\n"
    out = out.encode()
    for i, text in notes.items():
        data = text.encode()
        out += f"ID {i}, {len(data)} bytes\n".encode() + data + b"\n"
    return out


def backups_after_a_clock_ran_ahead(t):
    """Five larger backups from a clock that once ran ahead, their names sorting after any
    written now: the start's own backup stays, and so does the one --restore-notes writes of the
    notes the book held before and names in its report."""
    folder = t.data / "vardel" / "notes-backup"
    folder.mkdir(parents=True)
    full = {i: f"a note of the full set for section {i}, " * 8 for i in range(1, 41)}
    ahead = []
    for year in range(2031, 2036):
        path = folder / f"notes-{year}0101-000000-000.txt"
        path.write_bytes(backup_file(full, f"{year}-01-01T00:00:00.000Z"))
        ahead.append(path)
    book = t.book()
    expect(notes(book), "the sample book holds no note to back up")
    run = t.run([book], [{"window": "frmMain", "settle": 1000}, EXIT])
    expect(run.status == 0, f"the program ended with status {run.status}")
    expect(not run.boxes(), f"the start showed {run.boxes()}")
    own = sorted(p for p in folder.glob("notes-*.txt") if p not in ahead)
    expect(len(own) == 1, f"the backup folder holds {sorted(p.name for p in folder.iterdir())}")
    expect(all(p.exists() for p in ahead), "a backup from the clock ahead was removed")

    restore = t.run(["--restore-notes", ahead[0], book], display=False, driven=False)
    expect(restore.status == 0, f"the restore ended with status {restore.status}: "
                                f"{restore.stderr}")
    said = [line for line in restore.stdout.splitlines()
            if line.startswith("The notes the book held before are kept in ")]
    expect(len(said) == 1, f"the restore said {restore.stdout!r}")
    before = Path(said[0].removeprefix("The notes the book held before are kept in ")
                  .removesuffix("."))
    expect(before.is_file(), f"{before}, named in the report, is not there")
    expect(new_notes(book, {}) == {i: n for i, n in full.items() if i in notes(book)},
           "the book does not hold the notes restored")


def start_removes_leftover_new_files(t):
    """A kill in the middle of a backup or a settings save left the new file beside it: the
    next start removes those an hour old, and no other file."""
    folder = t.data / "vardel" / "notes-backup"
    folder.mkdir(parents=True)
    t.settings.parent.mkdir(parents=True, exist_ok=True)
    old = time.time() - 2 * 3600
    files = {folder / ".notes-20261220-063501-123.txt.k3x9qz.new": (old, False),
             t.settings.parent / ".vardel.conf.1a.new": (old, False),
             folder / ".notes-20261220-063502-000.txt.2b.new": (time.time() - 600, True),
             folder / ".export.txt.3c.new": (old, True),
             t.settings.parent / "other.conf": (old, True)}
    for path, (when, _) in files.items():
        path.write_bytes(b"x" * 1024 * 1024)
        os.utime(path, (when, when))
    run = t.run([t.book()], [{"window": "frmMain", "settle": 1000}, EXIT])
    expect(run.status == 0, f"the program ended with status {run.status}")
    wrong = [f"{p.name} {'removed' if kept else 'left'}" for p, (_, kept) in files.items()
             if p.exists() != kept]
    expect(not wrong, f"at the start: {', '.join(wrong)}")


# --- Two windows on one book, and a book changed under the window ---

NOT_SAVED = "Your note was not saved.\r\n\r\n"
SAVED_AGAIN = "\r\n\r\nThe note stays in the note pane and is saved again when you move to " \
              "another page."
OTHER_NOTE_LINE = "----- The note another program wrote into the book meanwhile: -----"


def plain_book(path, bodies):
    """A book of one section a page, without notes, from the bodies given."""
    path.parent.mkdir(parents=True, exist_ok=True)
    db = sqlite3.connect(path)
    with db:
        db.execute("CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, body TEXT, note TEXT, "
                   "page INTEGER NOT NULL, roman TEXT)")
        db.executemany("INSERT INTO tblMain VALUES (?, ?, NULL, ?, ?)",
                       [(i, body, i, str(i)) for i, body in enumerate(bodies, 1)])
    db.close()
    return path


def done_step(kind):
    """A test of a run's log: a step of that kind was done."""
    return lambda events: any(e.get("event") == "step" and kind in e["step"] for e in events)


def second_start_brings_window_to_front(t):
    """A second start on the book (a second click on the icon, the file opened again from the
    file manager) brings the window that has it open to the front and ends at once; a start on
    another book opens a window of its own."""
    book = t.book(sections=20)
    go = t.dir / "go"
    first = t.start([book], [MAIN_WINDOW, {"trigger": "mnuView(0)"}, {"window": "frmTempWindow"},
                             {"active": "frmTempWindow"},
                             {"active": "frmMain", "limit": 30000}, {"file": str(go)}, EXIT])
    first.wait_for(lambda events: any(e.get("event") == "active" and
                                      e["name"] == "frmTempWindow" for e in events),
                   "the text window did not become the active window")
    # The same book by another spelling of its path.
    second = t.run([f"{t.dir}/./{book.name}"], [])
    expect(second.status == 0, f"the second start ended with status {second.status}")
    expect(not second.of("window") and not second.boxes(),
           f"the second start showed {second.events}")
    expect(not t.settings_written(), "the second start wrote the settings")
    first.wait_for(lambda events: any(e.get("event") == "active" and e["name"] == "frmMain"
                                      for e in events),
                   "the running window did not come to the front")

    other = t.book(sections=10, name="other/vardel.mdb")
    own = t.run([other], [MAIN_WINDOW, EXIT])
    expect(own.status == 0, f"the start on another book ended with status {own.status}")
    own.window("frmMain")

    go.touch()
    run = first.wait()
    expect(run.status == 0, f"the first window ended with status {run.status}")
    expect(not run.boxes(), f"the first window showed {run.boxes()}")


def two_windows_write_one_note(t):
    """Two windows on one book (two sessions of the reader: each its own runtime folder) write
    one section's note: the note written first is kept below the other, and the reader is
    told."""
    book = plain_book(t.dir / "vardel.mdb", ["The first section.", "The second section."])
    go = t.dir / "go"
    first = t.start([book], [MAIN_WINDOW, {"type": "txtNote", "text": "Written here"},
                             {"file": str(go)}, EXIT, {"box": "Ok"}])
    first.wait_for(done_step("type"), "the first window did not take the note")
    session = t.home / "runtime-2"
    session.mkdir(mode=0o700)
    second = t.start([book], [MAIN_WINDOW, {"type": "txtNote", "text": "Written there"}, EXIT],
                     env={"XDG_RUNTIME_DIR": str(session)}).wait()
    expect(second.status == 0, f"the second window ended with status {second.status}")
    expect(notes(book) == {1: "Written there"}, f"the book holds {notes(book)}")
    go.touch()
    run = first.wait()
    expect(run.status == 0, f"the first window ended with status {run.status}")
    said = [b["text"] for b in run.boxes()]
    expect(said == [NOT_SAVED + "Another program wrote a note for this section while you were "
                    "writing yours. Both are kept in the note pane: your text first, then, "
                    f"below the line \"{OTHER_NOTE_LINE}\", the note the other program wrote. "
                    "Change the note as you want it kept." + SAVED_AGAIN],
           f"the first window said {said}")
    both = f"Written here\r\n\r\n{OTHER_NOTE_LINE}\r\nWritten there"
    expect(notes(book) == {1: both}, f"the book holds {notes(book)}")


def book_copied_over(t):
    """Another book copied over the open one in place: the note typed is not written beside a
    text the reader never saw. The book is read again, the reader told, and the note kept."""
    book = plain_book(t.dir / "vardel.mdb", ["The first section.", "The second section."])
    other = plain_book(t.dir / "other" / "vardel.mdb",
                       ["Another book's first section.", "Another book's second section."])
    go = t.dir / "go"
    first = t.start([book], [MAIN_WINDOW, {"type": "txtNote", "text": "About the first"},
                             {"file": str(go)}, {"click": "datMain/next"}, {"box": "Ok"},
                             {"wait": 300}, EXIT])
    first.wait_for(done_step("type"), "the window did not take the note")
    with open(book, "r+b") as target:  # as cp does: the same file, its bytes replaced
        target.truncate(0)
        target.write(other.read_bytes())
    go.touch()
    run = first.wait()
    expect(run.status == 0, f"the program ended with status {run.status}")
    said = [b["text"] for b in run.boxes()]
    expect(said == [NOT_SAVED + f"The book file {book} no longer holds the section 1 as it is "
                    "shown: another program changed the book or copied another book over it. "
                    "The book has been read again." + SAVED_AGAIN],
           f"the program said {said}")
    db = sqlite3.connect(f"file:{book}?mode=ro", uri=True)
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = db.execute("SELECT ID, body, note FROM tblMain ORDER BY ID").fetchall()
    finally:
        db.close()
    expect(check == "ok", f"the book is damaged: {check}")
    # The reader was told and closed the program: the note went into the book as it is now.
    expect(rows == [(1, "Another book's first section.", "About the first"),
                    (2, "Another book's second section.", None)], f"the book holds {rows}")


def book_file_gone_or_read_only(t):
    """A book file deleted (moved away) while the window is open, and a book on a read-only mount:
    the note is reported as not saved, naming why, and written once the file is back or the mount
    writable again, without a restart."""
    bodies = ["The first section.", "The second section.", "The third section."]

    def check(name, prepare):
        folder = t.dir / name.replace(" ", "-")
        folder.mkdir()
        book, reason, put_back = prepare(folder)
        if t.settings.exists():  # each row opens its book on the first page
            t.settings.unlink()
        go = folder / "go"
        first = t.start([book], [MAIN_WINDOW, {"type": "txtNote", "text": f"Kept, {name}"},
                                 {"file": str(go)}, {"click": "datMain/next"}, {"box": "Ok"},
                                 {"file": str(go) + "2"}, {"click": "datMain/next"},
                                 {"wait": 300}, EXIT])
        first.wait_for(done_step("type"), "the window did not take the note")
        if name == "deleted":
            book.rename(folder / "away.mdb")
        go.touch()
        first.wait_for(lambda events: any(e.get("event") == "box" for e in events),
                       "the note was not reported")
        put_back()
        Path(str(go) + "2").touch()
        run = first.wait()
        expect(run.status == 0, f"the program ended with status {run.status}")
        said = [b["text"] for b in run.boxes()]
        expect(said == [NOT_SAVED + reason + SAVED_AGAIN], f"the program said {said}")
        expect(notes(book) == {1: f"Kept, {name}"}, f"the book holds {notes(book)}")

    def deleted(folder):
        book = plain_book(folder / "vardel.mdb", bodies)
        return (book, f"The book file {book} is gone: it was deleted or moved away while the "
                      "program was running.", lambda: (folder / "away.mdb").rename(book))

    def read_only_mount(folder):
        if os.geteuid() != 0:
            raise Skip("mounting a disk needs root")
        disk = folder / "disk"
        disk.mkdir()
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", str(disk)],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            raise Skip(f"no disk could be mounted: {mounted.stderr.strip()}")
        t.on_end(lambda: subprocess.run(["umount", "-l", str(disk)], capture_output=True))
        book = plain_book(disk / "vardel.mdb", bodies)

        def remount(mode):
            done = subprocess.run(["mount", "-o", f"remount,{mode}", str(disk)],
                                  capture_output=True, text=True)
            expect(done.returncode == 0, f"the disk was not made {mode}: {done.stderr}")

        remount("ro")
        return book, "attempt to write a readonly database", lambda: remount("rw")

    t.each({"deleted": deleted, "read-only mount": read_only_mount}, check)


def two_sessions_keep_bookmarks(t):
    """Two windows on one book (two sessions of the reader) each add a bookmark while the other
    runs: the settings file ends with both."""
    book = t.book(sections=20)
    go = t.dir / "go"
    add = [{"trigger": "mnuBookMark(0)"}, {"window": "frmAddBookMark"}]
    first = t.start([book], [MAIN_WINDOW, {"file": str(go)}] + add +
                    [{"type": "frmAddBookMark/txtAddBookMark", "text": "From the first"},
                     {"click": "frmAddBookMark/cmdAddBookMark(0)"}, {"wait": 300}, EXIT])
    first.wait_for(lambda events: any(e.get("event") == "window" for e in events),
                   "the first window did not come")
    session = t.home / "runtime-2"
    session.mkdir(mode=0o700)
    second = t.start([book], [MAIN_WINDOW, {"click": "datMain/last"}, {"wait": 300}] + add +
                     [{"type": "frmAddBookMark/txtAddBookMark", "text": "From the second"},
                      {"click": "frmAddBookMark/cmdAddBookMark(0)"}, {"wait": 300}, EXIT],
                     env={"XDG_RUNTIME_DIR": str(session)}).wait()
    expect(second.status == 0, f"the second window ended with status {second.status}")
    go.touch()
    run = first.wait()
    expect(run.status == 0, f"the first window ended with status {run.status}")
    expect(not run.boxes() and not second.boxes(), f"boxes: {run.boxes() + second.boxes()}")
    text = t.settings.read_text()
    expect("BookMarkText0=From the second" in text and "BookMarkText1=From the first" in text,
           f"the settings hold {text!r}")



# --- Opening a book from the window ---

def second_book(t):
    """A sample book told apart from the first: its opening body and its pages."""
    book = t.book(sections=8, name="shelf/second book.mdb")
    db = sqlite3.connect(book)
    with db:
        db.execute("UPDATE tblMain SET page = page + 40")
        db.execute("UPDATE tblMain SET body = 'Second book opening. ' || body "
                   "WHERE ID = (SELECT MIN(ID) FROM tblMain)")
    db.close()
    return book


def answer_open_dialog(path):
    """The real file dialog, answered as a reader does: the path typed, then Open."""
    return [{"window": "dlgOpen"}, {"type": "dlgOpen/fileNameEdit", "text": str(path)},
            {"accept": "dlgOpen"}]


def read_texts(run, name):
    return [e["text"] for e in run.events if e.get("event") == "read" and e.get("name") == name]


def open_book_from_file_menu(t):
    """File, Open Book over a book with a note being typed: the note goes into the first book,
    the second shows its first page and caption in the same window, and the next start without
    a path opens the second book."""
    first = t.book(sections=20)
    second = second_book(t)
    before = notes(first)
    run = t.run([first], [MAIN_WINDOW, {"type": "txtNote", "text": "Typed in the first book"},
                          {"trigger": "mnuOpenBook"}] + answer_open_dialog(second) +
                         [{"window": "frmMain", "settle": 500}, {"read": "frmMain/txtMain"},
                          EXIT])
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")
    expect(not run.boxes(), f"boxes: {run.boxes()}")
    added = new_notes(first, before)
    expect(list(added.values()) == ["Typed in the first book"],
           f"the first book holds these new notes: {added}")
    expect(not notes(second), f"the second book holds notes: {notes(second)}")
    title = run.window("frmMain")["title"]
    expect(title.startswith("Orvanel ") and "p.41" in title, f"the caption is {title!r}")
    pages = read_texts(run, "frmMain/txtMain")
    expect(pages and pages[0].startswith("Second book opening."), f"the page shows {pages}")
    text = t.settings.read_text()
    expect(f"RecentBook0={second}" in text and f"RecentBook1={first}" in text,
           f"the settings hold {text!r}")

    again = t.run([], [{"window": "frmMain", "settle": 500}, EXIT])
    expect(again.status == 0, f"the second start ended with status {again.status}")
    title = again.window("frmMain")["title"]
    expect("p.41" in title, f"the second start's caption is {title!r}")


def first_start_opens_book_from_message(t):
    """The first start with no book anywhere makes the data folder, names the sample-book maker
    and opens the book chosen from its message's Open a book... button."""
    if (Path(t.program).parent / "vardel.mdb").exists():
        raise Skip("a vardel.mdb lies beside the program")
    book = second_book(t)
    run = t.run([], [{"box": "Open a book..."}] + answer_open_dialog(book) +
                [{"window": "frmMain", "settle": 500}, {"read": "frmMain/txtMain"}, EXIT])
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")
    boxes = run.boxes()
    expect(len(boxes) == 1 and boxes[0]["text"].endswith(
        f"To try the program, make a sample book: bramwick-makebook "
        f"{t.data / 'vardel' / 'vardel.mdb'}"), f"boxes: {boxes}")
    expect((t.data / "vardel").is_dir(), "the data folder was not made")
    title = run.window("frmMain")["title"]
    expect("p.41" in title, f"the caption is {title!r}")
    pages = read_texts(run, "frmMain/txtMain")
    expect(pages and pages[0].startswith("Second book opening."), f"the page shows {pages}")
    expect(f"RecentBook0={book}" in t.settings.read_text(), "the book was not kept")

# --- Windows over windows ---

def options_colour_dialog(t):
    """The colour dialog over Options, and the reader clicks the main window meanwhile."""
    book = t.book(sections=20)
    run = t.run([book], [MAIN_WINDOW, {"trigger": "mnuTools(1)"}, {"window": "frmoptions"},
                         {"click": "frmoptions/cmdColor"}, {"window": "QColorDialog"},
                         {"activate": "frmMain"}, {"wait": 500},
                         {"reject": "QColorDialog", "optional": True}, {"wait": 300},
                         {"reject": "frmoptions", "optional": True}, {"wait": 300}, EXIT])
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")


def options_enter_after_colour_dialog(t):
    """Space on Text Color opens the colour dialog; once it is cancelled, Enter ends Options
    through Ok instead of opening the dialog again."""
    book = t.book(sections=20)
    run = t.run([book], [MAIN_WINDOW, {"trigger": "mnuTools(1)"}, {"window": "frmoptions"},
                         {"active": "frmoptions"}, {"type": "frmoptions/cmdColor", "text": ""},
                         {"key": "Space", "to": "frmoptions"}, {"window": "QColorDialog"},
                         {"reject": "QColorDialog"}, {"active": "frmoptions"},
                         {"key": "Return", "to": "frmoptions"}, {"wait": 1000},
                         {"window": "QColorDialog", "optional": True},
                         {"reject": "QColorDialog", "optional": True}, EXIT])
    colour = [e for e in run.of("window") if e["name"] == "QColorDialog"]
    expect(len(colour) == 1, f"the colour dialog came up {len(colour)} times")
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")


def query_box_with_main_window_activated(t):
    """The query's own message over it, and the reader clicks the main window meanwhile: the
    query comes back to the front but stays the window the box stands over."""
    book = t.book(sections=20)
    run = t.run([book], [MAIN_WINDOW, {"click": "frmMain/cmdQuery(0)"}, {"window": "frmQuery"},
                         {"click": "frmQuery/cmdQuery(1)"}, {"click": "frmQuery/cmdQuery(0)"},
                         {"window": "QMessageBox"}, {"activate": "frmMain"}, {"wait": 500},
                         {"box": "Ok"}, {"wait": 300},
                         {"click": "frmQuery/cmdQuery(2)", "optional": True}, {"wait": 300},
                         EXIT])
    boxes = run.boxes()
    expect([b["text"] for b in boxes] ==
           ["Please enter some text to look for in at least the first text box."],
           f"the query showed {boxes}")
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")


def note_search_gives_note_pane_focus(t):
    """Enter in the note search finds the note: the main window is the active one and the note
    pane has the focus, so the reader's next keys go into the note, round after round."""
    book = t.book(sections=20)
    rounds = 8
    steps = [MAIN_WINDOW, {"type": "frmMain/txtNote", "text": "a lantern by the door"}]
    for round in range(rounds):
        steps += [{"trigger": "mnuTools(3)"}, {"focus": "frmNoteSearch/txtNoteSearch"},
                  {"type": "frmNoteSearch/txtNoteSearch",
                   "text": "lantern\n" if round == 0 else "\n"},
                  {"focus": "frmMain/txtNote", "limit": 5000}]
    run = t.run([book], steps + [EXIT])
    found = [e for e in run.of("focus") if e["name"] == "frmMain/txtNote"]
    expect(len(found) == rounds, f"the note pane had the focus after {len(found)} of {rounds} finds")
    expect(not run.boxes(), f"the search said {run.boxes()}")
    expect(list(notes(book).values()) == ["a lantern by the door"], f"the notes are {notes(book)}")


def finds_across_case_and_folding(t):
    """The find buttons over sections that fold as ASCII and sections that do not: each stop is
    the section that holds the text, whatever its capitals, forwards and backwards."""
    book = t.dir / "vardel.mdb"
    db = sqlite3.connect(book)
    with db:
        db.execute("CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, body TEXT, note TEXT, "
                   "page INTEGER NOT NULL, roman TEXT)")
        db.executemany("INSERT INTO tblMain VALUES (?, ?, NULL, ?, ?)", [
            (1, "A plain first section.", 1, "1"),
            (2, "Die STRA\u1e9eE ist lang.", 1, "2"),
            (3, "Caf\u00e9 au lait in der Stra\u00dfe.", 2, "3"),
            (4, "The STRASSE in capitals.", 2, "4"),
            (5, "CAF\u00c9 NOIR an der STRA\u1e9eE.", 3, "5"),
        ])
    db.close()
    t.settings.parent.mkdir(parents=True, exist_ok=True)
    t.settings.write_text("[Settings]\nParagraphsPerPage=1\n")
    steps = [MAIN_WINDOW, {"type": "frmMain/txtFind", "text": "Stra\u00dfe"}]
    for button in ["cmdFind(2)", "cmdFind(0)", "cmdFind(0)", "cmdFind(1)", "cmdFind(3)"]:
        steps += [{"click": f"frmMain/{button}"}, {"wait": 200}, MAIN_WINDOW]
    steps += [{"type": "frmMain/txtFind", "text": "\b" * 7 + "caf\u00c9"},
              {"click": "frmMain/cmdFind(2)"}, {"wait": 200}, MAIN_WINDOW,
              {"click": "frmMain/cmdFind(0)"}, {"wait": 200}, MAIN_WINDOW, EXIT]
    run = t.run([book], steps)
    sections = [w["title"].split("Section: ")[-1].split()[0] for w in run.of("window")
                if w["name"] == "frmMain"][1:]
    # First, Next, Next, Previous, Last; then the other text, First and Next.
    expect(sections == ["2", "3", "5", "3", "5", "3", "5"], f"the finds stopped at {sections}")
    expect(not run.boxes(), f"the finds said {run.boxes()}")
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")


def one_section_a_page(t, count=60):
    """A book of one section a page, shown one section a page; every third section holds
    "water" and every fourth "garden"."""
    bodies = [f"Section {i}" + (" by the water" if i % 3 == 0 else "") +
              (" in the garden" if i % 4 == 0 else "") + "." for i in range(1, count + 1)]
    book = plain_book(t.dir / "vardel.mdb", bodies)
    t.settings.parent.mkdir(parents=True, exist_ok=True)
    t.settings.write_text("[Settings]\nParagraphsPerPage=1\n")
    return book


def captions(run):
    return [w["title"] for w in run.of("window") if w["name"] == "frmMain"]


def goto_page_and_back(t):
    """Goto Page jumps to page 30; Alt+Left comes back to the first page, Alt+Right goes to
    page 30 again."""
    book = one_section_a_page(t)
    pause = {"wait": 300}
    run = t.run([book], [MAIN_WINDOW, {"trigger": "mnuTools(4)"}, {"window": "frmGoto"},
                         {"type": "frmGoto/cmbPage", "text": "\b30"},
                         {"click": "frmGoto/cmdGoto(0)"}, pause, MAIN_WINDOW,
                         {"key": "Alt+Left", "to": "frmMain/txtMain"}, pause, MAIN_WINDOW,
                         {"key": "Alt+Right", "to": "frmMain/txtMain"}, pause, MAIN_WINDOW,
                         EXIT])
    seen = captions(run)
    pages = [1, 30, 1, 30]
    expect(len(seen) == len(pages) and
           all(shows_section(title, page, str(page)) for title, page in zip(seen, pages)),
           f"the captions were {seen}, not those of pages {pages}")
    expect(not run.boxes(), f"the session showed {run.boxes()}")
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")


def query_line_until_unquery(t):
    """A query for water AND garden: the line over the page says so with its count, until
    UnQuery takes it away."""
    book = one_section_a_page(t)
    run = t.run([book], [MAIN_WINDOW, {"click": "frmMain/cmdQuery(0)"}, {"window": "frmQuery"},
                         {"type": "frmQuery/txtQuery(0)", "text": "water"},
                         {"type": "frmQuery/txtQuery(1)", "text": "garden"},
                         {"click": "frmQuery/cmdQuery(0)"}, {"box": "Ok"}, {"wait": 300},
                         {"label": "frmMain/lblQuery"}, MAIN_WINDOW,
                         {"click": "frmMain/cmdQuery(1)"}, {"wait": 300},
                         {"label": "frmMain/lblQuery"}, EXIT])
    lines = run.of("label")
    expect(len(lines) == 2, f"the line was looked at {len(lines)} times")
    shown, after = lines
    expect(shown["shown"] and shown["text"] == "Query: water AND garden \u2014 5 sections. "
           "UnQuery shows the whole book.", f"under the query the line was {shown}")
    expect(not after["shown"], f"after UnQuery the line was {after}")
    expect(shows_section(captions(run)[-1], 12, "12"),
           f"under the query the caption was {captions(run)[-1]!r}")
    boxes = [b["text"] for b in run.boxes()]
    expect(len(boxes) == 1 and "There were 5 paragraph/sections found." in boxes[0],
           f"the query said {boxes}")
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")




def results_pane_opens_a_row(t):
    """With the results pane shown, the text typed in the find box lists every section that holds
    it with the count in the caption; Enter on a row shows that section's page with the hit
    selected, and Next goes on from there. The pane is still shown at the next start."""
    book = t.dir / "vardel.mdb"
    db = sqlite3.connect(book)
    with db:
        db.execute("CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, body TEXT, note TEXT, "
                   "page INTEGER NOT NULL, roman TEXT)")
        db.executemany("INSERT INTO tblMain VALUES (?, ?, NULL, ?, ?)", [
            (1, "Grace opens the book.", 1, "1"),
            (2, "Nothing here.", 2, "2"),
            (3, "A word of grace and more grace.", 3, "3"),
            (4, "Nothing again.", 4, "4"),
            (5, "Amazing GRACE, how sweet.", 5, "5"),
        ])
    db.close()
    t.settings.parent.mkdir(parents=True, exist_ok=True)
    t.settings.write_text("[Settings]\nParagraphsPerPage=1\n")
    steps = [MAIN_WINDOW, {"trigger": "mnuViewResults"},
             {"type": "frmMain/txtFind", "text": "grace"}, {"wait": 200},
             {"read": "frmMain/lblResults"},
             # The list finds a row by the start of its text, the section's label.
             {"type": "frmMain/lstResults", "text": "3\n"}, {"wait": 200}, MAIN_WINDOW,
             {"read": "frmMain/txtMain"},
             {"click": "frmMain/cmdFind(0)"}, {"wait": 200}, MAIN_WINDOW,
             {"read": "frmMain/txtMain"},
             {"click": "frmMain/cmdFind(0)"}, {"wait": 200}, MAIN_WINDOW,
             {"read": "frmMain/txtMain"}, EXIT]
    run = t.run([book], steps)
    reads = run.of("read")
    expect(reads and reads[0]["text"] == "3 sections hold \u201cgrace\u201d (4 times)",
           f"the caption said {reads[:1]}")
    titles = [w["title"] for w in run.of("window") if w["name"] == "frmMain"][1:]
    pages = [(r["text"], r["selected"]) for r in reads[1:]]
    def check(why, row):
        i, roman, text, selected = row
        expect(i < len(titles) and shows_section(titles[i], roman, roman),
               f"the window said {titles[i:i + 1]}")
        expect(i < len(pages) and pages[i][0].startswith(text) and pages[i][1] == selected,
               f"the page was {pages[i:i + 1]}")
    t.each({
        "the row's page": (0, "3", "A word of grace and more grace.", "grace"),
        "Next in the same page": (1, "3", "A word of grace and more grace.", "grace"),
        "Next on the next section": (2, "5", "Amazing GRACE, how sweet.", "GRACE"),
    }, check)
    expect(not run.boxes(), f"the program said {run.boxes()}")
    expect(run.finished_script(), "the script did not run to its end")
    expect(run.status == 0, f"the program ended with status {run.status}")
    expect("ViewResults=True" in t.settings.read_text(), "the pane was not kept shown")

# --- A large book: the first page at once, the rest read while the reader reads ---

def section_row(book, where):
    db = sqlite3.connect(f"file:{book}?mode=ro", uri=True)
    try:
        return db.execute(f"SELECT ID, page, roman FROM tblMain {where}").fetchone()
    finally:
        db.close()


def saved_section(t):
    return int(t.settings.read_text().split("LastSectionID=")[1].split()[0])


def shows_section(title, page, roman):
    return f"Section: {roman}  p" in title and (f"p.{page}" in title or f"pp.{page}-" in title)


def saved_section_on_a_large_book(t):
    """A reader who left off in the middle of a book of 100,000 sections starts on that
    section's page, and the next start does too."""
    book = t.book(sections=100000)
    section, page, roman = section_row(book, "WHERE ID = 61234")
    t.settings.parent.mkdir(parents=True, exist_ok=True)
    t.settings.write_text(f"[Settings]\nLastSectionID={section}\n")
    run = t.run([book], [MAIN_WINDOW, EXIT])
    title = run.window("frmMain")["title"]
    expect(shows_section(title, page, roman),
           f"the window's caption is {title!r}, not that of section {section} (page {page})")
    expect(not run.boxes(), f"the start showed {run.boxes()}")
    expect(run.status == 0, f"the program ended with status {run.status}")
    expect(saved_section(t) == section, f"the settings name section {saved_section(t)}")


def last_while_the_book_is_read(t):
    """Last pressed as soon as the window shows, while the rest of a book of 100,000 sections
    is still being read, waits for it and lands on the book's last page."""
    book = t.book(sections=100000)
    section, page, roman = section_row(book, "ORDER BY ID DESC LIMIT 1")
    run = t.run([book], [MAIN_WINDOW, {"click": "datMain/last"}, {"wait": 200}, MAIN_WINDOW,
                         {"click": "datMain/previous"}, {"click": "datMain/next"},
                         {"wait": 200}, MAIN_WINDOW, EXIT])
    titles = [w["title"] for w in run.of("window") if w["name"] == "frmMain"]
    expect(len(titles) == 3, f"the window was seen {len(titles)} times")
    expect(shows_section(titles[1], page, roman),
           f"after Last the caption is {titles[1]!r}, not that of section {section} (page {page})")
    expect(titles[2] == titles[1], f"after Previous and Next the caption is {titles[2]!r}")
    expect(not run.boxes(), f"the session showed {run.boxes()}")
    expect(run.status == 0, f"the program ended with status {run.status}")
    expect(saved_section(t) == section, f"the settings name section {saved_section(t)}")


def main_window_fits(t):
    """The main window's whole frame lies on the screen's free area, at most 98% by 95% of it."""
    book = t.book(sections=20)
    run = t.run([book], [{"window": "frmMain", "settle": 1000}, EXIT])
    main = run.window("frmMain")
    x, y, w, h = main["frame"]
    ax, ay, aw, ah = main["available"]
    expect(w <= round(aw * 0.98) + 1 and h <= round(ah * 0.95) + 1,
           f"the frame is {w} by {h} on a free area of {aw} by {ah}")
    sx, sy, sw, sh = main["screen"]
    expect(sx <= x and sy <= y and x + w <= sx + sw and y + h <= sy + sh,
           f"the frame {main['frame']} lies past the screen {main['screen']}")


# --- No display ---

def no_display(t):
    book = t.book(sections=10)
    run = t.run([book], display=False, driven=False)
    lines = run.stderr.splitlines()
    expect(run.status == 1, f"the program ended with status {run.status}, not 1")
    expect(len(lines) == 1, f"standard error holds {len(lines)} lines: {lines}")
    for option in ("--help", "--version"):
        run = t.run([option], display=False, driven=False)
        expect(run.status == 0 and run.stdout.strip(),
               f"{option} ended with status {run.status} and printed {run.stdout!r}")

    # Notes come back from a backup without a display too.
    note = "Kept in the backup"
    backup = t.dir / "notes.txt"
    backup.write_bytes((f"Orvanel notes backup\nBook: {book}\nWritten: 2026-12-20T06:35:01.123Z\n"
                        f"Notes: 1\n\nID 3, {len(note.encode())} bytes\n{note}\n").encode())
    run = t.run(["--restore-notes", backup, book], display=False, driven=False)
    expect(run.status == 0, f"--restore-notes ended with status {run.status}: {run.stderr!r}")
    expect(notes(book).get(3) == note, f"the book's note 3 is {notes(book).get(3)!r}")


def manual_and_full_screen(t):
    """F1 opens the manual in a window of its own; F11 puts the main window in full screen and
    back, and the next start opens it as it was left."""
    book = t.book(sections=20)
    if t.settings.exists():
        t.settings.unlink()
    on = {"key": "F11", "to": "frmMain"}
    run = t.run([book], [MAIN_WINDOW, {"key": "F1", "to": "frmMain"},
                         {"window": "frmManual", "settle": 300}, {"key": "Escape", "to": "frmManual"},
                         {"active": "frmMain"}, on, {"wait": 800}, {"window": "frmMain"},
                         {"log": "full"}, on, {"wait": 800}, {"window": "frmMain"},
                         {"log": "back"}, on, {"wait": 800}, EXIT])
    expect(run.status == 0, f"ended with status {run.status}")
    manual = [e for e in run.of("window") if e["name"] == "frmManual"]
    expect(manual and "Manual" in manual[0]["title"], f"the manual window: {manual}")
    main = [e for e in run.of("window") if e["name"] == "frmMain"]
    expect([e["fullScreen"] for e in main] == [False, True, False],
           f"full screen, step by step: {[e['fullScreen'] for e in main]}")
    if t.display == "xvfb":
        full = main[1]
        expect(full["frame"] == full["screen"],
               f"in full screen the window takes {full['frame']} of the screen {full['screen']}")
    written = t.settings.read_text()
    expect("FullScreen=True" in written, f"the settings file holds {written!r}")

    again = t.run([book], [MAIN_WINDOW, {"wait": 500}, {"window": "frmMain"}, EXIT])
    expect(again.status == 0, f"the second start ended with status {again.status}")
    expect(again.of("window")[-1]["fullScreen"], "the second start did not open in full screen")
