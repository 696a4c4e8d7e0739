#include "support/FakeMessages.h"

namespace orv::test {

QStringList FakeMessages::texts() const {
    QStringList list;
    for (const Shown& s : shown)
        list << s.text;
    return list;
}

} // namespace orv::test
