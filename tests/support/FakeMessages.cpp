/*
 * Answers questions and offers from two separate queues, recording each text before looking for
 * its answer, so that unscripted ones are listed too.
 */
#include "support/FakeMessages.h"

#include <QtTest>

namespace orv::test {

bool FakeMessages::ask(const QString& text) {
    shown.append({Icon::Question, text});
    if (answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__,
                     __LINE__);
        return false;
    }
    return answers.takeFirst();
}

bool FakeMessages::offer(Icon icon, const QString& text, const QString& button) {
    shown.append({icon, text});
    offered.append(button);
    // With no answer queued the test is marked failed but the calling code runs on, as if the
    // button had not been pressed.
    if (offers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted offer: ") + button), __FILE__, __LINE__);
        return false;
    }
    return offers.takeFirst();
}

QStringList FakeMessages::texts() const {
    QStringList list;
    for (const Shown& s : shown)
        list << s.text;
    return list;
}

} // namespace orv::test
