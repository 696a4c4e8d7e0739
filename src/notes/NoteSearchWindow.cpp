#include "notes/NoteSearchWindow.h"

#include "book/JumpWatch.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace orv {

NoteSearchWindow::NoteSearchWindow(RecordCursor& cursor, QWidget* parent)
    : Form(QStringLiteral("frmNoteSearch"), parent, Qt::Dialog), m_cursor(cursor),
      m_search(cursor) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search Notes"));
    makeFixedDialog(4530, 990);
    // No close box: "&Close" and Esc end it.
    removeControlBox();

    lblNoteSearch = new QLabel(QStringLiteral("Find what:"), client());
    lblNoteSearch->setObjectName(QStringLiteral("lblNoteSearch"));
    placeTwips(lblNoteSearch, 105, 630, 840, 255);
    txtNoteSearch = new LineBox(QStringLiteral("txtNoteSearch"), client());
    placeTwips(txtNoteSearch, 945, 600, 2325, 285);
    lblNoteSearch->setBuddy(txtNoteSearch);

    const struct {
        const char* caption;
        int left, top, width;
    } buttons[] = {{"Find &First", 1050, 105, 1080},
                   {"&Close", 3360, 525, 1110},
                   {"Find &Next", 2205, 105, 1080},
                   {"Find &Previous", 3360, 105, 1110}};
    for (int i = 0; i < 4; ++i) {
        const auto& b = buttons[i];
        auto* button = new QPushButton(QString::fromLatin1(b.caption), client());
        button->setObjectName(arrayName("cmdNoteSearch", i));
        placeTwips(button, b.left, b.top, b.width, 375);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdNoteSearchClick(i); });
        cmdNoteSearch[static_cast<size_t>(i)] = button;
    }
    setDefaultButton(cmdNoteSearch[0]);
    setCancelButton(cmdNoteSearch[1]);

    // Not centred like the dialogs: it keeps clear of the page at the top right.
    placeTopRight();
    txtNoteSearch->setFocus();
}

void NoteSearchWindow::placeTopRight() {
    // The frame counts: the window's outer edge meets the screen's.
    alignOnScreen(Qt::AlignTop | Qt::AlignRight);
}

void NoteSearchWindow::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    placeTopRight();
}

void NoteSearchWindow::cmdNoteSearchClick(int index) {
    using Step = NoteSearch::Step;
    Step step = Step::First;
    switch (index) {
    case 0:
        break;
    case 1:
        close();
        return;
    case 2:
        step = Step::Next;
        break;
    case 3:
        step = Step::Previous;
        break;
    default:
        return;
    }
    const QString text = txtNoteSearch->text();
    const JumpWatch watch(m_cursor, [this](qint64 from) { emit jumped(from); });
    switch (m_search.run(step, text)) {
    case NoteSearch::Outcome::NoText:
        inform(NoteSearch::noTextMessage());
        txtNoteSearch->setFocus();
        break;
    case NoteSearch::Outcome::NotFound:
        // The page view has reported the miss already; this message follows it, then the page
        // the reader was on comes back.
        inform(NoteSearch::notFoundMessage(text));
        m_search.restore();
        break;
    case NoteSearch::Outcome::Found:
        emit found(text);
        break;
    case NoteSearch::Outcome::Refused:
        // The reader has been told the note was not saved; the window stays for another try.
        break;
    case NoteSearch::Outcome::Failed:
        Messages::current().show(Messages::Icon::None, NoteSearch::errorMessage(m_search.error()));
        close();
        break;
    }
}

} // namespace orv
