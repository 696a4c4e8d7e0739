// Back and Forward over the places jumped from, as a reader would go through them.
#include "book/History.h"

#include <QSet>
#include <QStringList>
#include <QTest>

using namespace orv;

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void walk_data();
    void walk();
};

namespace {

// A reader's path, one step a word: "@N" stands on section N by steps (no jump), "jN" jumps to
// N, "xN" the book no longer shows N, "+N" shows it again, "b" Back, "f" Forward.
QString jumps(int count) {
    QString path = QStringLiteral("@1");
    for (int i = 2; i <= count + 1; ++i)
        path += QStringLiteral(" j%1").arg(i);
    return path;
}

} // namespace

void TestHistory::walk_data() {
    QTest::addColumn<QString>("path");
    // Where each Back or Forward lands, "-" where it goes nowhere and the reader stays.
    QTest::addColumn<QString>("landings");

    QTest::newRow("a jump comes back") << "@10 j50 b"
                                       << "10";
    QTest::newRow("nothing to go to at the start") << "@10 b f"
                                                   << "- -";
    QTest::newRow("steps are no jump, Forward comes back where Back was pressed")
        << "@10 j50 @52 @53 b f"
        << "10 53";
    QTest::newRow("Back past the first stays") << "@10 j50 b b"
                                               << "10 -";
    QTest::newRow("Forward after Back, both ways to the ends") << "@10 j20 j30 b b f f f"
                                                               << "20 10 20 30 -";
    QTest::newRow("a new jump after Back drops the places ahead") << "@10 j20 j30 b j40 f b b"
                                                                  << "20 - 20 10";
    QTest::newRow("a place the book lost is passed over both ways") << "@10 j20 j30 x20 b f"
                                                                    << "10 30";
    QTest::newRow("a place the book lost at the start leaves nowhere to go") << "@10 j20 x10 b"
                                                                             << "-";
    QTest::newRow("a place shown again counts again") << "@10 j20 x10 b +10 b"
                                                      << "- 10";
    QTest::newRow("a place where the reader already stands is passed over") << "@10 j20 j30 @20 b"
                                                                            << "10";
    QTest::newRow("leaving again the place last left is one place") << "@10 j20 @10 j30 b b"
                                                                    << "10 -";

    // 105 jumps from sections 1 to 105: the last 100 places are kept, from 105 down to 6.
    QStringList hundred;
    for (int i = 105; i >= 6; --i)
        hundred << QString::number(i);
    QTest::newRow("up to 100 places") << jumps(105) + QString(QStringLiteral(" b")).repeated(101)
                                      << hundred.join(QLatin1Char(' ')) + QStringLiteral(" -");
}

void TestHistory::walk() {
    QFETCH(QString, path);
    QFETCH(QString, landings);

    History history;
    QSet<qint64> lost;
    const History::Holds holds = [&lost](qint64 id) { return !lost.contains(id); };
    qint64 current = 0;
    QStringList landed;
    for (const QString& step : path.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar kind = step.at(0);
        const qint64 id = step.mid(1).toLongLong();
        if (kind == QLatin1Char('@')) {
            current = id;
        } else if (kind == QLatin1Char('j')) {
            history.jumped(current);
            current = id;
        } else if (kind == QLatin1Char('x')) {
            lost.insert(id);
        } else if (kind == QLatin1Char('+')) {
            lost.remove(id);
        } else {
            const bool back = kind == QLatin1Char('b');
            // What the entry is enabled for is where it goes.
            const auto expected =
                back ? history.backTarget(current, holds) : history.forwardTarget(current, holds);
            const auto to = back ? history.back(current, holds) : history.forward(current, holds);
            QCOMPARE(to, expected);
            if (to)
                current = *to;
            landed << (to ? QString::number(*to) : QStringLiteral("-"));
        }
    }
    QCOMPARE(landed.join(QLatin1Char(' ')), landings);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
