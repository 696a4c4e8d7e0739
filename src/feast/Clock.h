#pragma once

#include <QDate>

namespace orv {

// Where the feast wizard reads today's date, so that a test can choose the day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;

    // The system's own date.
    static const Clock& system();
};

} // namespace orv
