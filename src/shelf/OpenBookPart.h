#pragma once

#include "base/Module.h"

#include <memory>
#include <QList>
#include <QObject>

class QAction;
class QMenu;

namespace orv {

class CommonDialog;
class Form;

// File, Open Book... and the books opened last under File: each hands the frame the path of a
// book to open in the window.
class OpenBookPart : public QObject {
    Q_OBJECT
public:
    explicit OpenBookPart(Form& window);
    ~OpenBookPart() override;

    // Open Book at the top of the menu, and the bar under it.
    void addFileEntries(QMenu& file);
    // The entries of the books opened last, and a bar after them, before the entry given.
    void addRecentEntries(QMenu& file, QAction* before);
    // The entries show these books, the latest first; those the list lacks are hidden.
    void showRecent(const QList<RecentBook>& books);
    // Where the open dialog opens while no book was chosen in it yet.
    void setFolder(const QString& folder);

    // The open dialog for books; the full path chosen, or empty when cancelled.
    QString chooseBook();

signals:
    void bookChosen(const QString& path);

private:
    Form& m_window;
    std::unique_ptr<CommonDialog> m_dialog;
    QList<QAction*> m_recent;
    QAction* m_recentBar = nullptr;
    QList<RecentBook> m_books;
};

} // namespace orv
