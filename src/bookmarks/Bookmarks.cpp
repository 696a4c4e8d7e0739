#include "bookmarks/Bookmarks.h"

#include "book/Blanks.h"

namespace orv {

std::optional<qint64> Bookmarks::recordId(const Bookmark& slot) {
    bool ok = false;
    const qint64 id = trimBlanks(slot.id).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

bool Bookmarks::isListed(const Bookmark& slot) {
    const auto id = recordId(slot);
    return id && *id > 0;
}

std::vector<Bookmarks::MenuEntry> Bookmarks::menuEntries() const {
    std::vector<MenuEntry> entries;
    for (int slot = 0; slot < Usable; ++slot) {
        const Bookmark& b = m_slots[static_cast<size_t>(slot)];
        if (!b.text.isEmpty())
            entries.push_back({slot, b.section + QLatin1Char(' ') + b.text});
    }
    return entries;
}

Criteria Bookmarks::jumpCriteria(int slot) const {
    const auto id = recordId(m_slots.at(static_cast<size_t>(slot)));
    if (id) {
        QString error;
        if (auto criteria = Criteria::parse(QStringLiteral("ID = ") + QString::number(*id), error))
            return *criteria;
    }
    // A chain of no tests matches no record.
    return Criteria::chain({});
}

Bookmarks::AddResult Bookmarks::add(const QString& description, const Record& record,
                                    int* filledSlot) {
    const QString text = trimBlanks(description);
    if (text.isEmpty())
        return AddResult::NoDescription;
    int slot = 0;
    // A hand-edited store may fill slot 9 too; the search still ends there.
    while (slot < Usable && !isFree(m_slots[static_cast<size_t>(slot)]))
        ++slot;
    if (slot == Usable)
        return AddResult::Full;
    Bookmark& b = m_slots[static_cast<size_t>(slot)];
    b.text = text;
    b.page = QString::number(record.page);
    b.section = record.romanNull ? QStringLiteral(" ") : trimBlanks(record.roman());
    b.id = QString::number(record.id);
    if (filledSlot)
        *filledSlot = slot;
    return AddResult::Added;
}

Bookmarks::EditorRows Bookmarks::editorRows() const {
    EditorRows rows;
    for (int r = 0; r < Usable; ++r) {
        const Bookmark& b = m_slots[static_cast<size_t>(r)];
        if (isListed(b))
            rows[static_cast<size_t>(r)] = {true, b.section, b.page, b.text, b.id};
    }
    return rows;
}

void Bookmarks::saveEdits(const EditorRows& rows) {
    size_t kept = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        // The row's slot is emptied before it can be refilled: kept never passes r, so slot r
        // still holds what it held when the editor was filled.
        const Bookmark before = m_slots[r];
        m_slots[r] = Bookmark{QString(), QString(), QString(), QStringLiteral("-1")};
        // A bookmark the editor could not list (its ID, edited by hand, is no number above 0)
        // was never the reader's to change here: it keeps its place in the row order.
        if (!isListed(before) && !before.text.isEmpty()) {
            m_slots[kept++] = before;
            continue;
        }
        const EditorRow& row = rows[r];
        if (row.text.isEmpty())
            continue;
        m_slots[kept++] = Bookmark{row.text, row.section, row.page, row.id};
    }
}

QString addBookmarkCaption(const Record& record) {
    const QString section = record.romanNull ? QString() : trimBlanks(record.roman());
    return QStringLiteral("Add BookMark to Section: ") + section + QStringLiteral(", page ") +
           QString::number(record.page);
}

QString noDescriptionMessage() {
    return QStringLiteral("Please enter a description for this section's bookmark.");
}

QString noFreeSlotMessage() {
    return QStringLiteral(
        "There are no more free spaces for your bookmarks. Use the BOOKMARK menu to delete one.");
}

QString noBookmarksToEditMessage() {
    return QStringLiteral(" There are no Bookmarks to edit/remove. Please add at least one.");
}

} // namespace orv
