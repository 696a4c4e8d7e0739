#pragma once

#include "bookmarks/Bookmarks.h"

#include <array>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace orv {

class Form;
class Reading;

// The BookMark menu: Add, Edit/Remove, and one entry for each bookmark, which jumps to it.
class BookmarkPart : public QObject {
    Q_OBJECT
public:
    BookmarkPart(Reading& reading, QMenu& menu);

    // The entries follow the bookmark slots.
    void refreshMenu();
    // The dialogs while they are open.
    Form* addDialog() const { return m_add; }
    Form* editor() const { return m_editor; }

signals:
    // A dialog changed the slots: they are to be written to the settings file now, and the menu
    // refreshed.
    void slotsChanged();
    // A dialog is about to open on the slots: the ones saved elsewhere meanwhile are to be taken
    // in first.
    void slotsWanted();
    // A bookmark showed a page that begins elsewhere: the reader jumped from that section.
    void jumped(qint64 fromSectionId);

private:
    void jumpTo(int slot);
    void openAdd();
    void openEditor();

    Reading& m_reading;
    std::array<QAction*, Bookmarks::Usable> m_entries{};
    QPointer<Form> m_add;
    QPointer<Form> m_editor;
};

} // namespace orv
