// Timings of the book store on a large book (32,767 sections): opening it, composing a page
// and a find that walks every record. The book is written once per run into a temporary folder.

#include "book/BookDatabase.h"
#include "book/Criteria.h"
#include "book/Fold.h"
#include "book/PageComposer.h"
#include "book/RecordCursor.h"
#include "feast/TopicSearch.h"
#include "feast/Writings.h"
#include "notes/NotesBackup.h"
#include "notes/NoteSearch.h"
#include "output/NotesJournal.h"
#include "output/TextFile.h"
#include "SampleBook.h"
#include "search/QueryStatement.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <QByteArrayMatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <vector>

namespace {

using namespace orv;

constexpr int PerPage = 10;
const QString MissCriteria = QStringLiteral("body LIKE '*zqxv*'");
const QString MissWord = QStringLiteral("zqxv");
// Written into the last section only, so that Next from the first section walks the whole book.
const QString LastWord = QStringLiteral("zqxlast");
const QString WholeWordMiss = QStringLiteral(" zqxv ");

QString g_bookPath;
// The book of short sections, for the finds beside one scan of the whole book.
QString g_shortBookPath;

// One cursor kept open for the benchmarks that need an open book. The open benchmark drops it
// first, so that its own cursors are the only holders of the book and each one reads the file.
std::unique_ptr<RecordCursor> g_shared;

RecordCursor* sharedCursor(benchmark::State& state) {
    if (!g_shared) {
        g_shared = std::make_unique<RecordCursor>();
        g_shared->setDatabaseName(g_bookPath);
        if (!g_shared->refresh() || !g_shared->readWholeBook()) {
            state.SkipWithError(qPrintable(g_shared->lastError()));
            g_shared.reset();
            return nullptr;
        }
    }
    return g_shared.get();
}

bool moveToId(RecordCursor& cursor, int id, benchmark::State& state) {
    if (!cursor.findFirst(QStringLiteral("ID = %1").arg(id)) || cursor.noMatch()) {
        state.SkipWithError("the section to start the page at is not in the book");
        return false;
    }
    return true;
}

// Opening the book as the main window does: the cursor on its first record, the first page
// read (whole = false), and then the rest of the book as well (whole = true).
void openBook(benchmark::State& state, bool whole) {
    g_shared.reset();
    std::weak_ptr<BookDatabase> previous;
    for (auto _ : state) {
        // The cursor holds the only reference to its book and dies at the end of each
        // iteration; with the book gone the next open has no instance to share and reads the file.
        if (!previous.expired()) {
            state.SkipWithError("the previous book is still alive; the file would not be read");
            break;
        }
        RecordCursor cursor;
        cursor.setDatabaseName(g_bookPath);
        cursor.setRecordSource(QStringLiteral("tblMain"));
        if (!cursor.refresh()) {
            state.SkipWithError(qPrintable(cursor.lastError()));
            break;
        }
        ComposedPage page = composePage(cursor, PerPage);
        benchmark::DoNotOptimize(page.text.data());
        if (whole && !cursor.readWholeBook()) {
            state.SkipWithError(qPrintable(cursor.lastError()));
            break;
        }
        previous = cursor.book();
    }
}

void BM_OpenFirstPage(benchmark::State& state) {
    openBook(state, false);
}
BENCHMARK(BM_OpenFirstPage)->Unit(benchmark::kMillisecond);

void BM_OpenBook(benchmark::State& state) {
    openBook(state, true);
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);

void runPage(benchmark::State& state, int id) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor || !moveToId(*cursor, id, state))
        return;
    const int start = cursor->position();
    for (auto _ : state) {
        ComposedPage page = composePage(*cursor, PerPage);
        benchmark::DoNotOptimize(page.text.data());
    }
    if (cursor->position() != start)
        state.SkipWithError("composing the page moved the cursor");
    state.SetLabel(QStringLiteral("from ID %1").arg(id).toStdString());
}

