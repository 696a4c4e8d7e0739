// The query buttons of the main window and the filtered view.
#include "search/QueryPart.h"

#include "book/JumpWatch.h"
#include "book/Reading.h"
#include "book/RecordCursor.h"
#include "search/QueryDialog.h"
#include "ui/Button.h"
#include "ui/Frame.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/Twips.h"

#include <QLabel>

namespace orv {

QueryPart::QueryPart(Reading& reading, QWidget* client)
    : QObject(&reading.window()), m_reading(reading) {
    m_frame = new Frame(QStringLiteral("famQuery"), QStringLiteral("Query"), client);
    placeTwips(m_frame, 6720, 2205, 1110, 1095);
    const char* captions[] = {"&Query", "&UnQuery"};
    for (int i = 0; i < 2; ++i) {
        QPushButton* button =
            namedButton(arrayName("cmdQuery", i), QString::fromLatin1(captions[i]), m_frame);
        placeTwips(button, 120, i == 0 ? 255 : 660, 855, 330);
        if (i == 0)
            connect(button, &QPushButton::clicked, this, &QueryPart::openDialog);
        else
            connect(button, &QPushButton::clicked, this, &QueryPart::unQuery);
    }
}

void QueryPart::addQueryLine(QWidget* area) {
    m_line = new QLabel(area);
    m_line->setObjectName(QStringLiteral("lblQuery"));
    // Terms are shown as typed: a term such as <b> would otherwise be taken for rich text and
    // vanish from the line.
    m_line->setTextFormat(Qt::PlainText);
    m_line->hide();
}

// Builds the line from the words of the last run and the cursor's present count, so it must be
// called after the refresh. Terms grace and faith joined by OR with 3 finds give "Query: grace OR
// faith", a dash, then "3 sections. UnQuery shows the whole book."
void QueryPart::showLine() {
    // Without addQueryLine there is no line, and lineChanged is not sent either.
    if (!m_line)
        return;
    const RecordCursor& cursor = m_reading.cursor();
    QString text = QStringLiteral("Query: ") + m_state.words + QStringLiteral(" \u2014 ");
    // A query that found nothing stays in force over the whole book, until UnQuery.
    if (cursor.isWholeTable()) {
        text += QStringLiteral("no sections found; the whole book is shown. UnQuery ends the "
                               "query.");
    } else {
        const int count = cursor.recordCount();
        text += QString::number(count) +
                (count == 1 ? QStringLiteral(" section.") : QStringLiteral(" sections.")) +
                QStringLiteral(" UnQuery shows the whole book.");
    }
    m_line->setText(text);
    m_line->setVisible(m_state.active);
    emit lineChanged();
}

void QueryPart::openDialog() {
    // m_dialog is a QPointer: it turns null by itself once a closed dialog is deleted, and the
    // next press makes a new one. Each new dialog gets the same m_state, which carries the terms
    // over.
    if (!m_dialog) {
        auto* dialog = new QueryDialog(m_reading.cursor(), m_state, &m_reading.window());
        connect(dialog, &QueryDialog::queryRan, this, &QueryPart::queryRan);
        connect(dialog, &QueryDialog::reloadRequested, this, &QueryPart::reopenDialog);
        connect(dialog, &QueryDialog::jumped, this, &QueryPart::jumped);
        connect(dialog, &QueryDialog::cancelled, this, [this] {
            Form& window = m_reading.window();
            window.show();
            window.activateWindow();
            window.setFocus();
        });
        m_dialog = dialog;
    }
    m_dialog->bringToFront();
}

void QueryPart::reopenDialog() {
    if (m_dialog)
        m_dialog->close(); // its terms are kept
    // Cleared by hand because the closed dialog is deleted only later; until then the pointer
    // would still be set and openDialog would bring the old dialog forward.
    m_dialog = nullptr;
    openDialog();
}

// Runs inside the emit in QueryDialog::runQuery, so the cursor already holds the result while the
// dialog is still open. On return the dialog moves the cursor to the first record and closes.
void QueryPart::queryRan(const QString& firstTerm, bool listHeaders) {
    RecordCursor& cursor = m_reading.cursor();
    showLine();
    emit termChosen(firstTerm);
    if (listHeaders) {
        emit headersWanted();
    } else {
        cursor.moveLast();
        showResults();
    }
    // Nothing matched and the whole book is back: show its first page with the term marked.
    if (cursor.isWholeTable()) {
        emit termChosen(firstTerm);
        Form& window = m_reading.window();
        window.show();
        window.repaint();
        m_reading.showPage();
    }
}

void QueryPart::unQuery() {
    m_state.active = false;
    // isHidden() asks about the label itself, whereas isVisible() would also be false while its
    // window is not shown. The signal goes out only when the line really goes away.
    if (m_line && !m_line->isHidden()) {
        m_line->hide();
        emit lineChanged();
    }
    RecordCursor& cursor = m_reading.cursor();
    // Made before the source changes and alive through the refresh, so it can see the move from
    // the query's page.
    const JumpWatch watch(cursor, [this](qint64 from) { emit jumped(from); });
    cursor.setWholeTable();
    cursor.refresh();
}

void QueryPart::dropQuery() {
    // Closing runs the dialog's closeEvent, which puts its current terms into m_state for the next
    // query.
    if (m_dialog)
        m_dialog->close();
    m_state.active = false;
    m_reading.cursor().setWholeTable();
}

void QueryPart::showResults() {
    const RecordCursor& cursor = m_reading.cursor();
    if (cursor.isWholeTable())
        return;
    inform(QStringLiteral("Query Results:\r\n\r\nThere were ") +
           QString::number(cursor.recordCount()) +
           QStringLiteral(" paragraph/sections found.\r\n\r\nTo see a nice list of their headers "
                          "choose the VIEW menu then the HEADERS INDEX option."));
}

} // namespace orv
