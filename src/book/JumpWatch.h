#pragma once

#include "book/RecordCursor.h"

#include <functional>
#include <optional>

namespace orv {

// Held around a move the reader asks for (a page sought, a section chosen, a find, a query):
// when it ends with the page beginning on another section than before, the reader jumped from
// that section, and the callback is told so. A move that lands where it began is no jump.
class JumpWatch {
public:
    JumpWatch(const RecordCursor& cursor, std::function<void(qint64)> jumped)
        : m_cursor(cursor), m_jumped(std::move(jumped)) {
        if (const Record* from = cursor.current())
            m_from = from->id;
    }
    ~JumpWatch() {
        const Record* now = m_cursor.current();
        if (m_from && now && now->id != *m_from)
            m_jumped(*m_from);
    }
    JumpWatch(const JumpWatch&) = delete;
    JumpWatch& operator=(const JumpWatch&) = delete;

private:
    const RecordCursor& m_cursor;
    std::function<void(qint64)> m_jumped;
    std::optional<qint64> m_from;
};

} // namespace orv
