/*
 * Files a bookmark for whichever section is current when the reader confirms. The constructor
 * builds the form and names the current section in the title; a click on either button goes by its
 * index to one handler, which adds or closes. Adding reads the cursor afresh, hands description
 * and record to the bookmark table, and announces the slot before closing. A refused add leaves
 * the dialog open with the text as typed.
 */
#include "bookmarks/AddBookmarkDialog.h"

#include "base/Module.h"
#include "book/RecordCursor.h"
#include "bookmarks/Bookmarks.h"
#include "ui/Frame.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QPushButton>

namespace orv {

AddBookmarkDialog::AddBookmarkDialog(RecordCursor& cursor, QWidget* parent)
    : Form(QStringLiteral("frmAddBookMark"), parent, Qt::Dialog), m_cursor(cursor) {
    setAttribute(Qt::WA_DeleteOnClose);
    makeFixedDialog(5970, 1545);

    famAddBookMark = new Frame(QStringLiteral("famAddBookMark"),
                               QStringLiteral("Describe your bookmark"), client());
    placeTwips(famAddBookMark, 105, 105, 5790, 855);
    txtAddBookMark = new LineBox(QStringLiteral("txtAddBookMark"), famAddBookMark);
    placeTwips(txtAddBookMark, 210, 315, 5370, 330);

    const char* captions[] = {"&Ok", "&Cancel"};
    const int lefts[] = {3255, 4620};
    // The loop index is also the argument of the click handler, so the order of the captions
    // decides what each button does: 0 adds, 1 closes.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), client());
        button->setObjectName(arrayName("cmdAddBookMark", i));
        placeTwips(button, lefts[i], 1050, 1275, 435);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdAddBookMarkClick(i); });
        cmdAddBookMark[static_cast<size_t>(i)] = button;
    }
    setDefaultButton(cmdAddBookMark[0]);
    setCancelButton(cmdAddBookMark[1]);

    // Load: centred, captioned with the first section of the page on the screen.
    centerForm();
    // Read once, for the title alone. Without a current record the title ends after the colon.
    const Record* current = m_cursor.current();
    setWindowTitle(current ? addBookmarkCaption(*current)
                           : QStringLiteral("Add BookMark to Section: "));
    txtAddBookMark->setFocus();
}

void AddBookmarkDialog::cmdAddBookMarkClick(int index) {
    if (index == 0)
        addBookmark();
    else
        close();
}

void AddBookmarkDialog::addBookmark() {
    // The record current now, which need not be the one the caption names.
    const Record* current = m_cursor.current();
    if (!current) {
        inform(QStringLiteral("There is no section on the screen to bookmark."));
        return;
    }
    Bookmarks table(mod().bookmarks);
    int slot = -1;
    // The slot stays -1 unless the add succeeds, so both refusals return before it is used.
    switch (table.add(txtAddBookMark->text(), *current, &slot)) {
    case Bookmarks::AddResult::NoDescription:
        inform(noDescriptionMessage());
        txtAddBookMark->setFocus();
        return;
    case Bookmarks::AddResult::Full:
        inform(noFreeSlotMessage());
        return;
    case Bookmarks::AddResult::Added:
        break;
    }
    // Emitted ahead of close(), which on this form also leads to its deletion.
    emit added(slot);
    close();
}

} // namespace orv
