/*
 * Lets tests run the program's dialogs and print jobs without a user, and reads back what was
 * printed. The choose and cancel methods queue answers; each dialog override first records its
 * request in shown, then takes its answer through next(), which checks the kind. Printing is
 * steered apart from that queue: prepareJob() picks the output file or refuses the job, and
 * newPage() can refuse further pages. The pdf functions then run command-line tools on the
 * finished files and parse their output.
 */
#include "support/FakeDialogs.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace orv::test {

namespace {

const char* kindName(FakeDialogs::Kind kind) {
    switch (kind) {
    case FakeDialogs::Kind::Print:
        return "print";
    case FakeDialogs::Kind::Save:
        return "save";
    case FakeDialogs::Kind::Open:
        return "open";
    case FakeDialogs::Kind::Font:
        return "font";
    case FakeDialogs::Kind::Color:
        return "colour";
    }
    return "?";
}

// Waits up to 20 seconds. A tool that cannot start, runs too long or exits with a nonzero code
// leaves a warning and an empty text, so the callers see an empty result rather than an error of
// their own.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

FakeDialogs::FakeDialogs() {
    DialogService::install(this);
}

FakeDialogs::~FakeDialogs() {
    DialogService::install(nullptr);
    // Only the first leftover answer is named, even when several remain.
    if (!m_script.isEmpty()) {
        const QByteArray message =
            QByteArray("a scripted ") + kindName(m_script.first().kind) + " dialog was never shown";
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
}

void FakeDialogs::choosePrinter(int copies) {
    m_script.append({Kind::Print, copies});
}
void FakeDialogs::cancelPrinter() {
    m_script.append({Kind::Print, Cancel{}});
}
void FakeDialogs::chooseFile(const QString& path) {
    m_script.append({Kind::Save, path});
}
void FakeDialogs::cancelSave() {
    m_script.append({Kind::Save, Cancel{}});
}
void FakeDialogs::chooseToOpen(const QString& path) {
    m_script.append({Kind::Open, path});
}
void FakeDialogs::cancelOpen() {
    m_script.append({Kind::Open, Cancel{}});
}
void FakeDialogs::chooseFont(const QFont& font) {
    m_script.append({Kind::Font, font});
}
void FakeDialogs::cancelFont() {
    m_script.append({Kind::Font, Cancel{}});
}
void FakeDialogs::chooseColor(const QColor& color) {
    m_script.append({Kind::Color, color});
}
void FakeDialogs::cancelColor() {
    m_script.append({Kind::Color, Cancel{}});
}

// Returns nullopt both for a scripted cancel and for a failed match; only the latter fails the
// test. On a mismatch the queue stays untouched: with Save next, a Font dialog fails, and the Save
// answer still waits for a later save dialog.
std::optional<FakeDialogs::Value> FakeDialogs::next(Kind kind) {
    if (m_script.isEmpty() || m_script.first().kind != kind) {
        const QByteArray message =
            QByteArray("an unscripted ") + kindName(kind) + " dialog was shown" +
            (m_script.isEmpty()
                 ? QByteArray()
                 : QByteArray(" (next scripted: ") + kindName(m_script.first().kind) + ")");
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        return std::nullopt;
    }
    const Value value = m_script.takeFirst().value;
    if (std::holds_alternative<Cancel>(value))
        return std::nullopt;
    return value;
}

std::optional<int> FakeDialogs::print(QWidget*, QPrinter& printer) {
    // Recorded before the answer is looked up, so even an unscripted dialog appears in shown. The
    // other dialogs keep this order too.
    shown.append({Kind::Print, {}, {}, {}, {}});
    const std::optional<Value> answer = next(Kind::Print);
    if (!answer)
        return std::nullopt;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The get cannot throw, because choosePrinter() pairs Kind::Print with an int and next() has
    // already filtered out Cancel. A new scripting method must keep kind and value type matched in
    // the same way.
    printer.setCopyCount(std::get<int>(*answer));
    return std::get<int>(*answer);
}

std::optional<QString> FakeDialogs::save(QWidget*, const SaveRequest& request) {
    shown.append({Kind::Save, request, {}, {}, {}});
    const std::optional<Value> answer = next(Kind::Save);
    if (!answer)
        return std::nullopt;
    return std::get<QString>(*answer);
}

std::optional<QString> FakeDialogs::open(QWidget*, const OpenRequest& request) {
    Shown seen{Kind::Open, {}, request, {}, {}};
    shown.append(seen);
    const std::optional<Value> answer = next(Kind::Open);
    if (!answer)
        return std::nullopt;
    return std::get<QString>(*answer);
}

std::optional<QFont> FakeDialogs::font(QWidget*, const QFont& initial) {
    shown.append({Kind::Font, {}, {}, initial, {}});
    const std::optional<Value> answer = next(Kind::Font);
    if (!answer)
        return std::nullopt;
    return std::get<QFont>(*answer);
}

std::optional<QColor> FakeDialogs::color(QWidget*, const QColor& initial) {
    shown.append({Kind::Color, {}, {}, {}, initial});
    const std::optional<Value> answer = next(Kind::Color);
    if (!answer)
        return std::nullopt;
    return std::get<QColor>(*answer);
}

bool FakeDialogs::newPage(QPrinter& printer) {
    // While failures are on, the printer is not called at all, so no page is added.
    return !m_failNewPages && printer.newPage();
}

bool FakeDialogs::prepareJob(QPrinter& printer, QString& error) {
    // The fault is tested first, so a refused job touches neither the printer nor jobs, and it
    // wins over a file set with printInto().
    if (!m_jobFault.isEmpty()) {
        error = m_jobFault;
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (!m_printInto.isEmpty()) {
        printer.setOutputFileName(m_printInto);
        return true;
    }
    // The number comes from the list's size before the append: with two jobs listed, the next file
    // is job-3.pdf. Refused jobs and those sent to m_printInto add nothing to the list, so they
    // leave no gap in the numbers.
    const QString path = m_dir.filePath(QStringLiteral("job-%1.pdf").arg(jobs.size() + 1));
    printer.setOutputFileName(path);
    jobs.append(path);
    return true;
}

QString pdfText(const QString& path) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QString pdfFonts(const QString& path) {
    return run(QStringLiteral("pdffonts"), {path});
}

int pdfPages(const QString& path) {
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // The multiline option lets ^ match at the start of any line, as the count stands among other
    // lines; "Pages:   3" gives 3. Without such a line, as when the tool failed, the result is -1.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<PdfWord> pdfWords(const QString& path) {
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // The box is built from two corners, not from a size: x from 72 to 90 and y from 100 to
        // 112 make it 18 wide and 12 high.
        words.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

QStringList pdfWordTexts(const QString& path) {
    QStringList list;
    for (const PdfWord& w : pdfWords(path))
        list << w.text;
    return list;
}

QByteArray fileContents(const QString& path) {
    QFile file(path);
    // An empty file gives empty bytes, which a test can tell from the marker for a file that could
    // not be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace orv::test
