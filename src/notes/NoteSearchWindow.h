#pragma once

#include "notes/NoteSearch.h"
#include "ui/Form.h"

#include <array>

class QLabel;
class QPushButton;

namespace orv {

class LineBox;
class RecordCursor;

// The small "Search Notes" window at the top right of the screen: finds the sections whose note
// holds a text, First, Next and Previous from the record the main cursor stands on. It stays
// open while the reader reads on.
class NoteSearchWindow : public Form {
    Q_OBJECT
public:
    NoteSearchWindow(RecordCursor& cursor, QWidget* parent);

    QLabel* lblNoteSearch = nullptr;
    LineBox* txtNoteSearch = nullptr;
    // 0 Find First, 1 Close, 2 Find Next, 3 Find Previous.
    std::array<QPushButton*, 4> cmdNoteSearch{};

    void cmdNoteSearchClick(int index);

    // Right edge on the screen's right edge, top at 0.
    void placeTopRight();

signals:
    // The cursor stands on a section whose note holds the text; the opener marks it.
    void found(const QString& text);
    // A search showed a page that begins elsewhere: the reader jumped from that section.
    void jumped(qint64 fromSectionId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    RecordCursor& m_cursor;
    NoteSearch m_search;
};

} // namespace orv