// A normal page in the middle of the book, well before the long sections.
void BM_ShowPageTen(benchmark::State& state) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    const int id = cursor->recordCount() / 2;
    if (!moveToId(*cursor, id, state))
        return;
    for (int i = 0; i < PerPage; ++i) {
        const Record* r = cursor->recordAt(cursor->position() + i);
        if (!r || r->body().size() > 1500) {
            state.SkipWithError("the middle page is not a page of normal sections");
            return;
        }
    }
    runPage(state, id);
}
BENCHMARK(BM_ShowPageTen)->Unit(benchmark::kMicrosecond);

// The page that begins at the first of the ten sections longer than the page view holds.
void BM_ShowPageTenLong(benchmark::State& state) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    const auto& records = cursor->book()->records();
    const auto first = std::find_if(records.begin(), records.end(), [](const Record& r) {
        return r.body().size() > PageTextLimit;
    });
    if (first == records.end()) {
        state.SkipWithError("the book has no long sections");
        return;
    }
    runPage(state, first->id);
}
BENCHMARK(BM_ShowPageTenLong)->Unit(benchmark::kMicrosecond);

void findMissOnce(RecordCursor& cursor) {
    cursor.findFirst(MissCriteria);
}

void BM_FindMiss(benchmark::State& state) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    for (auto _ : state)
        findMissOnce(*cursor);
    if (!cursor->noMatch() || !cursor->lastError().isEmpty())
        state.SkipWithError("the find for a word the book lacks did not miss");
}
BENCHMARK(BM_FindMiss)->Unit(benchmark::kMillisecond);

// "Find Last" for a word the book lacks: the whole book walked backwards, a section at a time.
void BM_FindLastMiss(benchmark::State& state) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    for (auto _ : state)
        cursor->findLast(MissCriteria);
    if (!cursor->noMatch() || !cursor->lastError().isEmpty())
        state.SkipWithError("the find for a word the book lacks did not miss");
}
BENCHMARK(BM_FindLastMiss)->Unit(benchmark::kMillisecond);

// The floor under a find: one substring scan of every folded body, no record logic; the
// fastest of three searchers counts. The floors search folded copies of the bodies made here,
// in one buffer in reading order, as a book that kept such copies would hold them.
using Bodies = std::vector<QByteArrayView>;
using Floor = std::function<int(const Bodies&)>;

const Bodies& foldedBodies(const std::vector<Record>& records) {
    static const std::vector<Record>* of = nullptr;
    static QByteArray buffer;
    static Bodies bodies;
    if (of != &records || bodies.size() != records.size()) {
        std::vector<std::pair<qsizetype, qsizetype>> spans;
        buffer.clear();
        for (const Record& r : records) {
            const qsizetype at = buffer.size();
            appendFoldedUtf8(buffer, r.body());
            spans.emplace_back(at, buffer.size() - at);
        }
        bodies.clear();
        for (const auto& [at, size] : spans)
            bodies.emplace_back(buffer.constData() + at, size);
        of = &records;
    }
    return bodies;
}

// The folded bodies are UTF-8, so the floors search bytes.
QByteArray foldedNeedle(const QString& word) {
    return foldCase(word).toUtf8();
}

Floor horspoolFloor(const QString& word = MissWord) {
    const QByteArray needle = foldedNeedle(word);
    auto searcher = std::make_shared<std::boyer_moore_horspool_searcher<const char*>>(
        needle.constData(), needle.constData() + needle.size());
    return [needle, searcher](const Bodies& bodies) {
        int hits = 0;
        for (const QByteArrayView body : bodies) {
            const char* text = body.data();
            const char* end = text + body.size();
            hits += (*searcher)(text, end).first != end;
        }
        return hits;
    };
}

Floor matcherFloor(const QString& word = MissWord) {
    const auto matcher = std::make_shared<QByteArrayMatcher>(foldedNeedle(word));
    return [matcher](const Bodies& bodies) {
        int hits = 0;
        for (const QByteArrayView body : bodies)
            hits += matcher->indexIn(body) >= 0;
        return hits;
    };
}

Floor memmemFloor(const QString& word = MissWord) {
    const QByteArray needle = foldedNeedle(word);
    return [needle](const Bodies& bodies) {
        int hits = 0;
        for (const QByteArrayView body : bodies)
            hits += memmem(body.data(), size_t(body.size()), needle.constData(),
                           size_t(needle.size())) != nullptr;
        return hits;
    };
}

