#pragma once

#include "output/CommonDialog.h"

#include <QList>
#include <QRectF>
#include <QTemporaryDir>
#include <variant>

namespace orv::test {

// Answers the print, save, open, font and colour dialogs from a script, in order, and prints into
// PDF files, one a job. A dialog that nobody scripted, or one of another kind than the next answer,
// fails the test (and counts as a cancel); so do answers left over when the fake goes.
class FakeDialogs : public DialogService {
public:
    enum class Kind { Print, Save, Open, Font, Color };

    // What a dialog was shown with.
    struct Shown {
        Kind kind;
        SaveRequest save; // for Save
        OpenRequest open; // for Open
        QFont font;       // for Font: the font passed in
        QColor color;     // for Color: the colour passed in
    };

    FakeDialogs();
    ~FakeDialogs() override;

    // Scripted answers.
    void choosePrinter(int copies = 1);
    void cancelPrinter();
    void chooseFile(const QString& path);
    void cancelSave();
    void chooseToOpen(const QString& path);
    void cancelOpen();
    void chooseFont(const QFont& font);
    void cancelFont();
    void chooseColor(const QColor& color);
    void cancelColor();
    // The next print jobs fail with this reason, until cleared with an empty one.
    void failJobs(const QString& reason) { m_jobFault = reason; }
    // The next print jobs print into this file, as into a PDF the reader named in the print
    // dialog, until cleared with an empty path; they are not counted in jobs.
    void printInto(const QString& path) { m_printInto = path; }
    // Every page after a job's first is refused by the printer while set.
    void failNewPages(bool fail) { m_failNewPages = fail; }

    // Nothing scripted is left.
    bool done() const { return m_script.isEmpty(); }

    QList<Shown> shown;
    // One PDF file a print job, in the order printed.
    QStringList jobs;
    QString folder() const { return m_dir.path(); }

    // DialogService
    std::optional<int> print(QWidget* parent, QPrinter& printer) override;
    std::optional<QString> save(QWidget* parent, const SaveRequest& request) override;
    std::optional<QString> open(QWidget* parent, const OpenRequest& request) override;
    std::optional<QFont> font(QWidget* parent, const QFont& initial) override;
    std::optional<QColor> color(QWidget* parent, const QColor& initial) override;
    bool prepareJob(QPrinter& printer, QString& error) override;
    bool newPage(QPrinter& printer) override;

private:
    struct Cancel {};
    using Value = std::variant<Cancel, int, QString, QFont, QColor>;
    struct Answer {
        Kind kind;
        Value value;
    };
    // The next answer, which must be of this kind; nullopt (and a failed test) otherwise.
    std::optional<Value> next(Kind kind);

    QList<Answer> m_script;
    QString m_jobFault;
    QString m_printInto;
    bool m_failNewPages = false;
    QTemporaryDir m_dir;
};

// The text of a PDF file (pdftotext -layout), and the fonts it uses (pdffonts).
QString pdfText(const QString& path);
QString pdfFonts(const QString& path);
// The number of pages of a PDF file (pdfinfo).
int pdfPages(const QString& path);

// A word printed in a PDF file and its box, in points from the page's top left corner.
struct PdfWord {
    QString text;
    QRectF box;
};
QList<PdfWord> pdfWords(const QString& path);
// The printed words alone, in reading order.
QStringList pdfWordTexts(const QString& path);

// The bytes of a saved file, or "<missing>" when there is none.
QByteArray fileContents(const QString& path);

} // namespace orv::test
