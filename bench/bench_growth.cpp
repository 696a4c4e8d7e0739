// The book store on one book, for the growth table of bench/growth.sh: the whole book read as
// the program reads it, beside the floor of stepping the same rows with the sqlite3 C API; the
// room the store holds for the text; a missed find and a query of seven terms. Not a test.
//
//   orvanel_bench_growth <book file> [runs]
// prints one line of names and values: sections, text bytes, times in milliseconds (the best of
// the runs, the read and its floor taken in turn; more runs on a small book).
#include "book/BookDatabase.h"
#include "book/Criteria.h"
#include "book/RecordCursor.h"
#include "RowFloor.h"
#include "search/QueryStatement.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QFile>

namespace {

using namespace orv;

double msOf(const std::function<bool()>& work, bool& ok) {
    const auto t0 = std::chrono::steady_clock::now();
    ok = work() && ok;
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - t0;
    return ms.count();
}

// The query of orvanel_bench: three AND-runs joined by OR, common words and one the book lacks.
const std::array<QString, 7> QueryTerms = {QStringLiteral("unity"),  QStringLiteral("light"),
                                           QStringLiteral("zqxv"),   QStringLiteral("servant"),
                                           QStringLiteral("prayer"), QStringLiteral("seed"),
                                           QStringLiteral("dawn")};
const std::array<QString, 6> QueryJoiners = {QStringLiteral("AND"), QStringLiteral("OR"),
                                             QStringLiteral("AND"), QStringLiteral("OR"),
                                             QStringLiteral("AND"), QStringLiteral("AND")};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvanel_bench_growth <book file> [runs]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QByteArray file = QFile::encodeName(path);

    bool ok = true;
    double read = 1e300, floor = 1e300;
    int sections = 0;
    qsizetype textBytes = 0, held = 0;
    // At least the runs asked for, and on a small book as many more as fit in two seconds, up
    // to 200: the best of a few runs of a millisecond is easily a slow one on a busy machine.
    const auto started = std::chrono::steady_clock::now();
    const auto busy = [&started] { return std::chrono::steady_clock::now() - started; };
    for (int run = 0; ok && run < 200 && (run < runs || busy() < std::chrono::seconds(2)); ++run) {
        // The cursor holds the only reference to its book, so that each run reads the file. It
        // is dropped after the clock stops: giving the book back is no part of reading it.
        auto cursor = std::make_unique<RecordCursor>();
        read = std::min(read, msOf(
                                  [&] {
                                      cursor->setDatabaseName(path);
                                      if (!cursor->refresh() || !cursor->readWholeBook()) {
                                          std::fprintf(stderr, "cannot read the book: %s\n",
                                                       qPrintable(cursor->lastError()));
                                          return false;
                                      }
                                      return true;
                                  },
                                  ok));
        if (ok) {
            sections = cursor->recordCount();
            textBytes = cursor->book()->text().textSize();
            held = cursor->book()->text().bytesHeld();
        }
        cursor.reset();
        floor = std::min(floor, msOf(
                                    [&] {
                                        const bench::FloorResult r =
                                            bench::stepRows(file.constData());
                                        if (!r.ok)
                                            std::fprintf(stderr, "floor: %s\n", r.error.c_str());
                                        return r.ok && r.rows == sections;
                                    },
                                    ok));
    }
    if (!ok)
        return 1;

    RecordCursor cursor;
    cursor.setDatabaseName(path);
    if (!cursor.refresh() || !cursor.readWholeBook()) {
        std::fprintf(stderr, "cannot read the book: %s\n", qPrintable(cursor.lastError()));
        return 1;
    }
    // The find buttons' test for a word the book lacks, from the first section: the whole book.
    const Criteria miss = Criteria::contains(FieldId::Body, QStringLiteral("zqxv"));
    double find = 1e300;
    for (int run = 0; run < runs * 4; ++run)
        find = std::min(find, msOf(
                                  [&] {
                                      cursor.moveFirst();
                                      return cursor.findNext(miss) && cursor.noMatch();
                                  },
                                  ok));
    const auto statement = buildQueryStatement(QueryTerms, QueryJoiners);
    double query = 1e300;
    for (int run = 0; run < runs * 2 && statement; ++run)
        query = std::min(query, msOf(
                                    [&] {
                                        cursor.setRecordSource(statement->text, statement->where);
                                        return cursor.refresh();
                                    },
                                    ok));
    const int selected = cursor.recordCount();
    if (!ok || !statement) {
        std::fprintf(stderr, "the find or the query failed: %s\n", qPrintable(cursor.lastError()));
        return 1;
    }
    std::printf("sections %d text %lld read %.3f floor %.3f held %lld find %.3f query %.3f "
                "selected %d\n",
                sections, static_cast<long long>(textBytes), read, floor,
                static_cast<long long>(held), find, query, selected);
    return 0;
}