void runFloor(benchmark::State& state, const Floor& floor) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    const Bodies& bodies = foldedBodies(cursor->book()->records());
    int hits = 0;
    for (auto _ : state) {
        hits = floor(bodies);
        benchmark::DoNotOptimize(hits);
    }
    if (hits != 0)
        state.SkipWithError("the word the floor looks for is in the book");
}

void BM_FindFloor_Horspool(benchmark::State& state) {
    runFloor(state, horspoolFloor());
}
BENCHMARK(BM_FindFloor_Horspool)->Unit(benchmark::kMillisecond);

void BM_FindFloor_QByteArrayMatcher(benchmark::State& state) {
    runFloor(state, matcherFloor());
}
BENCHMARK(BM_FindFloor_QByteArrayMatcher)->Unit(benchmark::kMillisecond);

void BM_FindFloor_memmem(benchmark::State& state) {
    runFloor(state, memmemFloor());
}
BENCHMARK(BM_FindFloor_memmem)->Unit(benchmark::kMillisecond);

// "Next" from the first section to the one match, in the last section, and a whole-word miss:
// the find buttons' criteria over the whole book.
void nextToLastOnce(RecordCursor& cursor) {
    cursor.moveFirst();
    cursor.findNext(Criteria::contains(FieldId::Body, LastWord));
}

void wholeWordMissOnce(RecordCursor& cursor) {
    cursor.findNext(Criteria::contains(FieldId::Body, WholeWordMiss));
}

void BM_FindNextToLast(benchmark::State& state) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    for (auto _ : state)
        nextToLastOnce(*cursor);
    if (cursor->noMatch() || cursor->position() != cursor->recordCount() - 1)
        state.SkipWithError("Next did not reach the last section");
}
BENCHMARK(BM_FindNextToLast)->Unit(benchmark::kMillisecond);

void BM_FindWholeWordMiss(benchmark::State& state) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    cursor->moveFirst();
    for (auto _ : state)
        wholeWordMissOnce(*cursor);
    if (!cursor->noMatch())
        state.SkipWithError("the whole-word find did not miss");
}
BENCHMARK(BM_FindWholeWordMiss)->Unit(benchmark::kMillisecond);

// The same book with a note of a sentence or two on every section, for the note search.
QString g_notedBookPath;

// "Find First" in the notes for a text none holds: the whole book walked, and the way back.
void runNoteSearchMiss(benchmark::State& state, RecordCursor& cursor) {
    cursor.moveFirst();
    NoteSearch search(cursor);
    for (auto _ : state) {
        if (search.run(NoteSearch::Step::First, MissWord) != NoteSearch::Outcome::NotFound) {
            state.SkipWithError("the note search did not miss");
            break;
        }
        search.restore();
    }
}

// The sample book, where few sections have a note.
void BM_NoteSearchMiss(benchmark::State& state) {
    if (RecordCursor* cursor = sharedCursor(state))
        runNoteSearchMiss(state, *cursor);
}
BENCHMARK(BM_NoteSearchMiss)->Unit(benchmark::kMillisecond);

void BM_NoteSearchMissEveryNote(benchmark::State& state) {
    RecordCursor cursor;
    cursor.setDatabaseName(g_notedBookPath);
    if (!cursor.refresh()) {
        state.SkipWithError(qPrintable(cursor.lastError()));
        return;
    }
    runNoteSearchMiss(state, cursor);
}
BENCHMARK(BM_NoteSearchMissEveryNote)->Unit(benchmark::kMillisecond);

// The notes backup at start, on the book with a note on every section: the usual start, whose
// notes are those of the newest backup, and a start after a note changed, which writes a file.
std::shared_ptr<BookDatabase> notedBook(benchmark::State& state) {
    QString error;
    auto book = BookDatabase::open(g_notedBookPath, error);
    if (!book)
        state.SkipWithError(qPrintable(error));
    return book;
}

