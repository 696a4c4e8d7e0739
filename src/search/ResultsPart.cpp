#include "search/ResultsPart.h"

#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/JumpWatch.h"
#include "book/PageComposer.h"
#include "book/Reading.h"
#include "book/RecordCursor.h"
#include "search/ResultsModel.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/MenuEntry.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>

namespace orv {

ResultsPart::ResultsPart(Reading& reading, QWidget* client)
    : QObject(&reading.window()), m_reading(reading) {
    m_frame = new Frame(QStringLiteral("famResults"), QStringLiteral("Results"), client);
    placeTwips(m_frame, 0, 0, 4500, 3000);
    m_frame->hide();
    m_caption = new QLabel(m_frame);
    m_caption->setObjectName(QStringLiteral("lblResults"));
    m_list = new QListView(m_frame);
    m_list->setObjectName(QStringLiteral("lstResults"));
    m_list->setAccessibleName(QStringLiteral("Results"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_model = new ResultsModel(this);
    m_list->setModel(m_model);
    setUpResultsList(*m_list);
    m_list->installEventFilter(this);
    m_frame->installEventFilter(this);
    connect(m_list, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { open(index.row()); });
    // A page shown over another book text or another set (a query, UnQuery, the book read
    // anew) lists that one.
    connect(&m_reading.pageText(), &QPlainTextEdit::textChanged, this, [this] { refresh(false); });
    placeControls();
}

void ResultsPart::addViewEntries(QMenu& view) {
    m_entry = menuEntry(&m_reading.window(), &view, QStringLiteral("mnuViewResults"),
                        QStringLiteral("&Results"));
    m_entry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_entry->setCheckable(true);
    connect(m_entry, &QAction::triggered, this, &ResultsPart::toggle);
}

void ResultsPart::checkResultsEntry() {
    const bool shown = mod().display.viewResults;
    if (m_entry)
        m_entry->setChecked(shown);
    m_frame->setVisible(shown);
    refresh(true);
}

bool ResultsPart::isShown() const {
    return mod().display.viewResults;
}

void ResultsPart::toggle() {
    mod().display.viewResults = !mod().display.viewResults;
    checkResultsEntry();
    emit layoutChanged();
}

void ResultsPart::setNeedle(const QString& needle) {
    if (needle == m_needle)
        return;
    m_needle = needle;
    refresh(true);
}

void ResultsPart::refresh(bool always) {
    if (!isShown()) {
        // Rows are made only while they can be seen.
        if (m_model->rowCount() > 0 || !m_model->needle().isEmpty()) {
            m_model->clear();
            m_listedText.reset();
        }
        m_caption->clear();
        return;
    }
    const RecordCursor& cursor = m_reading.cursor();
    const std::shared_ptr<const BookText> text = cursor.text();
    if (!always && text == m_listedText && cursor.recordSource() == m_listedSource &&
        cursor.rows().size() == m_listedRows)
        return;
    m_listedText = text;
    m_listedSource = cursor.recordSource();
    m_listedRows = cursor.rows().size();
    m_model->list(text, &cursor.rows(), m_needle);
    m_caption->setText(m_model->caption());
    if (!m_needle.isEmpty())
        listWhenRead();
}

// The list follows the keys with what is read so far, and lists the whole book once it is read.
void ResultsPart::listWhenRead() {
    const std::shared_ptr<BookDatabase> book = m_reading.cursor().book();
    if (!book || book->isComplete() || m_waitingForRead)
        return;
    m_waitingForRead = true;
    book->whenRead([part = QPointer<ResultsPart>(this)](const QString& error) {
        if (!part)
            return;
        part->m_waitingForRead = false;
        // A book that could not be read is the window's to report.
        if (!error.isEmpty())
            return;
        // The cursor takes in the whole book now, without waiting: it is read.
        part->m_reading.cursor().readWholeBook();
        part->refresh(false);
    });
}

void ResultsPart::open(int row) {
    const Record* record = m_model->record(row);
    if (!record)
        return;
    const int at = m_model->hitAt(row);
    const int length = static_cast<int>(m_model->needle().size());
    RecordCursor& cursor = m_reading.cursor();
    {
        // A row that lands on another page is a jump, which Back returns from.
        const JumpWatch watch(cursor, [this](qint64 from) { emit jumped(from); });
        // A refused move has already told the reader that the note was not saved.
        if (!cursor.moveToId(record->id))
            return;
    }
    // The page begins with the section: the hit lies where it lies in the section's text, unless
    // the page was cut before it, or the text decoded otherwise; the page is then searched as a
    // find searches it.
    TextBox& page = m_reading.pageText();
    const QString text = page.text();
    int start = at;
    if (start < 0 ||
        QStringView(text).mid(start, length).compare(m_model->needle(), Qt::CaseInsensitive) != 0)
        start = indexOfIgnoringCase(text, m_model->needle());
    page.setFocus();
    if (start >= 0)
        page.select(start, length);
}

void ResultsPart::placeControls() {
    const QRect frame = geometryTwips(m_frame);
    placeTwips(m_caption, 120, 240, std::max(0, frame.width() - 240), 285);
    placeTwips(m_list, 120, 555, std::max(0, frame.width() - 240),
               std::max(0, frame.height() - 555 - 120));
}

bool ResultsPart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frame && event->type() == QEvent::Resize)
        placeControls();
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            open(m_list->currentIndex().row());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orv
