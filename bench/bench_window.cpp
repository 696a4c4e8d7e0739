// Timings of the reading window on a large book (32,767 sections): showing a page of ten sections
// in the page text box, filling the headers index and the feast selection list, and printing the
// page; and the first page of a book with one very long note or body. Runs headless.
#include "app/LocateDatabase.h"
#include "app/MainWindow.h"
#include "app/SettingsStore.h"
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "book/PageFlags.h"
#include "feast/FeastSelect.h"
#include "feast/TopicSearch.h"
#include "output/CommonDialog.h"
#include "output/PrintLayout.h"
#include "output/PrintText.h"
#include "SampleBook.h"
#include "search/HeadersWindow.h"
#include "ui/TextBox.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

using namespace orv;

MainWindow* g_window = nullptr;

// The window's controls, by their object names.
template <class T> T* control(QWidget* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name));
}
RecordCursor& windowCursor() {
    return control<DataControl>(g_window, "datMain")->cursor();
}

void BM_WindowShowPageTen(benchmark::State& state) {
    mod().display.paragraphsPerPage = 10;
    RecordCursor& cursor = windowCursor();
    // Two neighbouring pages in turn, so that every iteration lays out a page the text box does
    // not hold yet. The cursor is put there quietly; the timed step is the page view alone.
    cursor.findFirst(QStringLiteral("ID = 16383"));
    const CursorBookmark pages[2] = {cursor.bookmark(), (cursor.moveNext(), cursor.bookmark())};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_window->pageFlags().rendering = true;
        cursor.setBookmark(pages[turn ^= 1]);
        g_window->pageFlags().rendering = false;
        state.ResumeTiming();
        g_window->showPage();
    }
    state.counters["chars"] =
        static_cast<double>(control<TextBox>(g_window, "txtMain")->textLength());
}
BENCHMARK(BM_WindowShowPageTen)->Unit(benchmark::kMicrosecond);

// The headers index built from a page in the first half of the book: 500 lines follow it.
void BM_FillHeaders500(benchmark::State& state) {
    RecordCursor& cursor = windowCursor();
    cursor.findFirst(QStringLiteral("ID = 1000"));
    int lines = 0;
    for (auto _ : state) {
        HeadersWindow index(windowCursor(), false, g_window->pageFlags(), g_window);
        lines = index.lstAll->count();
    }
    state.counters["lines"] = lines;
    if (lines != 500)
        state.SkipWithError("the index did not list 500 lines");
}
BENCHMARK(BM_FillHeaders500)->Unit(benchmark::kMillisecond);

// The feast selection list filled from a search that finds more sections than it can show.
void BM_FillWritingsList500(benchmark::State& state) {
    RecordCursor feast;
    feast.setDatabaseName(windowCursor().databaseName());
    searchTopic(feast, QStringLiteral("unity"), 5);
    FeastSelect select(
        feast, [] { return FeastHeading{}; }, g_window);
    for (auto _ : state)
        select.fillWritingsList();
    state.counters["rows"] = select.lstFeast->count();
    if (select.lstFeast->count() != MaxWritingRows)
        state.SkipWithError("the list did not show 500 rows");
}
BENCHMARK(BM_FillWritingsList500)->Unit(benchmark::kMillisecond);

// File, Print of the page of the ten long sections into a PDF file: the layout stops at the box's
// foot, far short of the page's 31,500 characters.
void BM_PrintPageTen(benchmark::State& state) {
    mod().display.paragraphsPerPage = 10;
    RecordCursor& cursor = windowCursor();
    cursor.findFirst(QStringLiteral("ID = %1").arg(LargeSampleSections * 11 / 20 + 1));
    const QString text =
        printedPageText(control<TextBox>(g_window, "txtMain")->text(), cursor.current()->page);
    QTemporaryDir dir;
    CommonDialog cdl;
    cdl.printer().setOutputFormat(QPrinter::PdfFormat);
    cdl.printer().setOutputFileName(QDir(dir.path()).filePath(QStringLiteral("page.pdf")));
    for (auto _ : state)
        if (!printText(cdl, text))
            state.SkipWithError("the page was not printed");
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PrintPageTen)->Unit(benchmark::kMillisecond);

// The first page of a book whose first section holds one very long text: the note or the body,
// of one unbroken word (a pasted blob) or of words. Each iteration opens a window on the book and
// paints its first page, as the start does. Arguments: the shape (0 note unbroken, 1 note of
// words, 2 body unbroken, 3 body of words) and the text's length in characters.
void BM_FirstPageLongText(benchmark::State& state) {
    const int shape = static_cast<int>(state.range(0));
    const qsizetype length = state.range(1);
    const bool words = shape % 2 == 1;
    QString text(length, QLatin1Char('x'));
    for (qsizetype i = 0; i < length; ++i)
        text[i] = words && i % 8 == 7 ? QChar(u' ') : QChar(char16_t(u'a' + i % 26));
    std::vector<NewRecord> rows = makeSampleBook(40);
    (shape < 2 ? rows[0].note : rows[0].body) = text;

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("vardel.mdb"));
    QString error;
    if (!BookDatabase::create(path, rows, error)) {
        state.SkipWithError("the book could not be written");
        return;
    }
    SettingsStore settings(QDir(dir.path()).filePath(QStringLiteral("vardel.ini")));
    LocateContext locate;
    locate.commandLinePath = path;
    const int perPage = mod().display.paragraphsPerPage;
    mod().display.paragraphsPerPage = 4;
    qsizetype shown = 0;
    for (auto _ : state) {
        MainWindow window(settings, locate);
        if (!window.load()) {
            state.SkipWithError("the book did not open");
            break;
        }
        window.show();
        control<TextBox>(&window, "txtMain")->viewport()->repaint();
        control<TextBox>(&window, "txtNote")->viewport()->repaint();
        QCoreApplication::processEvents();
        shown = shape < 2 ? control<TextBox>(&window, "txtNote")->textLength()
                          : control<TextBox>(&window, "txtMain")->textLength();
    }
    mod().display.paragraphsPerPage = perPage;
    state.counters["chars"] = static_cast<double>(shown);
}
BENCHMARK(BM_FirstPageLongText)
    ->ArgNames({"shape", "chars"})
    ->ArgsProduct({{0, 1, 2, 3}, {200'000, 10'000'000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("vardel.mdb"));
    QString error;
    if (!BookDatabase::create(path, makeSampleBook(LargeSampleSections), error)) {
        std::fprintf(stderr, "Cannot write the book: %s\n", qPrintable(error));
        return 1;
    }
    SettingsStore settings(QDir(dir.path()).filePath(QStringLiteral("vardel.ini")));
    LocateContext locate;
    locate.commandLinePath = path;
    auto window = std::make_unique<MainWindow>(settings, locate);
    if (!window->load())
        return 1;
    window->show();
    QCoreApplication::processEvents();
    g_window = window.get();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
