/*
 * Supplies one shared clock that asks Qt for the current date on each call.
 */
#include "feast/Clock.h"

namespace orv {

namespace {

class SystemClock final : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

} // namespace

const Clock& Clock::system() {
    static const SystemClock clock;
    return clock;
}

} // namespace orv
