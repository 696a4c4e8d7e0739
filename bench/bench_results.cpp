// The results pane and the marks on the page, headless: the pane updated for one key typed (the
// hit list, its caption and the rows in view painted) on the book of short sections, on the
// large book and on the book of a million sections, for a common word and for a miss; the
// memory the list holds a hit; and the marks of a page of ten sections.

#include "book/BookDatabase.h"
#include "book/PageComposer.h"
#include "book/RecordCursor.h"
#include "SampleBook.h"
#include "search/HitList.h"
#include "search/ResultsModel.h"
#include "ui/TextBox.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

using namespace orv;

// The books, by the benchmarks' first argument.
enum Book { Short, Large, Million, Books };
std::array<QString, Books> g_paths;
std::array<std::unique_ptr<RecordCursor>, Books> g_cursors;

const char* const Words[] = {"the", "zqxv"}; // a common word, a miss

RecordCursor* cursorOn(int book, benchmark::State& state) {
    auto& cursor = g_cursors[size_t(book)];
    if (!cursor) {
        cursor = std::make_unique<RecordCursor>();
        cursor->setDatabaseName(g_paths[size_t(book)]);
        if (!cursor->refresh() || !cursor->readWholeBook()) {
            state.SkipWithError(qPrintable(cursor->lastError()));
            cursor.reset();
        }
    }
    return cursor.get();
}

// One key typed with the pane shown: the list made anew, the caption set, and the pane painted
// as the reader sees it (the rows in view made and drawn).
void BM_ResultsPane(benchmark::State& state) {
    RecordCursor* cursor = cursorOn(int(state.range(0)), state);
    if (!cursor)
        return;
    const QString needle = QString::fromLatin1(Words[state.range(1)]);
    QWidget pane;
    pane.resize(300, 700);
    QLabel caption(&pane);
    QListView list(&pane);
    list.setGeometry(0, 30, 300, 670);
    ResultsModel model;
    list.setModel(&model);
    setUpResultsList(list);
    pane.show();
    for (auto _ : state) {
        model.list(cursor->text(), &cursor->rows(), needle);
        caption.setText(model.caption());
        const QPixmap shown = list.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    const HitList& hits = model.hits();
    state.counters["sections"] = hits.size();
    state.counters["hits"] = double(hits.hits());
    if (hits.hits() > 0)
        state.counters["bytes/hit"] = double(hits.bytesHeld()) / double(hits.hits());
    state.SetLabel(qPrintable(model.caption()));
}
BENCHMARK(BM_ResultsPane)
    ->ArgNames({"book", "word"})
    ->ArgsProduct({{Short, Large, Million}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The hit list alone, without the pane: the part of a key typed that grows with the book.
void BM_HitList(benchmark::State& state) {
    RecordCursor* cursor = cursorOn(int(state.range(0)), state);
    if (!cursor)
        return;
    const QString needle = QString::fromLatin1(Words[state.range(1)]);
    qint64 hits = 0;
    for (auto _ : state) {
        const HitList list = HitList::build(*cursor->text(), needle, &cursor->rows());
        hits = list.hits();
        benchmark::DoNotOptimize(hits);
    }
    // The stretches scanned side by side give what one scan gives.
    const HitList one = HitList::build(*cursor->text(), needle, &cursor->rows(), 1);
    if (one.hits() != hits)
        state.SkipWithError("the stretches found other hits than one scan");
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_HitList)
    ->ArgNames({"book", "word"})
    ->ArgsProduct({{Short, Large, Million}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The places of the text on a page of ten sections marked in the page text box.
void BM_MarkPage(benchmark::State& state) {
    RecordCursor* cursor = cursorOn(int(state.range(0)), state);
    if (!cursor)
        return;
    cursor->findFirst(QStringLiteral("ID = %1").arg(cursor->recordCount() / 3));
    const ComposedPage page = composePage(*cursor, 10);
    TextBox box(QStringLiteral("txtMain"));
    box.resize(800, 600);
    box.showValue(page.text);
    const QString needle = QString::fromLatin1(Words[0]);
    size_t marks = 0;
    for (auto _ : state) {
        const auto places = placesInText(box.text(), needle);
        box.setMarks(places, QColor(85, 85, 255));
        marks = places.size();
    }
    state.counters["marks"] = double(marks);
    state.counters["chars"] = box.textLength();
}
BENCHMARK(BM_MarkPage)->ArgNames({"book"})->Arg(Short)->Arg(Large)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const std::array<const char*, Books> names = {"short.mdb", "large.mdb", "million.mdb"};
    for (int book = 0; book < Books; ++book) {
        g_paths[size_t(book)] = QDir(dir.path()).filePath(QString::fromLatin1(names[size_t(book)]));
        QString error;
        const bool written =
            BookDatabase::create(g_paths[size_t(book)],
                                 book == Short   ? makeShortBook()
                                 : book == Large ? makeSampleBook(LargeSampleSections)
                                                 : makeSampleBook(MaxSampleSections),
                                 error);
        if (!written) {
            std::fprintf(stderr, "Cannot write the book: %s\n", qPrintable(error));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_cursors = {};
    return 0;
}
