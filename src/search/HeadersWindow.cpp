#include "search/HeadersWindow.h"

#include "ui/Frame.h"

#include "app/MainWindow.h"
#include "app/Module.h"
#include "book/Blanks.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "ui/Fonts.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <limits>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace orv {

namespace {

constexpr int MaxLines = 500;
constexpr qsizetype OpeningLength = 70;

QString headerLine(const Record& record) {
    const QString body = record.bodyNull ? QString() : record.body;
    return QStringLiteral(" Page: ") + QString::number(record.page) + QStringLiteral("  ") +
           trimBlanks(body).left(OpeningLength) + QStringLiteral("...");
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

std::optional<QString> headersRefusal(const RecordCursor& cursor) {
    const std::shared_ptr<BookDatabase> book = cursor.book();
    if (!book)
        return std::nullopt;
    constexpr int low = std::numeric_limits<qint16>::min();
    constexpr int high = std::numeric_limits<qint16>::max();
    for (const Record& record : book->records()) {
        if (record.id >= low && record.id <= high)
            continue;
        return QStringLiteral("The headers index cannot list this book: section number ") +
               QString::number(record.id) + QStringLiteral(" is beyond ") +
               QString::number(record.id > high ? high : low) + QLatin1Char('.');
    }
    return std::nullopt;
}

HeadersWindow::HeadersWindow(MainWindow& main)
    : Form(QStringLiteral("frmHeaders"), &main, Qt::Dialog), m_main(main) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("All Headers"));
    makeFixedDialog(8025, 5010);

    famHidden = new Frame(QStringLiteral("famHidden"),
                          QStringLiteral("Double-Click the Paragraph to View"), client());
    placeTwips(famHidden, 120, 120, 7770, 4335);
    lstAll = new QListWidget(famHidden);
    lstAll->setObjectName(QStringLiteral("lstAll"));
    lstAll->setSelectionMode(QAbstractItemView::SingleSelection);
    lstAll->setUniformItemSizes(true);
    placeTwips(lstAll, 120, 240, 7560, 3960);
    // Enter in the list opens the line when the key comes up, not through the default button.
    lstAll->installEventFilter(this);

    cmdOk = new QPushButton(QStringLiteral("&Go to this text"), client());
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    placeTwips(cmdOk, 5250, 4515, 1215, 375);
    cmdAll = new QPushButton(QStringLiteral("&Close"), client());
    cmdAll->setObjectName(QStringLiteral("cmdAll"));
    placeTwips(cmdAll, 6615, 4515, 1215, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdAll);

    connect(cmdOk, &QPushButton::clicked, this, &HeadersWindow::openSelected);
    connect(cmdAll, &QPushButton::clicked, this, &QWidget::close);
    connect(lstAll, &QListWidget::itemDoubleClicked, this, &HeadersWindow::openSelected);

    Hourglass hourglass;
    fillHeaders();
}

void HeadersWindow::fillHeaders() {
    enum class Outcome { Listed, Failed };
    Module& m = mod();
    RecordCursor& cursor = m_main.datMain->cursor();
    Outcome outcome = Outcome::Listed;
    {
        // The walk's own moves must show no page.
        FlagGuard rendering(m.rendering);
        const CursorBookmark saved = cursor.bookmark();
        const bool onRecord = cursor.current() != nullptr;
        centerForm();
        {
            FlagGuard syncing(m.syncingSection);
            if (m.queryActive && !cursor.moveFirst() && cursor.recordCount() > 0) {
                outcome = Outcome::Failed;
            } else if (cursor.eof()) {
                // Nothing to list: the window opens empty under its design caption.
                if (onRecord)
                    cursor.setBookmark(saved);
                return;
            } else if (!addLines(cursor)) {
                outcome = Outcome::Failed;
            }
        }
        // Back to the page on the screen; Rendering is still set, so nothing is shown again.
        if (outcome == Outcome::Listed && (!cursor.moveFirst() || !cursor.setBookmark(saved)))
            outcome = Outcome::Failed;
        if (outcome == Outcome::Listed)
            setWindowTitle((m.queryActive
                                ? QStringLiteral("Headers from your 'Query' (")
                                : QStringLiteral("All headers from current page onward (")) +
                           QString::number(lstAll->count()) + QStringLiteral(" displayed)"));
    }
    if (outcome == Outcome::Failed) {
        // The flags are clear again, so the refresh shows the whole book from its first page.
        cursor.setRecordSource(QStringLiteral("tblMain"));
        cursor.refresh();
        return;
    }
    lstAll->setCurrentRow(0);
}

bool HeadersWindow::addLines(RecordCursor& cursor) {
    do {
        const Record* record = cursor.current();
        lstAll->addItem(headerLine(*record));
        // The book was checked before the window opened: every ID fits.
        m_headerIds.push_back(static_cast<qint16>(record->id));
        if (!cursor.moveNext())
            return false;
        if (lstAll->count() == MaxLines)
            break;
    } while (!cursor.eof());
    return true;
}

void HeadersWindow::openSelected() {
    const int row = lstAll->currentRow();
    if (row < 0 || !lstAll->item(row)->isSelected())
        return;
    RecordCursor& cursor = m_main.datMain->cursor();
    cursor.findFirst(QStringLiteral("ID = ") +
                     QString::number(m_headerIds[static_cast<size_t>(row)]));
    close();
}

void HeadersWindow::deactivated() {
    // A window that keeps the front itself (the query dialog handing over to this index, say)
    // is left in front; otherwise the two would take it from each other without end.
    if (Form::frontTakenByAnother(this))
        return;
    show();
    raise();
    activateWindow();
    Messages::current().beep();
}

bool HeadersWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == lstAll && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            if (type == QEvent::KeyRelease && !key->isAutoRepeat())
                openSelected();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace orv
