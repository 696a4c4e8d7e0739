#pragma once

#include "base/Module.h"
#include "book/Criteria.h"
#include "book/Record.h"

#include <array>
#include <optional>
#include <QString>
#include <vector>

namespace orv {

// The nine bookmarks of the reader, kept in the module's ten slots (slot 9 is never filled, so
// the search for a free slot always ends there). Holds the rules the menu and both bookmark
// dialogs share; the slots themselves stay in the module.
class Bookmarks {
public:
    using Slots = std::array<Bookmark, BookmarkSlots>;
    static constexpr int Usable = BookmarkSlots - 1; // slots 0 to 8
    static constexpr int FirstMenuEntry = 3;         // mnuBookMark(3) shows slot 0

    explicit Bookmarks(Slots& table) : m_slots(table) {}

    // A slot the Add dialog may fill: its description is empty.
    static bool isFree(const Bookmark& slot) { return slot.text.isEmpty(); }
    // A slot the editor lists: its ID reads as a whole number above 0.
    static bool isListed(const Bookmark& slot);
    // The record ID a slot names; nothing when the stored text is not a whole number.
    static std::optional<qint64> recordId(const Bookmark& slot);

    // One visible entry of the BookMark menu: mnuBookMark(FirstMenuEntry + slot).
    struct MenuEntry {
        int slot = 0;
        QString caption; // section label, one blank, description
        bool operator==(const MenuEntry&) const = default;
    };
    // Every slot with a description, in slot order.
    std::vector<MenuEntry> menuEntries() const;

    // The test a jump looks for: the slot's record by its ID. A slot whose ID is not a whole
    // number finds nothing, so the jump ends as any other miss.
    Criteria jumpCriteria(int slot) const;

    enum class AddResult { Added, NoDescription, Full };
    // Fills the lowest free slot from the record; the description loses its outer blanks, and
    // one of blanks only counts as none.
    AddResult add(const QString& description, const Record& record, int* filledSlot = nullptr);

    // One row of the editor; row r stands for slot r.
    struct EditorRow {
        bool shown = false;
        QString section;
        QString page;
        QString text;
        QString id;
        bool operator==(const EditorRow&) const = default;
    };
    using EditorRows = std::array<EditorRow, Usable>;
    EditorRows editorRows() const;
    // Keeps the rows whose description is not empty, packed into slots 0, 1, 2 ... in row
    // order, descriptions as typed, and with them, unchanged, the bookmarks with a description
    // that the editor did not list; the other usable slots are emptied. Slot 9 is left alone.
    void saveEdits(const EditorRows& rows);

    const Slots& all() const { return m_slots; }

private:
    Slots& m_slots;
};

// The Add dialog's caption for the record current when it opens.
QString addBookmarkCaption(const Record& record);

// Messages of the bookmark dialogs.
QString noDescriptionMessage();
QString noFreeSlotMessage();
QString noBookmarksToEditMessage();

} // namespace orv
