// The page taken out of the main window: File, Print and Exit, File, Export to Text File,
// Edit, Copy, and View, This text in new window; and the notes of the whole book, saved or
// printed as one journal.
#include "output/OutputPart.h"

#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/Reading.h"
#include "book/RecordCursor.h"
#include "output/CommonDialog.h"
#include "output/ExportText.h"
#include "output/NotesJournal.h"
#include "output/PrintLayout.h"
#include "output/PrintText.h"
#include "output/SaveText.h"
#include "output/TempWindow.h"
#include "ui/MenuEntry.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"

#include <QPrinter>

namespace orv {

OutputPart::OutputPart(Reading& reading, CommonDialog& dialogs)
    : QObject(&reading.window()), m_reading(reading), m_dialogs(dialogs) {}

void OutputPart::addFileEntries(QMenu& file) {
    QWidget* window = &m_reading.window();
    QAction* print = menuEntry(window, &file, "mnuFile", 0, QStringLiteral("&Print"),
                               QKeySequence(Qt::CTRL | Qt::Key_P));
    menuEntry(window, &file, "mnuFile", 1, QStringLiteral("-"));
    QAction* exportPage =
        menuEntry(window, &file, "mnuFile", 2, QStringLiteral("&Export to Text File"),
                  QKeySequence(Qt::CTRL | Qt::Key_T));
    // The notes of the whole book, as one journal: saved beside the page's own export, and
    // printed from an entry of its own, since it runs to many pages where Print gives one.
    QAction* exportNotes = menuEntry(window, &file, QStringLiteral("mnuExportNotes"),
                                     QStringLiteral("Export &Notes..."));
    QAction* printNotes = menuEntry(window, &file, QStringLiteral("mnuPrintNotes"),
                                    QStringLiteral("Print N&otes..."));
    menuEntry(window, &file, "mnuFile", 3, QStringLiteral("-"));
    QAction* exit = menuEntry(window, &file, "mnuFile", 4, QStringLiteral("E&xit"),
                              QKeySequence(Qt::CTRL | Qt::Key_X));
    // Ctrl+Q ends a program on this desktop too. A menu shows only an entry's first key unless
    // the entry's text names its keys itself.
    const QList<QKeySequence> exitKeys{QKeySequence(Qt::CTRL | Qt::Key_X),
                                       QKeySequence(Qt::CTRL | Qt::Key_Q)};
    exit->setShortcuts(exitKeys);
    exit->setText(QStringLiteral("E&xit\t") +
                  QKeySequence::listToString(exitKeys, QKeySequence::NativeText)
                      .replace(QLatin1Char(';'), QLatin1Char(',')));

    connect(print, &QAction::triggered, this, &OutputPart::printCurrentPage);
    connect(exportPage, &QAction::triggered, this, &OutputPart::exportPage);
    connect(exportNotes, &QAction::triggered, this, &OutputPart::exportNotes);
    connect(printNotes, &QAction::triggered, this, &OutputPart::printNotes);
    connect(exit, &QAction::triggered, this, [this] { m_reading.window().close(); });
}

void OutputPart::addEditEntries(QMenu& edit) {
    QAction* copy = menuEntry(&m_reading.window(), &edit, "mnuEdit", 0, QStringLiteral("&Copy"),
                              QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &OutputPart::copyPageSelection);
}

void OutputPart::addViewEntries(QMenu& view) {
    QAction* text = menuEntry(&m_reading.window(), &view, "mnuView", 0,
                              QStringLiteral("&This text in new window..."),
                              QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(text, &QAction::triggered, this, &OutputPart::openTextWindow);
}

void OutputPart::printCurrentPage() {
    if (!m_dialogs.showPrinter(&m_reading.window()))
        return;
    const Record* first = m_reading.firstRecord();
    if (!first)
        return;
    printTextsOrSay(m_dialogs, {printedPageText(m_reading.pageText().text(), first->page)},
                    QStringLiteral("The page was not printed."));
}

void OutputPart::exportPage() {
    const QString text = exportPageText(m_reading.window().windowTitle(),
                                        m_reading.pageText().text(), m_reading.typedNote());
    const SaveResult saved = saveTextAs(m_dialogs, &m_reading.window(),
                                        QStringLiteral("Save current page as text"), text);
    if (saved.outcome == SaveResult::Failed)
        Messages::current().show(Messages::Icon::Exclamation,
                                 QStringLiteral("The page was not saved.\r\n\r\n") + saved.reason);
}

std::optional<QStringList> OutputPart::journalBlocks() {
    RecordCursor& cursor = m_reading.cursor();
    if (!cursor.readWholeBook() || !cursor.book()) {
        emit bookUnreadable();
        return std::nullopt;
    }
    // A note still being typed goes in as it stands, stored or not.
    std::optional<TypedNote> typed;
    if (cursor.hasPendingNote() && cursor.current())
        typed = TypedNote{cursor.current()->id, m_reading.typedNote()};
    return notesJournalBlocks(cursor.book()->records(), typed);
}

void OutputPart::exportNotes() {
    const std::optional<QStringList> blocks = journalBlocks();
    // A book that cannot be read was said already, and only that.
    if (!blocks)
        return;
    if (blocks->isEmpty()) {
        inform(QStringLiteral("There are no notes in this book yet, so there is nothing to save."));
        return;
    }
    const SaveResult saved =
        saveTextAs(m_dialogs, &m_reading.window(), QStringLiteral("Save your notes as text"),
                   notesJournalText(*blocks));
    if (saved.outcome == SaveResult::Failed)
        Messages::current().show(Messages::Icon::Exclamation,
                                 QStringLiteral("Your notes were not saved.\r\n\r\n") +
                                     saved.reason);
}

void OutputPart::printNotes() {
    const std::optional<QStringList> blocks = journalBlocks();
    // A book that cannot be read was said already, and only that.
    if (!blocks)
        return;
    if (blocks->isEmpty()) {
        inform(
            QStringLiteral("There are no notes in this book yet, so there is nothing to print."));
        return;
    }
    if (!m_dialogs.showPrinter(&m_reading.window()))
        return;
    // A failure is said as File, Print says it, the pages laid out for the printer chosen.
    setUpPrinter(m_dialogs);
    printTextsOrSay(m_dialogs, pagesOfBlocks(&m_dialogs.printer(), *blocks),
                    QStringLiteral("Your notes were not printed."));
}

void OutputPart::copyPageSelection() {
    // Only the page's selection counts, whichever box has the focus.
    copySelection(m_reading.pageText().selText(),
                  QStringLiteral("Please highlight some text first"));
}

void OutputPart::openTextWindow() {
    // Each choice gives a fresh window with the page shown now. The old one closes as every
    // window does, so that a box still open over it keeps its window until it returns.
    if (m_textWindow)
        m_textWindow->close();
    m_textWindow = new TempWindow(m_reading.pageText().text(), mod().display, &m_reading.window());
    m_textWindow->bringToFront();
}

} // namespace orv
