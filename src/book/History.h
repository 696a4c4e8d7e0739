#pragma once

#include <functional>
#include <optional>
#include <QtGlobal>
#include <vector>

namespace orv {

// The places the reader jumped from, for Back and Forward as a web browser keeps them: a jump
// notes where the reader stood and drops the places ahead; Back and Forward note where the
// reader stands when pressed, so that the other way comes back there. Each place is a section
// ID. A place the book does not hold now (lost, or outside a query's sections) is passed over
// and kept, so that it counts again once the book holds it.
class History {
public:
    static constexpr int MaxPlaces = 100;
    // Whether the book, as the reader sees it now, holds the section.
    using Holds = std::function<bool(qint64)>;

    // The reader jumped away from the section.
    void jumped(qint64 from);

    // Where Back or Forward would go from the current section; nothing when nowhere.
    std::optional<qint64> backTarget(qint64 current, const Holds& holds) const;
    std::optional<qint64> forwardTarget(qint64 current, const Holds& holds) const;
    // Goes there: the current section is noted in its place. Nothing, and no change, when
    // there is nowhere to go.
    std::optional<qint64> back(qint64 current, const Holds& holds);
    std::optional<qint64> forward(qint64 current, const Holds& holds);

private:
    std::optional<int> target(int step, qint64 current, const Holds& holds) const;
    std::optional<qint64> go(int step, qint64 current, const Holds& holds);

    // The places in order of the run. The reader stands at m_at, whose entry is written when
    // the reader leaves it; the others are never visited from there.
    std::vector<qint64> m_places{0};
    int m_at = 0;
};

} // namespace orv
