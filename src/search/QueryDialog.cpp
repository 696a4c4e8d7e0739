/*
 * Builds the form of seven texts and six joiners, and on OK turns them into a selection that the
 * shared cursor takes as its record source. A button press goes through cmdQueryClick; a run
 * builds the statement, refreshes the cursor, announces the result and closes the dialog. The
 * terms are read from the QueryState at construction and written back in closeEvent, so one dialog
 * can be destroyed and the next still show them. m_running stops the windows that a run opens from
 * causing a reload.
 */
#include "search/QueryDialog.h"

#include "book/JumpWatch.h"
#include "book/RecordCursor.h"
#include "search/QueryState.h"
#include "search/QueryStatement.h"
#include "ui/Frame.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace orv {

namespace {
// Tops of the seven term boxes in twips. Joiner i takes entry i + 1, so the one between texts 1
// and 2 stands at 1050, level with the second box.
constexpr int QueryTops[7] = {675, 1050, 1470, 1890, 2310, 2730, 3150};
}

QueryDialog::QueryDialog(RecordCursor& cursor, QueryState& state, QWidget* parent)
    : Form(QStringLiteral("frmQuery"), parent, Qt::Dialog), m_cursor(cursor), m_state(state) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Query to view only certain paragraphs"));
    makeFixedDialog(6180, 4155);
    // No close box: the dialog ends through its buttons.
    removeControlBox();

    famQuery = new Frame(QStringLiteral("famQuery"), QStringLiteral("Enter text(s) to search for"),
                         client());
    placeTwips(famQuery, 0, 0, 6135, 4110);
    chkHeader =
        new QCheckBox(QStringLiteral("View results in a header index (Like a list)"), famQuery);
    chkHeader->setObjectName(QStringLiteral("chkHeader"));
    placeTwips(chkHeader, 1155, 315, 3375, 225);
    for (int i = 0; i < 7; ++i) {
        LineBox* box = new LineBox(arrayName("txtQuery", i), famQuery);
        // The frame's caption is the same for all seven: a screen reader says which this is.
        box->setAccessibleName(QStringLiteral("Text %1 to search for").arg(i + 1));
        placeTwips(box, 1155, QueryTops[i], 4695, 285);
        // Entering a box selects its whole text.
        connect(box, &LineBox::focusEntered, box, [box] { box->selectAll(); });
        txtQuery[static_cast<size_t>(i)] = box;
    }
    for (int i = 0; i < 6; ++i) {
        auto* joiner = new QComboBox(famQuery);
        joiner->setObjectName(arrayName("cboAndOr", i));
        joiner->addItems({QStringLiteral("AND"), QStringLiteral("OR")});
        joiner->setAccessibleName(QStringLiteral("Join of texts %1 and %2").arg(i + 1).arg(i + 2));
        placeTwips(joiner, 210, QueryTops[i + 1], 855, 285);
        cboAndOr[static_cast<size_t>(i)] = joiner;
    }
    const char* captions[] = {"&OK", "Clear &Form", "&Cancel"};
    const int lefts[] = {2415, 3570, 4725};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), famQuery);
        button->setObjectName(arrayName("cmdQuery", i));
        placeTwips(button, lefts[i], 3570, 1095, 375);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdQueryClick(i); });
        cmdQuery[static_cast<size_t>(i)] = button;
    }
    setDefaultButton(cmdQuery[0]);
    setCancelButton(cmdQuery[2]);

    // Load: centred, every joiner at AND, the terms from the last opening.
    centerForm();
    for (QComboBox* joiner : cboAndOr)
        joiner->setCurrentIndex(0);
    for (int i = 0; i < 7; ++i)
        txtQuery[static_cast<size_t>(i)]->setText(m_state.terms[static_cast<size_t>(i)]);
    chkHeader->setChecked(false);
    setFirstFocus(txtQuery[0]);
}

// Reached from OK, Cancel and a reload alike, so the terms are kept even when the query is
// cancelled.
void QueryDialog::closeEvent(QCloseEvent* event) {
    for (int i = 0; i < 7; ++i)
        m_state.terms[static_cast<size_t>(i)] = txtQuery[static_cast<size_t>(i)]->text();
    Form::closeEvent(event);
}

void QueryDialog::cmdQueryClick(int index) {
    switch (index) {
    case 0:
        runQuery();
        break;
    case 1:
        for (LineBox* box : txtQuery)
            box->clear();
        // Index 1 is OR, so a cleared form joins by OR while a fresh opening starts at AND.
        for (QComboBox* joiner : cboAndOr)
            joiner->setCurrentIndex(1);
        break;
    case 2:
        // With WA_DeleteOnClose, close() leaves the deletion to the event loop, so the dialog can
        // still emit after it.
        close();
        emit cancelled();
        break;
    default:
        break;
    }
}

void QueryDialog::deactivated() {
    // The query keeps the reader until it is run or cancelled: it comes back, loaded afresh
    // with its terms kept. While it runs, the windows it opens take the front instead.
    if (m_running || Form::frontTakenByAnother(this))
        return;
    emit reloadRequested();
}

void QueryDialog::runQuery() {
    std::array<QString, 7> terms;
    std::array<QString, 6> joiners;
    for (size_t i = 0; i < 7; ++i)
        terms[i] = txtQuery[i]->text();
    for (size_t i = 0; i < 6; ++i)
        joiners[i] = cboAndOr[i]->currentText();
    // Gives nothing when the first text is empty, even if later ones are filled; the dialog then
    // stays open and no state has changed.
    const auto statement = buildQueryStatement(terms, joiners);
    if (!statement) {
        inform(
            QStringLiteral("Please enter some text to look for in at least the first text box."));
        txtQuery[0]->setFocus();
        return;
    }

    // Set before anything below can open a window: a message or the headers index would take the
    // front, and deactivated() would ask for a reload in mid-run.
    m_running = true;
    m_state.active = true;
    // The flag and the words must be in place before queryRan goes out, since QueryPart::showLine
    // reads both.
    m_state.words = statement->words;
    {
        Hourglass hourglass;
        // Lives to the end of the block, so it spans the refresh, the slots of queryRan and the
        // final moveFirst.
        const JumpWatch watch(m_cursor, [this](qint64 from) { emit jumped(from); });
        m_cursor.setRecordSource(statement->text, statement->where);
        if (!m_cursor.refresh()) {
            // After a failed refresh the dialog stays open for another try, so deactivated() must
            // work again.
            m_running = false;
            // A note that could not be written has been reported already.
            if (!m_cursor.lastMoveRefused())
                Messages::current().show(Messages::Icon::None,
                                         QStringLiteral("Error in Displaying Query: \n\n") +
                                             m_cursor.lastError());
            return;
        }
        emit queryRan(terms[0], chkHeader->isChecked());
        // Comes after the signal because the opener's slot may have left the cursor on the last
        // record to count the result.
        m_cursor.moveFirst();
    }
    // Outside the block, so the hourglass and the jump watch have ended before the dialog closes.
    close();
}

} // namespace orv
