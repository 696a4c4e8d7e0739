/*
 * Shows the stored bookmarks as a fixed grid of rows and writes them back as a whole on
 * confirmation. The constructor creates every control first and then fills the rows from the
 * bookmark table. From then on the widgets themselves hold the pending state: clearing a row
 * alters its controls alone, and saving gathers text and visibility from them. Cancelling
 * therefore just closes the form, and saving has to happen while the form is still on the screen.
 */
#include "bookmarks/BookmarkEditor.h"

#include "base/Module.h"
#include "bookmarks/Bookmarks.h"
#include "ui/Fonts.h"
#include "ui/Frame.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace orv {

namespace {

// Top of a row inside the frame, in twips: row 0 lies at 525, row 8 at 525 + 420 * 8 = 3885. With
// a text box 330 high the last row ends at 4215, within the frame's 4425.
int rowTop(int row) {
    return 525 + 420 * row;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    // The reader's own texts are shown as they stand, never as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

BookmarkEditor::BookmarkEditor(QWidget* parent)
    : Form(QStringLiteral("frmBookMark"), parent, Qt::Dialog) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bookmarks"));
    makeFixedDialog(7740, 5130);

    famBookMark = new Frame(QStringLiteral("famBookMark"),
                            QStringLiteral("Edit/Remove your bookmark"), client());
    placeTwips(famBookMark, 105, 105, 7575, 4425);
    QPalette grey = famBookMark->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    famBookMark->setPalette(grey);
    famBookMark->setAutoFillBackground(true);

    const char* headings[] = {"Section", "Page", "Description:"};
    const int headingLefts[] = {105, 945, 1680};
    for (int i = 0; i < 3; ++i) {
        QLabel* heading =
            label(arrayName("lblTitleSection", i), QString::fromLatin1(headings[i]), famBookMark);
        placeTwips(heading, headingLefts[i], 315, i == 2 ? 1215 : 750, 225);
        lblTitleSection[static_cast<size_t>(i)] = heading;
    }

    QFont bold = dialogFont();
    bold.setBold(true);
    // Copied after the grey was set, so the labels given this palette keep the frame's background
    // colour and differ in text colour alone.
    QPalette red = famBookMark->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    for (int r = 0; r < Rows; ++r) {
        const auto i = static_cast<size_t>(r);
        const int t = rowTop(r);
        lblSection[i] = label(arrayName("lblSection", r), QString(), famBookMark);
        lblSection[i]->setFont(bold);
        lblSection[i]->setPalette(red);
        placeTwips(lblSection[i], 105, t + 45, 750, 225);
        Label1[i] = label(arrayName("Label1", r), QString(), famBookMark);
        placeTwips(Label1[i], 945, t + 45, 675, 225);
        txtBookmark[i] = new LineBox(arrayName("txtBookmark", r), famBookMark);
        // Nine rows under one caption: a screen reader says which row each control is in.
        txtBookmark[i]->setAccessibleName(QStringLiteral("Description of bookmark %1").arg(r + 1));
        placeTwips(txtBookmark[i], 1680, t, 4900, 330);
        cmdClear[i] = new QPushButton(QStringLiteral("Clear"), famBookMark);
        cmdClear[i]->setObjectName(arrayName("cmdClear", r));
        cmdClear[i]->setAccessibleName(QStringLiteral("Clear bookmark %1").arg(r + 1));
        placeTwips(cmdClear[i], 6720, t, 750, 330);
        connect(cmdClear[i], &QPushButton::clicked, this, [this, r] { cmdClearClick(r); });
        // Carries the row's record ID from filling to saving. It is never shown, so it gets no
        // place in the layout.
        txtID[i] = new LineBox(arrayName("txtID", r), famBookMark);
        txtID[i]->hide();
    }

    // Cancel comes first here, so index 1 is the one that saves; the default and cancel buttons
    // below follow that order.
    const char* captions[] = {"&Cancel", "&Ok"};
    const int lefts[] = {6615, 5460};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), client());
        button->setObjectName(arrayName("cmdBookmark", i));
        placeTwips(button, lefts[i], 4620, 1065, 435);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdBookmarkClick(i); });
        cmdBookmark[static_cast<size_t>(i)] = button;
    }
    setDefaultButton(cmdBookmark[1]);
    setCancelButton(cmdBookmark[0]);

    centerForm();
    // Last, since filling writes to the controls of every row.
    fillBookmarkDialog();
}

// With no row to show, the reader is told so and the editor stays, its rows hidden.
void BookmarkEditor::fillBookmarkDialog() {
    const Bookmarks::EditorRows rows = Bookmarks(mod().bookmarks).editorRows();
    bool any = false;
    for (int r = 0; r < Rows; ++r) {
        fillRow(r, rows[static_cast<size_t>(r)]);
        any = any || rows[static_cast<size_t>(r)].shown;
    }
    if (!any)
        inform(noBookmarksToEditMessage());
}

void BookmarkEditor::fillRow(int row, const Bookmarks::EditorRow& entry) {
    const auto i = static_cast<size_t>(row);
    lblSection[i]->setText(entry.section);
    Label1[i]->setText(entry.page);
    txtBookmark[i]->setText(entry.text);
    txtID[i]->setText(entry.id);
    showRow(row, entry.shown);
}

// The ID box is left out on purpose: it stays hidden whatever the row does.
void BookmarkEditor::showRow(int row, bool visible) {
    const auto i = static_cast<size_t>(row);
    lblSection[i]->setVisible(visible);
    Label1[i]->setVisible(visible);
    txtBookmark[i]->setVisible(visible);
    cmdClear[i]->setVisible(visible);
}

// Refills this one row from the stored slots, so unsaved edits in the other rows survive. A slot
// outside 0 to 8 is ignored.
void BookmarkEditor::showSlot(int slot) {
    if (slot >= 0 && slot < Rows)
        fillRow(slot, Bookmarks(mod().bookmarks).editorRows()[static_cast<size_t>(slot)]);
}

// Hiding the text box is what marks the row as removed, because saving takes its visibility as the
// row's shown flag. The stored bookmark is untouched until then.
void BookmarkEditor::cmdClearClick(int row) {
    const auto i = static_cast<size_t>(row);
    txtBookmark[i]->clear();
    lblSection[i]->clear();
    Label1[i]->clear();
    txtID[i]->clear();
    txtBookmark[i]->hide();
    cmdClear[i]->hide();
}

// Saving must precede close(): isVisible() is false for every child of a hidden window, so the
// rows would all be read as not shown.
void BookmarkEditor::cmdBookmarkClick(int index) {
    if (index == 1)
        saveBookmarkEdits();
    close();
}

// Passes on all the rows, cleared ones included, with row r at index r. The table decides what is
// kept, and the signal follows once it has been given them.
void BookmarkEditor::saveBookmarkEdits() {
    Bookmarks::EditorRows rows;
    for (int r = 0; r < Rows; ++r) {
        const auto i = static_cast<size_t>(r);
        rows[i] = {txtBookmark[i]->isVisible(), lblSection[i]->text(), Label1[i]->text(),
                   txtBookmark[i]->text(), txtID[i]->text()};
    }
    Bookmarks(mod().bookmarks).saveEdits(rows);
    emit saved();
}

} // namespace orv
