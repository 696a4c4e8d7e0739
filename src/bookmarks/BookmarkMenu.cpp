// The BookMark menu: Add, Edit/Remove, and one entry for each bookmark, which jumps to it.
#include "app/MainWindow.h"

#include "app/Settings.h"
#include "app/SettingsStore.h"
#include "base/Module.h"
#include "book/DataControl.h"
#include "bookmarks/AddBookmarkDialog.h"
#include "bookmarks/BookmarkEditor.h"
#include "bookmarks/Bookmarks.h"
#include "ui/Messages.h"

#include <QAction>

namespace orv {

// Each slot entry is connected by its slot number and not by the bookmark it holds, so the
// connections stay right when slots are filled, emptied or repacked. Call this once: a second call
// would connect every action again, and one click would run its handler twice.
void MainWindow::wireBookmarks() {
    connect(mnuBookMark[0], &QAction::triggered, this, &MainWindow::openAddBookmark);
    connect(mnuBookMark[1], &QAction::triggered, this, &MainWindow::openBookmarkEditor);
    // Slot 0 belongs to mnuBookMark[3] and slot 8 to mnuBookMark[11].
    for (int slot = 0; slot < Bookmarks::Usable; ++slot)
        connect(mnuBookMark[static_cast<size_t>(Bookmarks::FirstMenuEntry + slot)],
                &QAction::triggered, this, [this, slot] { jumpToBookmark(slot); });
}

void MainWindow::refreshBookmarkMenu() {
    // menuEntries() returns only slots with a description, so all entries are cleared first;
    // otherwise a slot just emptied would keep its old caption in the menu.
    for (int slot = 0; slot < Bookmarks::Usable; ++slot) {
        QAction* entry = mnuBookMark[static_cast<size_t>(Bookmarks::FirstMenuEntry + slot)];
        entry->setText(QString());
        entry->setVisible(false);
    }
    for (const auto& e : Bookmarks(mod().bookmarks).menuEntries()) {
        QAction* entry = mnuBookMark[static_cast<size_t>(Bookmarks::FirstMenuEntry + e.slot)];
        // An ampersand the reader typed is shown, not taken as the entry's access key.
        entry->setText(QString(e.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setVisible(true);
    }
}

// The slot is read when the entry is chosen, so the jump follows the ID stored now. An ID that is
// not a whole number gives criteria that match no record.
void MainWindow::jumpToBookmark(int slot) {
    // A miss, under a query or for a hand-edited ID, is reported by the page view alone.
    datMain->cursor().findFirst(Bookmarks(mod().bookmarks).jumpCriteria(slot));
}

void MainWindow::bookmarksChanged() {
    // The menu is refreshed before the write, so it shows the slots in memory even when saving
    // fails. The settings' own notice is fetched only after a successful save.
    refreshBookmarkMenu();
    if (!saveBookmarks(mod().bookmarks, m_settings))
        Messages::current().show(
            Messages::Icon::Exclamation,
            QStringLiteral("Your bookmarks could not be written to the settings file. They are "
                           "kept while the program runs and written again when it ends."));
    else if (const QString notice = m_settings.takeNotice(); !notice.isEmpty())
        inform(notice);
}

void MainWindow::openAddBookmark() {
    if (!frmAddBookMark) {
        auto* dialog = new AddBookmarkDialog(datMain->cursor(), this);
        connect(dialog, &AddBookmarkDialog::added, this, [this](int slot) {
            bookmarksChanged();
            // The cast gives null when no editor exists, and then the menu refresh and the save
            // are all that happens.
            if (auto* editor = qobject_cast<BookmarkEditor*>(frmBookMark.data()))
                editor->showSlot(slot);
        });
        frmAddBookMark = dialog;
    }
    frmAddBookMark->bringToFront();
}

void MainWindow::openBookmarkEditor() {
    if (!frmBookMark) {
        auto* editor = new BookmarkEditor(this);
        connect(editor, &BookmarkEditor::saved, this, &MainWindow::bookmarksChanged);
        frmBookMark = editor;
    }
    frmBookMark->bringToFront();
}

} // namespace orv
