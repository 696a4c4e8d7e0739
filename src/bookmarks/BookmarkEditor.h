#pragma once

#include "bookmarks/Bookmarks.h"
#include "ui/Form.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace orv {

class LineBox;

// The bookmark editor: nine rows, row r for slot r, each with its section, page, description
// and a "Clear" button. Nothing changes until "&Ok", which keeps the rows with a description,
// packed to the front in row order.
class BookmarkEditor : public Form {
    Q_OBJECT
public:
    static constexpr int Rows = 9;

    explicit BookmarkEditor(QWidget* parent);

    QGroupBox* famBookMark = nullptr;
    std::array<QLabel*, 3> lblTitleSection{};
    std::array<QLabel*, Rows> lblSection{};
    std::array<QLabel*, Rows> Label1{};
    std::array<LineBox*, Rows> txtBookmark{};
    std::array<QPushButton*, Rows> cmdClear{};
    std::array<LineBox*, Rows> txtID{}; // hidden: the row's record ID
    std::array<QPushButton*, 2> cmdBookmark{};

    void cmdClearClick(int row);
    // 0 Cancel, 1 Ok.
    void cmdBookmarkClick(int index);

    // A bookmark was added while the editor is open: its row shows it, so that "&Ok" keeps it.
    // The slot was free, so its row held nothing the reader could have edited.
    void showSlot(int slot);

signals:
    // "&Ok" stored the edited slots.
    void saved();

private:
    void fillBookmarkDialog();
    void fillRow(int row, const Bookmarks::EditorRow& entry);
    void showRow(int row, bool visible);
    void saveBookmarkEdits();
};

} // namespace orv