void BM_NotesBackupUnchanged(benchmark::State& state) {
    const auto book = notedBook(state);
    QTemporaryDir folder;
    if (!book ||
        !backupNotes(*book, folder.path(), QDateTime::currentDateTimeUtc()).error.isEmpty())
        return state.SkipWithError("the first backup could not be written");
    for (auto _ : state) {
        const BackupOutcome outcome =
            backupNotes(*book, folder.path(), QDateTime::currentDateTimeUtc());
        if (!outcome.written.isEmpty() || !outcome.error.isEmpty()) {
            state.SkipWithError("unchanged notes were written again");
            break;
        }
    }
}
BENCHMARK(BM_NotesBackupUnchanged)->Unit(benchmark::kMillisecond);

void BM_NotesBackupWritten(benchmark::State& state) {
    const auto book = notedBook(state);
    QTemporaryDir folder;
    if (!book)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder.path()).removeRecursively();
        state.ResumeTiming();
        const BackupOutcome outcome =
            backupNotes(*book, folder.path(), QDateTime::currentDateTimeUtc());
        if (outcome.written.isEmpty()) {
            state.SkipWithError(qPrintable(outcome.error));
            break;
        }
    }
}
BENCHMARK(BM_NotesBackupWritten)->Unit(benchmark::kMillisecond);

