/*
 * Keeps one list of section IDs and an index into it: a jump cuts the list behind the index and
 * adds an entry. Back and Forward share one search, with step -1 or 1, and a search that finds
 * nothing changes nothing.
 */
#include "book/History.h"

namespace orv {

void History::jumped(qint64 from) {
    // The places ahead are dropped, as a browser drops them.
    m_places.resize(static_cast<size_t>(m_at) + 1);
    // Leaving again the place last left is no new place.
    if (m_at > 0 && m_places[static_cast<size_t>(m_at) - 1] == from)
        return;
    m_places.back() = from;
    m_places.push_back(from); // where the jump lands: written when the reader leaves it
    ++m_at;
    // The reader's own slot comes on top of MaxPlaces, so up to 101 entries stay; m_at drops with
    // each erased front entry to keep naming the same slot.
    while (static_cast<int>(m_places.size()) > MaxPlaces + 1) {
        m_places.erase(m_places.begin());
        --m_at;
    }
}

std::optional<int> History::target(int step, qint64 current, const Holds& holds) const {
    for (int i = m_at + step; i >= 0 && i < static_cast<int>(m_places.size()); i += step) {
        const qint64 place = m_places[static_cast<size_t>(i)];
        if (place != current && holds(place))
            return i;
    }
    return std::nullopt;
}

std::optional<qint64> History::go(int step, qint64 current, const Holds& holds) {
    const std::optional<int> to = target(step, current, holds);
    if (!to)
        return std::nullopt;
    // Written before m_at moves, or it would overwrite the target: from {5, 5} with m_at 1, Back
    // at 9 leaves {5, 9} and returns 5.
    m_places[static_cast<size_t>(m_at)] = current;
    m_at = *to;
    return m_places[static_cast<size_t>(m_at)];
}

std::optional<qint64> History::backTarget(qint64 current, const Holds& holds) const {
    if (const auto to = target(-1, current, holds))
        return m_places[static_cast<size_t>(*to)];
    return std::nullopt;
}

std::optional<qint64> History::forwardTarget(qint64 current, const Holds& holds) const {
    if (const auto to = target(1, current, holds))
        return m_places[static_cast<size_t>(*to)];
    return std::nullopt;
}

std::optional<qint64> History::back(qint64 current, const Holds& holds) {
    return go(-1, current, holds);
}

std::optional<qint64> History::forward(qint64 current, const Holds& holds) {
    return go(1, current, holds);
}

} // namespace orv
