/*
 * Offers a book to open from the File menu in two ways, a file dialog and a row of recent entries,
 * and both end in bookChosen() with a path; opening the book is left to whoever listens. The
 * recent entries are made once and hidden, and showRecent() then only changes their text and
 * visibility. It also keeps the list in m_books, which the entries read when clicked. The list may
 * arrive before or after the menu is filled, since addRecentEntries() ends by showing the list
 * held.
 */
#include "shelf/OpenBookPart.h"

#include "output/CommonDialog.h"
#include "shelf/RecentBooks.h"
#include "ui/Form.h"
#include "ui/MenuEntry.h"

namespace orv {

OpenBookPart::OpenBookPart(Form& window)
    : QObject(&window), m_window(window), m_dialog(std::make_unique<CommonDialog>()) {
    m_dialog->dialogTitle = QStringLiteral("Open Book");
    m_dialog->filter = QStringLiteral("Books (*.mdb)|*.mdb|All Files (*.*)|*.*");
}

// Defined here because the header only declares CommonDialog, and unique_ptr needs the whole type
// to delete it.
OpenBookPart::~OpenBookPart() = default;

void OpenBookPart::addFileEntries(QMenu& file) {
    QAction* open =
        menuEntry(&m_window, &file, QStringLiteral("mnuOpenBook"), QStringLiteral("&Open Book..."));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] {
        const QString path = chooseBook();
        if (!path.isEmpty())
            emit bookChosen(path);
    });
    file.addSeparator()->setObjectName(QStringLiteral("mnuOpenBookBar"));
}

void OpenBookPart::addRecentEntries(QMenu& file, QAction* before) {
    // The full path of each book shows as its entry's tool tip.
    file.setToolTipsVisible(true);
    for (int i = 0; i < RecentBookCount; ++i) {
        auto* entry = new QAction(&m_window);
        entry->setObjectName(arrayName("mnuRecent", i));
        entry->setVisible(false);
        file.insertAction(before, entry);
        // The entry remembers its position, not a path, so it opens the book listed there at the
        // time of the click.
        connect(entry, &QAction::triggered, this, [this, i] {
            if (i < m_books.size())
                emit bookChosen(m_books[i].path);
        });
        m_recent.append(entry);
    }
    m_recentBar = new QAction(&m_window);
    m_recentBar->setSeparator(true);
    m_recentBar->setObjectName(QStringLiteral("mnuRecentBar"));
    m_recentBar->setVisible(false);
    file.insertAction(before, m_recentBar);
    showRecent(m_books);
}

void OpenBookPart::showRecent(const QList<RecentBook>& books) {
    // mid() makes a new list before the assignment, so m_books itself may be passed in, as
    // addRecentEntries() does.
    m_books = books.mid(0, RecentBookCount);
    for (int i = 0; i < m_recent.size(); ++i) {
        QAction* entry = m_recent[i];
        const bool shown = i < m_books.size();
        entry->setVisible(shown);
        entry->setText(shown ? recentCaption(i, m_books[i].path) : QString());
        entry->setToolTip(shown ? m_books[i].path : QString());
        entry->setStatusTip(entry->toolTip());
    }
    // The bar is still null when a list is shown before addRecentEntries() has run.
    if (m_recentBar)
        m_recentBar->setVisible(!m_books.isEmpty());
}

void OpenBookPart::setFolder(const QString& folder) {
    m_dialog->initDir = folder;
}

QString OpenBookPart::chooseBook() {
    // Before the window first shows (a start without a book) the dialog stands on its own.
    if (!m_dialog->showOpen(m_window.isVisible() ? &m_window : nullptr))
        return QString();
    return m_dialog->fileName;
}

} // namespace orv
