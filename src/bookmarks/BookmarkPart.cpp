// The BookMark menu: Add, Edit/Remove, and one entry for each bookmark, which jumps to it.
#include "bookmarks/BookmarkPart.h"

#include "base/Module.h"
#include "book/JumpWatch.h"
#include "book/Reading.h"
#include "book/RecordCursor.h"
#include "bookmarks/AddBookmarkDialog.h"
#include "bookmarks/BookmarkEditor.h"
#include "ui/MenuEntry.h"

namespace orv {

// The window is the QObject parent, so it deletes this part with its other children. The
// constructor fixes the menu order: Add at index 0, Edit/Remove at 1, the "-" entry at 2, then the
// nine slots from index 3.
BookmarkPart::BookmarkPart(Reading& reading, QMenu& menu)
    : QObject(&reading.window()), m_reading(reading) {
    QWidget* window = &reading.window();
    QAction* add = menuEntry(window, &menu, "mnuBookMark", 0, QStringLiteral("&Add Bookmark"),
                             QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* edit =
        menuEntry(window, &menu, "mnuBookMark", 1, QStringLiteral("&Edit/Remove BookMarks"));
    menuEntry(window, &menu, "mnuBookMark", 2, QStringLiteral("-"));
    for (int slot = 0; slot < Bookmarks::Usable; ++slot) {
        QAction* entry =
            menuEntry(window, &menu, "mnuBookMark", Bookmarks::FirstMenuEntry + slot, QString());
        // Slot entries start hidden and without a caption. Nothing here calls refreshMenu(), so
        // the owner has to do it before any bookmark shows.
        entry->setVisible(false);
        connect(entry, &QAction::triggered, this, [this, slot] { jumpTo(slot); });
        // This array is indexed by the slot itself, without the menu offset: slot 0 is
        // m_entries[0], though its menu index is 3.
        m_entries[static_cast<size_t>(slot)] = entry;
    }
    connect(add, &QAction::triggered, this, &BookmarkPart::openAdd);
    connect(edit, &QAction::triggered, this, &BookmarkPart::openEditor);
}

void BookmarkPart::refreshMenu() {
    // Clearing every entry first removes the caption of a slot that no longer has a description,
    // since the second loop visits only described slots.
    for (int slot = 0; slot < Bookmarks::Usable; ++slot) {
        QAction* entry = m_entries[static_cast<size_t>(slot)];
        entry->setText(QString());
        entry->setVisible(false);
    }
    for (const auto& e : Bookmarks(mod().bookmarks).menuEntries()) {
        QAction* entry = m_entries[static_cast<size_t>(e.slot)];
        // An ampersand the reader typed is shown, not taken as the entry's access key.
        entry->setText(QString(e.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setVisible(true);
    }
}

void BookmarkPart::jumpTo(int slot) {
    // A miss, under a query or for a hand-edited ID, is reported by the page view alone.
    const JumpWatch watch(m_reading.cursor(), [this](qint64 from) { emit jumped(from); });
    // The watch is created before the search and lives until the function returns, so it spans the
    // whole move; its callback passes the section ID on through jumped().
    m_reading.cursor().findFirst(Bookmarks(mod().bookmarks).jumpCriteria(slot));
}

void BookmarkPart::openAdd() {
    if (!m_add) {
        // Emitted before the dialog is built, so a directly connected receiver can update the
        // slots first. Raising a dialog that is already open does not emit it.
        emit slotsWanted();
        auto* dialog = new AddBookmarkDialog(m_reading.cursor(), &m_reading.window());
        connect(dialog, &AddBookmarkDialog::added, this, [this](int slot) {
            emit slotsChanged();
            if (auto* editor = qobject_cast<BookmarkEditor*>(m_editor.data()))
                editor->showSlot(slot);
        });
        m_add = dialog;
    }
    m_add->bringToFront();
}

void BookmarkPart::openEditor() {
    if (!m_editor) {
        emit slotsWanted();
        auto* editor = new BookmarkEditor(&m_reading.window());
        // Signal to signal: each save in the editor leaves this part as slotsChanged().
        connect(editor, &BookmarkEditor::saved, this, &BookmarkPart::slotsChanged);
        m_editor = editor;
    }
    m_editor->bringToFront();
}

} // namespace orv
