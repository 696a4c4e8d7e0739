#include "search/HeadersWindow.h"

#include "ui/Frame.h"

#include "base/FlagGuard.h"
#include "book/JumpWatch.h"
#include "book/PageFlags.h"
#include "book/RecordCursor.h"
#include "search/HeaderLines.h"
#include "ui/Fonts.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/OneLineRows.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace orv {

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

HeadersWindow::HeadersWindow(RecordCursor& cursor, bool underQuery, PageFlags& flags,
                             QWidget* parent)
    : Form(QStringLiteral("frmHeaders"), parent, Qt::Dialog), m_cursor(cursor),
      m_underQuery(underQuery), m_flags(flags) {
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
    lstAll->setItemDelegate(new OneLineRows(lstAll));
    placeTwips(lstAll, 120, 240, 7560, 3960);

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
    RecordCursor& cursor = m_cursor;
    Outcome outcome = Outcome::Listed;
    {
        // The walk's own moves must show no page.
        FlagGuard rendering(m_flags.rendering);
        const CursorBookmark saved = cursor.bookmark();
        const bool onRecord = cursor.current() != nullptr;
        centerForm();
        {
            FlagGuard syncing(m_flags.syncingSection);
            if (m_underQuery && !cursor.moveFirst() && cursor.recordCount() > 0) {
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
            setWindowTitle((m_underQuery
                                ? QStringLiteral("Headers from your 'Query' (")
                                : QStringLiteral("All headers from current page onward (")) +
                           QString::number(lstAll->count()) + QStringLiteral(" displayed)"));
    }
    if (outcome == Outcome::Failed) {
        // The flags are clear again, so the refresh shows the whole book from its first page.
        cursor.setWholeTable();
        cursor.refresh();
        return;
    }
    lstAll->setCurrentRow(0);
}

bool HeadersWindow::addLines(RecordCursor& cursor) {
    do {
        const Record* record = cursor.current();
        lstAll->addItem(headerLine(*record));
        m_headerIds.push_back(record->id);
        if (!cursor.moveNext())
            return false;
        if (lstAll->count() == MaxHeaderLines)
            break;
    } while (!cursor.eof());
    return true;
}

void HeadersWindow::openSelected() {
    const int row = lstAll->currentRow();
    if (row < 0 || !lstAll->item(row)->isSelected())
        return;
    {
        const JumpWatch watch(m_cursor, [this](qint64 from) { emit jumped(from); });
        m_cursor.findFirst(QStringLiteral("ID = ") +
                           QString::number(m_headerIds[static_cast<size_t>(row)]));
    }
    close();
}

void HeadersWindow::deactivated() {
    // A window that keeps the front itself (the query dialog handing over to this index, say)
    // is left in front; otherwise the two would take it from each other without end.
    if (Form::frontTakenByAnother(this))
        return;
    bringToFront();
    Messages::current().beep();
}

bool HeadersWindow::windowKey(QWidget* control, QKeyEvent* key) {
    // Enter in the list opens the line when the key comes up, not through the default button.
    if (control == lstAll && isEnter(key)) {
        if (key->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            openSelected();
        return true;
    }
    return Form::windowKey(control, key);
}

} // namespace orv
