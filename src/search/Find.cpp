// Finding text in the book: Next, Previous, First and Last, as any part or as a whole word.
#include "app/MainWindow.h"

#include "base/Module.h"
#include "book/Blanks.h"
#include "book/DataControl.h"
#include "book/PageComposer.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"

#include <QPushButton>
#include <QRadioButton>

namespace orv {

namespace {} // namespace

void MainWindow::wireFind() {
    for (int i = 0; i < 4; ++i)
        connect(cmdFind[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdFindClick(i); });
    connect(txtFind, &LineBox::keyDown, this, &MainWindow::txtFindKeyDown);
}

void MainWindow::txtFindKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        cmdFindClick(0);
    // Every key collapses the page selection to its start: after Enter the caret marks the hit.
    txtMain->setSelLength(0);
}

void MainWindow::cmdFindClick(int index) {
    QString text = trimBlanks(txtFind->text());
    txtFind->setText(text);
    if (optFind[0]->isChecked()) {
        text = QLatin1Char(' ') + text + QLatin1Char(' ');
        txtFind->setText(text);
    }
    if (trimBlanks(text).isEmpty()) {
        inform(QStringLiteral("Please enter some text to first look for."));
        return;
    }

    RecordCursor& cursor = datMain->cursor();
    const CursorBookmark saved = cursor.bookmark();
    txtMain->setFocus();

    // The text is matched literally anywhere in a section's body, case ignored: quotes, '*',
    // '?', '#' and '[' typed by the reader are searched for as they stand.
    const Criteria criteria = Criteria::contains(FieldId::Body, text);
    bool ok = true;
    switch (index) {
    case 0:
        if (findInPage(text))
            return;
        ok = cursor.findNext(criteria);
        break;
    case 1:
        ok = cursor.findPrevious(criteria);
        break;
    case 2:
        ok = cursor.findFirst(criteria);
        break;
    case 3:
        ok = cursor.findLast(criteria);
        break;
    default:
        return;
    }
    if (!ok) {
        // A refused move has already told the reader that the note was not saved.
        if (!cursor.lastMoveRefused())
            Messages::current().show(Messages::Icon::None, cursor.lastError());
        return;
    }
    if (cursor.noMatch()) {
        cursor.setBookmark(saved);
        inform(QStringLiteral("There were no more paragraphs found containing your search text."));
        return;
    }
    const int at = indexOfIgnoringCase(txtMain->text(), text);
    if (at > 0) {
        txtMain->setFocus();
        txtMain->select(at, static_cast<int>(text.size()));
    }
}

bool MainWindow::findInPage(const QString& text) {
    const int selStart = txtMain->selStart();
    if (selStart == 0)
        return false;
    // One-based start at the selection start plus the text's length: the search takes in the
    // last character of the previous hit, so neighbouring whole words share their blank.
    const int from = selStart + static_cast<int>(text.size()) - 1;
    const int at = indexOfIgnoringCase(txtMain->text(), text, from);
    if (at < 0)
        return false;
    txtMain->select(at, static_cast<int>(text.size()));
    txtMain->setFocus();
    return true;
}

} // namespace orv