// File, Export Notes on the book with a note on every section: the journal's text, and the
// same written to a file as the export writes it.
void BM_NotesJournal(benchmark::State& state) {
    const auto book = notedBook(state);
    if (!book)
        return;
    QString error;
    if (!book->complete(error))
        return state.SkipWithError(qPrintable(error));
    qsizetype size = 0;
    for (auto _ : state) {
        const QString text = notesJournalText(notesJournalBlocks(book->records()));
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetLabel(QStringLiteral("%1 sections, %2 characters")
                       .arg(book->records().size())
                       .arg(size)
                       .toStdString());
}
BENCHMARK(BM_NotesJournal)->Unit(benchmark::kMillisecond);

void BM_NotesJournalWritten(benchmark::State& state) {
    const auto book = notedBook(state);
    QTemporaryDir folder;
    QString error;
    if (!book || !book->complete(error))
        return state.SkipWithError(qPrintable(error));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("notes.txt"));
    for (auto _ : state) {
        if (!writeTextFile(path, notesJournalText(notesJournalBlocks(book->records())), error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK(BM_NotesJournalWritten)->Unit(benchmark::kMillisecond);

// A query of seven terms over the whole book: three AND-runs joined by OR, the common words of
// the sample book, so that every term is looked for in many sections.
const std::array<QString, 7> QueryTerms = {QStringLiteral("unity"),  QStringLiteral("light"),
                                           QStringLiteral("zqxv"),   QStringLiteral("servant"),
                                           QStringLiteral("prayer"), QStringLiteral("seed"),
                                           QStringLiteral("dawn")};
const std::array<QString, 6> QueryJoiners = {QStringLiteral("AND"), QStringLiteral("OR"),
                                             QStringLiteral("AND"), QStringLiteral("OR"),
                                             QStringLiteral("AND"), QStringLiteral("AND")};

void runQueryOnce(RecordCursor& cursor, const QueryStatement& statement) {
    cursor.setRecordSource(statement.text, statement.where);
    cursor.refresh();
}

void BM_QuerySevenTerms(benchmark::State& state) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    const auto statement = buildQueryStatement(QueryTerms, QueryJoiners);
    for (auto _ : state)
        runQueryOnce(*cursor, *statement);
    state.counters["selected"] = cursor->recordCount();
    cursor->setRecordSource(QStringLiteral("tblMain"));
    cursor->refresh();
}
BENCHMARK(BM_QuerySevenTerms)->Unit(benchmark::kMillisecond);

// Its floor: seven bare scans of every folded body, one per term, with the fastest of the
// searchers above.
int sevenScans(const Bodies& bodies, const std::vector<Floor>& scans) {
    int hits = 0;
    for (const Floor& scan : scans)
        hits += scan(bodies);
    return hits;
}

std::vector<Floor> queryMatchers() {
    std::vector<Floor> scans;
    for (const QString& term : QueryTerms)
        scans.push_back(memmemFloor(term));
    return scans;
}

void BM_QueryFloor(benchmark::State& state) {
    RecordCursor* cursor = sharedCursor(state);
    if (!cursor)
        return;
    const auto matchers = queryMatchers();
    const Bodies& bodies = foldedBodies(cursor->book()->records());
    for (auto _ : state)
        benchmark::DoNotOptimize(sevenScans(bodies, matchers));
}
BENCHMARK(BM_QueryFloor)->Unit(benchmark::kMillisecond);

// The feast wizard's theme search: a word many sections hold, on a cursor of the wizard's own.
const QString ThemeWord = QStringLiteral("unity");

std::unique_ptr<RecordCursor> feastCursor(benchmark::State* state) {
    auto cursor = std::make_unique<RecordCursor>();
    cursor->setDatabaseName(g_bookPath);
    if (!cursor->refresh()) {
        if (state)
            state->SkipWithError(qPrintable(cursor->lastError()));
        return nullptr;
    }
    return cursor;
}

void feastSearchOnce(RecordCursor& feast) {
    searchTopic(feast, ThemeWord, 5);
}

void BM_FeastSearch(benchmark::State& state) {
    const auto feast = feastCursor(&state);
    if (!feast)
        return;
    for (auto _ : state)
        feastSearchOnce(*feast);
    state.counters["found"] = feast->recordCount();
    if (feast->recordCount() < MaxWritingRows)
        state.SkipWithError("the theme word is in fewer sections than the list can show");
}
BENCHMARK(BM_FeastSearch)->Unit(benchmark::kMillisecond);

// The rows of the selection list for the first 500 sections found.
void BM_FeastWritingsList(benchmark::State& state) {
    const auto feast = feastCursor(&state);
    if (!feast)
        return;
    feastSearchOnce(*feast);
    WritingsList list;
    for (auto _ : state) {
        list = writingsList(*feast);
        benchmark::DoNotOptimize(list.rows.data());
    }
    if (list.rows.size() != MaxWritingRows)
        state.SkipWithError("the list is not full");
}
BENCHMARK(BM_FeastWritingsList)->Unit(benchmark::kMicrosecond);

// Best of a number of interleaved runs, in milliseconds; interleaving keeps a slow spell of the
// machine from favouring one side.
void bestMs(const std::function<void()>& work, double& best) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - t0;
    best = std::min(best, ms.count());
}

void printRatio(const char* name, const std::vector<Record>& records,
                const std::function<void()>& find, const QString& word) {
    const Floor horspool = horspoolFloor(word);
    const Floor matcher = matcherFloor(word);
    const Floor mm = memmemFloor(word);
    const Bodies& bodies = foldedBodies(records);
    double best = 1e300, floorH = 1e300, floorM = 1e300, floorMM = 1e300;
    int sink = 0;
    for (int rep = 0; rep < 40; ++rep) {
        bestMs(find, best);
        bestMs([&] { sink += horspool(bodies); }, floorH);
        bestMs([&] { sink += matcher(bodies); }, floorM);
        bestMs([&] { sink += mm(bodies); }, floorMM);
    }

    benchmark::DoNotOptimize(sink);
    const double floor = std::min({floorH, floorM, floorMM});
    std::printf("%s over %zu records, best of 40: find %.3f ms; floor %.3f ms "
                "(horspool %.3f ms, QByteArrayMatcher %.3f ms, memmem %.3f ms); ratio find/floor "
                "%.2f (goal at most 1.5)\n",
                name, records.size(), best, floor, floorH, floorM, floorMM, best / floor);
}

// A missed find beside the least such a find can cost: one memmem over one contiguous folded
// copy of the whole book, made here from the bodies.
void printOneBufferRatio(const QString& path) {
    RecordCursor cursor;
    cursor.setDatabaseName(path);
    if (!cursor.refresh() || !cursor.readWholeBook()) {
        std::fprintf(stderr, "Cannot open the book: %s\n", qPrintable(cursor.lastError()));
        return;
    }
    QByteArray folded;
    for (int i = 0; i < cursor.recordCount(); ++i) {
        appendFoldedUtf8(folded, cursor.recordAt(i)->body());
        folded += '\n';
    }
    const QByteArray needle = foldedNeedle(MissWord);
    double find = 1e300, floor = 1e300;
    int sink = 0;
    for (int rep = 0; rep < 40; ++rep) {
        bestMs([&] { findMissOnce(cursor); }, find);
        bestMs(
            [&] {
                sink += memmem(folded.constData(), size_t(folded.size()), needle.constData(),
                               size_t(needle.size())) != nullptr;
            },
            floor);
    }
    benchmark::DoNotOptimize(sink);
    if (!cursor.noMatch() || sink != 0)
        std::fprintf(stderr, "The find for a word the book lacks did not miss.\n");
    std::printf("Find miss over %d records, best of 40: find %.3f ms; one-buffer floor %.3f ms; "
                "ratio find/one-buffer %.2f\n",
                cursor.recordCount(), find, floor, find / floor);
}

void printFindRatios() {
    RecordCursor cursor;
    cursor.setDatabaseName(g_bookPath);
    if (!cursor.refresh() || !cursor.readWholeBook()) {
        std::fprintf(stderr, "Cannot open the book: %s\n", qPrintable(cursor.lastError()));
        return;
    }
    const auto& records = cursor.book()->records();
    std::printf("\n");
    printRatio(
        "Find miss", records, [&] { findMissOnce(cursor); }, MissWord);
    printOneBufferRatio(g_bookPath);
    printOneBufferRatio(g_shortBookPath);
    printRatio(
        "Next to the last section", records, [&] { nextToLastOnce(cursor); }, LastWord);
    cursor.moveFirst();
    printRatio(
        "Whole-word miss", records, [&] { wholeWordMissOnce(cursor); }, WholeWordMiss);

    if (const auto feast = feastCursor(nullptr))
        printRatio(
            "Feast search", records, [&] { feastSearchOnce(*feast); }, ThemeWord);

    const auto statement = buildQueryStatement(QueryTerms, QueryJoiners);
    const auto matchers = queryMatchers();
    const Bodies& bodies = foldedBodies(records);
    double query = 1e300, floor = 1e300;
    int sink = 0;
    for (int rep = 0; rep < 20; ++rep) {
        bestMs([&] { runQueryOnce(cursor, *statement); }, query);
        bestMs([&] { sink += sevenScans(bodies, matchers); }, floor);
    }
    benchmark::DoNotOptimize(sink);
    std::printf("Query of seven terms over %zu records (%d selected), best of 20: query %.3f ms; "
                "floor of seven scans %.3f ms; ratio query/floor %.2f (goal at most 1.5)\n",
                records.size(), cursor.recordCount(), query, floor, query / floor);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "Cannot make a temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    g_bookPath = QDir(dir.path()).filePath(QStringLiteral("vardel.mdb"));
    QString error;
    std::vector<NewRecord> rows = makeSampleBook(LargeSampleSections);
    rows.back().body = rows.back().body.toString() + QLatin1Char(' ') + LastWord;
    if (!BookDatabase::create(g_bookPath, rows, error)) {
        std::fprintf(stderr, "Cannot write the book: %s\n", qPrintable(error));
        return 1;
    }

    g_shortBookPath = QDir(dir.path()).filePath(QStringLiteral("short.mdb"));
    if (!BookDatabase::create(g_shortBookPath, makeShortBook(), error)) {
        std::fprintf(stderr, "Cannot write the book of short sections: %s\n", qPrintable(error));
        return 1;
    }

    g_notedBookPath = QDir(dir.path()).filePath(QStringLiteral("noted.mdb"));
    for (NewRecord& row : rows)
        row.note = row.body.toString().left(160);
    if (!BookDatabase::create(g_notedBookPath, rows, error)) {
        std::fprintf(stderr, "Cannot write the noted book: %s\n", qPrintable(error));
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_shared.reset();
    printFindRatios();
    benchmark::Shutdown();
    return 0;
}
