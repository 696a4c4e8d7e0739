// The query buttons of the main window and the filtered view.
#include "app/MainWindow.h"

#include "base/Module.h"
#include "book/DataControl.h"
#include "search/QueryDialog.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"

#include <QPushButton>

namespace orv {

void MainWindow::wireQuery() {
    for (int i = 0; i < 2; ++i)
        connect(cmdQuery[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdQueryClick(i); });
}

// Button 0 opens the query dialog, or brings the open one to the front; button 1 ends the query.
// The signals are connected only where the dialog is made, so a second press never connects them
// twice.
void MainWindow::cmdQueryClick(int index) {
    if (index == 0) {
        if (!frmQuery) {
            auto* dialog = new QueryDialog(datMain->cursor(), this);
            connect(dialog, &QueryDialog::queryRan, this, &MainWindow::queryRan);
            connect(dialog, &QueryDialog::reloadRequested, this, &MainWindow::reopenQueryDialog);
            connect(dialog, &QueryDialog::cancelled, this, [this] {
                show();
                activateWindow();
                setFocus();
            });
            frmQuery = dialog;
        }
        frmQuery->bringToFront();
    } else if (index == 1) {
        unQuery();
    }
}

void MainWindow::reopenQueryDialog() {
    if (frmQuery)
        frmQuery->close(); // its terms go to the module
    // Emptied before the call below, which makes a new dialog only while frmQuery is null.
    frmQuery = nullptr;
    cmdQueryClick(0);
}

void MainWindow::queryRan(const QString& firstTerm, bool listHeaders) {
    RecordCursor& cursor = datMain->cursor();
    txtFind->setText(firstTerm);
    if (listHeaders) {
        openHeadersIndex();
    } else {
        // The cursor ends on the last record here; QueryDialog::runQuery moves it to the first
        // once this slot has returned.
        cursor.moveLast();
        showQueryResults();
    }
    // Nothing matched and the whole book is back: show its first page with the term marked.
    if (cursor.isWholeTable()) {
        txtFind->setText(firstTerm);
        show();
        repaint();
        showPage();
    }
}

void MainWindow::unQuery() {
    mod().queryActive = false;
    RecordCursor& cursor = datMain->cursor();
    // This only changes the source; the refresh after it reads the records.
    cursor.setWholeTable();
    cursor.refresh();
}

void MainWindow::showQueryResults() {
    const RecordCursor& cursor = datMain->cursor();
    // With the whole table back, the count would be that of the book and not of the query's finds,
    // so nothing is announced.
    if (cursor.isWholeTable())
        return;
    inform(QStringLiteral("Query Results:\r\n\r\nThere were ") +
           QString::number(cursor.recordCount()) +
           QStringLiteral(" paragraph/sections found.\r\n\r\nTo see a nice list of their headers "
                          "choose the VIEW menu then the HEADERS INDEX option."));
}

} // namespace orv
