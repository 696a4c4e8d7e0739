// The page taken out of the main window: File, Print and Exit, File, Export to Text File,
// Edit, Copy, and View, This text in new window; and the notes of the whole book, saved or
// printed as one journal.
#include "app/MainWindow.h"

#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "output/CommonDialog.h"
#include "output/ExportText.h"
#include "output/NotesJournal.h"
#include "output/PrintLayout.h"
#include "output/PrintText.h"
#include "output/SaveText.h"
#include "output/TempWindow.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"

#include <QAction>
#include <QPrinter>

namespace orv {

void MainWindow::wireOutput() {
    connect(mnuFile[0], &QAction::triggered, this, &MainWindow::printCurrentPage);
    connect(mnuFile[2], &QAction::triggered, this, &MainWindow::exportPage);
    connect(mnuExportNotes, &QAction::triggered, this, &MainWindow::exportNotes);
    connect(mnuPrintNotes, &QAction::triggered, this, &MainWindow::printNotes);
    connect(mnuFile[4], &QAction::triggered, this, [this] { close(); });
    connect(mnuEdit[0], &QAction::triggered, this, &MainWindow::copyPageSelection);
    connect(mnuView[0], &QAction::triggered, this, &MainWindow::openTextWindow);
}

void MainWindow::printCurrentPage() {
    if (!cdlPrint->showPrinter(this))
        return;
    const Record* first = datMain->cursor().current();
    if (!first)
        return;
    printTextsOrSay(*cdlPrint, {printedPageText(txtMain->text(), first->page)},
                    QStringLiteral("The page was not printed."));
}

void MainWindow::exportPage() {
    const QString text = exportPageText(windowTitle(), txtMain->text(), txtNote->text());
    const SaveResult saved =
        saveTextAs(*cdlPrint, this, QStringLiteral("Save current page as text"), text);
    if (saved.outcome == SaveResult::Failed)
        Messages::current().show(Messages::Icon::Exclamation,
                                 QStringLiteral("The page was not saved.\r\n\r\n") + saved.reason);
}

std::optional<QStringList> MainWindow::journalBlocks() {
    RecordCursor& cursor = datMain->cursor();
    if (!cursor.readWholeBook() || !cursor.book()) {
        reportUnreadableBook();
        return std::nullopt;
    }
    // A note still being typed goes in as it stands, stored or not.
    std::optional<TypedNote> typed;
    if (cursor.hasPendingNote() && cursor.current())
        typed = TypedNote{cursor.current()->id, txtNote->text()};
    return notesJournalBlocks(cursor.book()->records(), typed);
}

void MainWindow::exportNotes() {
    const std::optional<QStringList> blocks = journalBlocks();
    // A book that cannot be read was said already, and only that.
    if (!blocks)
        return;
    if (blocks->isEmpty()) {
        inform(QStringLiteral("There are no notes in this book yet, so there is nothing to save."));
        return;
    }
    const SaveResult saved = saveTextAs(*cdlPrint, this, QStringLiteral("Save your notes as text"),
                                        notesJournalText(*blocks));
    if (saved.outcome == SaveResult::Failed)
        Messages::current().show(Messages::Icon::Exclamation,
                                 QStringLiteral("Your notes were not saved.\r\n\r\n") +
                                     saved.reason);
}

void MainWindow::printNotes() {
    const std::optional<QStringList> blocks = journalBlocks();
    // A book that cannot be read was said already, and only that.
    if (!blocks)
        return;
    if (blocks->isEmpty()) {
        inform(
            QStringLiteral("There are no notes in this book yet, so there is nothing to print."));
        return;
    }
    if (!cdlPrint->showPrinter(this))
        return;
    // A failure is said as File, Print says it, the pages laid out for the printer chosen.
    setUpPrinter(*cdlPrint);
    printTextsOrSay(*cdlPrint, pagesOfBlocks(&cdlPrint->printer(), *blocks),
                    QStringLiteral("Your notes were not printed."));
}

void MainWindow::copyPageSelection() {
    // Only the page's selection counts, whichever box has the focus.
    copySelection(txtMain->selText(), QStringLiteral("Please highlight some text first"));
}

void MainWindow::openTextWindow() {
    // Each choice gives a fresh window with the page shown now. The old one closes as every
    // window does, so that a box still open over it keeps its window until it returns.
    if (frmTempWindow)
        frmTempWindow->close();
    frmTempWindow = new TempWindow(txtMain->text(), mod().display, this);
    frmTempWindow->bringToFront();
}

} // namespace orv
