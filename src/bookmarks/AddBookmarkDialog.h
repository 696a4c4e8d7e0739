#pragma once

#include "ui/Form.h"

#include <array>

class QGroupBox;
class QPushButton;

namespace orv {

class LineBox;
class RecordCursor;

// The Add Bookmark dialog: the reader describes the section on the screen, and "&Ok" files it
// in the lowest free slot. It stays open beside the main window, so the reader may turn pages
// first; the bookmark takes the record current at "&Ok".
class AddBookmarkDialog : public Form {
    Q_OBJECT
public:
    AddBookmarkDialog(RecordCursor& cursor, QWidget* parent);

    QGroupBox* famAddBookMark = nullptr;
    LineBox* txtAddBookMark = nullptr;
    std::array<QPushButton*, 2> cmdAddBookMark{};

    // 0 Ok, 1 Cancel.
    void cmdAddBookMarkClick(int index);

signals:
    // The slot now holds the new bookmark.
    void added(int slot);

private:
    void addBookmark();

    RecordCursor& m_cursor;
};

} // namespace orv
