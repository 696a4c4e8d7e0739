// Tools, Find Your Note: the note search window, and the found text marked in the note pane.
#include "app/MainWindow.h"

#include "book/DataControl.h"
#include "notes/NoteSearch.h"
#include "notes/NoteSearchWindow.h"
#include "ui/Desktop.h"
#include "ui/TextBox.h"

namespace orv {

void MainWindow::openNoteSearch() {
    if (!frmNoteSearch) {
        auto* window = new NoteSearchWindow(datMain->cursor(), this);
        connect(window, &NoteSearchWindow::found, this, &MainWindow::markFoundNote);
        frmNoteSearch = window;
    }
    frmNoteSearch->bringToFront();
}

void MainWindow::markFoundNote(const QString& text) {
    // The note pane takes the keys, so the main window becomes the active one; the search
    // window stays open in front of it. The window manager is asked as for the reader's own
    // choice: the reader's Enter went to the search window, and a plain request may be refused.
    activateForReader(this);
    txtNote->setFocus();
    const NoteSearch::Mark mark = NoteSearch::mark(txtNote->text(), text);
    txtNote->select(mark.start, mark.length);
}

} // namespace orv
