/*
 * Runs the print, save, open, font and color dialogs of CommonDialog and prints pages through a
 * drawing callback. Each show method builds its question from the object's fields, puts it to
 * DialogService::current() and writes the answer back after an accepted dialog, so a cancelled one
 * leaves the fields as they were. One QPrinter serves showPrinter, newPage and printPage, so what
 * is chosen in the print dialog holds for the page printed later. printPage clears the refusal
 * flag, runs the callback, which may call newPage, and reads the flag afterwards.
 */
#include "output/CommonDialog.h"

#include "output/TextFile.h"
#include "output/WholeFile.h"
#include "ui/Fonts.h"
#include "ui/Form.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>

namespace orv {

namespace {

// Answers with Qt's own dialogs, run modally. A cancelled dialog comes back as nullopt, so that no
// real answer has to stand for it.
class QtDialogs final : public DialogService {
public:
    std::optional<int> print(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The accepted dialog has written its settings into the printer, so the count is read from
        // there.
        return printer.copyCount();
    }

    std::optional<QString> save(QWidget* parent, const SaveRequest& request) override {
        QFileDialog dialog(parent, request.title, request.directory);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The program asks its own question before it writes over a file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        // The list is looked at after exec() has returned; constFirst() below must not be called
        // on an empty one.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> open(QWidget* parent, const OpenRequest& request) override {
        QFileDialog dialog(parent, request.title, request.directory);
        dialog.setObjectName(QStringLiteral("dlgOpen"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
        // With no window of the program behind it (at start) it must not open under the splash.
        if (!parent)
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QFont> font(QWidget* parent, const QFont& initial) override {
        // On cancel getFont() hands back a font as well, so this flag alone tells the two cases
        // apart.
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
        if (!ok)
            return std::nullopt;
        return chosen;
    }

    std::optional<QColor> color(QWidget* parent, const QColor& initial) override {
        // Qt reports a cancelled color dialog as an invalid color.
        const QColor chosen = QColorDialog::getColor(initial, parent);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }

    bool prepareJob(QPrinter& printer, QString& error) override {
        if (!printer.isValid()) {
            error = QStringLiteral("No printer is available.");
            return false;
        }
        return true;
    }

    bool newPage(QPrinter& printer) override { return printer.newPage(); }
};

// Not owned: whoever installs a service keeps it alive until another, or null, takes its place.
// Null stands for the Qt dialogs.
DialogService* installed = nullptr;

// Whether a PDF the printer wrote is whole: the print engine does not tell when a write into the
// file failed (a full disk), so its end is looked at. The last lines give where the table of
// the file's parts begins; a file with a part lost or cut short has no such table there.
bool pdfComplete(const QString& path, QString& reason) {
    // Set beforehand for the bare returns below; a file that cannot be opened replaces it with its
    // own reason.
    reason = QStringLiteral("Not all of the page reached the disk.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    // 64 bytes are ample for the ending: "startxref", a line break, 12345, a line break, "%%EOF"
    // and a line break take 22. A shorter file is refused, as the seek would go before its start.
    if (size < 64 || !file.seek(size - 64))
        return false;
    static const QRegularExpression trailer(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QRegularExpressionMatch m = trailer.match(QString::fromLatin1(file.read(64)));
    bool ok = false;
    // ok stays false without a match and also when the digits overflow, so both are refused below.
    const qint64 table = m.hasMatch() ? m.captured(1).toLongLong(&ok) : -1;
    if (!ok || table < 0 || table >= size || !file.seek(table))
        return false;
    // When bytes before the table were lost, the table stands earlier than its stated offset, and
    // other bytes are found here.
    return file.read(4) == "xref";
}

} // namespace

DialogService& DialogService::current() {
    static QtDialogs dialogs;
    return installed ? *installed : dialogs;
}

void DialogService::install(DialogService* service) {
    installed = service;
}

// Red is in the lowest byte, then green, then blue: 33023 is 0x0080FF, so red 255, green 128, blue
// 0. Bits above the third byte are ignored.
QColor colorFromValue(qint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The reverse of colorFromValue: red 255, green 128, blue 0 give 255 + 128 * 256 = 33023.
// Transparency is dropped.
qint32 valueFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

CommonDialog::CommonDialog() = default;
CommonDialog::~CommonDialog() = default;

// Made at first use, so the other dialogs do without a printer, and then kept with its settings.
QPrinter& CommonDialog::printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool CommonDialog::showPrinter(QWidget* parent) {
    const ModalScope scope(parent);
    const std::optional<int> chosen = DialogService::current().print(parent, printer());
    if (!chosen)
        return false;
    // A service may answer 0 or less; that counts as one copy.
    copies = std::max(1, *chosen);
    return true;
}

// The folder of the file chosen last goes before initDir, and that before the documents folder.
// showOpen starts here too.
QString CommonDialog::saveDirectory() const {
    QString folder = initDir;
    if (!fileName.isEmpty())
        folder = QFileInfo(fileName).absolutePath();
    else if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder that is not there (no documents folder yet, or one since removed) would open the
    // dialog in its parent with the folder's name typed in as the file name.
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        // The root is its own parent, which ends the walk with an empty folder and so leads to the
        // home folder. With only /data present, /data/x/y goes to /data/x and then stops at /data.
        folder = parent == folder ? QString() : parent;
    }
    return folder.isEmpty() ? QDir::homePath() : folder;
}

bool CommonDialog::showSave(QWidget* parent) {
    DialogService::SaveRequest request;
    request.title = dialogTitle;
    request.nameFilters = nameFiltersFromFilter(filter);
    request.directory = saveDirectory();
    // The bare name, since the folder already goes in request.directory.
    request.fileName = fileName.isEmpty() ? QString() : QFileInfo(fileName).fileName();
    const ModalScope scope(parent);
    const std::optional<QString> chosen = DialogService::current().save(parent, request);
    if (!chosen || chosen->isEmpty())
        return false;
    // Stored as an absolute path, so a later change of the working directory does not move it.
    fileName = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    return true;
}

bool CommonDialog::showOpen(QWidget* parent) {
    DialogService::OpenRequest request;
    request.title = dialogTitle;
    request.nameFilters = nameFiltersFromFilter(filter);
    request.directory = saveDirectory();
    const ModalScope scope(parent);
    const std::optional<QString> chosen = DialogService::current().open(parent, request);
    if (!chosen || chosen->isEmpty())
        return false;
    // The same field as in showSave: the file opened here gives the next save its folder and
    // proposed name.
    fileName = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    return true;
}

bool CommonDialog::showFont(QWidget* parent) {
    const QFont initial = programFont(fontName, fontSize, fontBold, fontItalic);
    const ModalScope scope(parent);
    const std::optional<QFont> chosen = DialogService::current().font(parent, initial);
    if (!chosen)
        return false;
    // These four properties alone are taken over; an underline or strikeout set in the dialog is
    // not kept.
    fontName = chosen->family();
    fontSize = chosen->pointSizeF();
    fontBold = chosen->bold();
    fontItalic = chosen->italic();
    return true;
}

bool CommonDialog::showColor(QWidget* parent) {
    const ModalScope scope(parent);
    const std::optional<QColor> chosen =
        DialogService::current().color(parent, colorFromValue(color));
    if (!chosen)
        return false;
    color = valueFromColor(*chosen);
    return true;
}

// A refusal sticks: later calls return false too, until printPage starts the next job. The
// callback may therefore ignore the result, and the job still fails.
bool CommonDialog::newPage() {
    if (!DialogService::current().newPage(printer()))
        m_pageRefused = true;
    return !m_pageRefused;
}

bool CommonDialog::printPage(const std::function<void(QPainter&)>& draw, QString* error) {
    QPrinter& p = printer();
    QString reason;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!DialogService::current().prepareJob(p, reason))
        return fail(reason);
    // Printed into a file, the page goes into a new file beside it that takes its place only
    // when whole: a failed print leaves an earlier file as it was. A pipe or a folder there is
    // refused before anything opens it.
    const QString target = p.outputFileName();
    // Stays empty when the job goes to a real printer. Declared before the painter, so the painter
    // is destroyed first, even when the callback throws.
    std::optional<WholeFile> file;
    if (!target.isEmpty()) {
        file.emplace(target);
        if (!file->open())
            return fail(cannotWriteReason(target, file->error()));
        p.setOutputFileName(file->handOver());
    }
    // Once the printer has been given the other path, each return goes through here to put the
    // target back. Otherwise the next job on this shared printer would take that path for its
    // target.
    const auto printed = [&](bool ok) {
        if (file)
            p.setOutputFileName(target);
        return ok;
    };
    QPainter painter;
    if (!painter.begin(&p))
        return printed(fail(QStringLiteral("The printer could not be started.")));
    m_pageRefused = false;
    draw(painter);
    // Ending the painter finishes the PDF, including the table pdfComplete looks for, so this must
    // come before commit(). The refusal is checked afterwards, so that the painter is closed in
    // that case too.
    if (!painter.end())
        return printed(fail(QStringLiteral("The page could not be finished on the printer.")));
    if (m_pageRefused)
        return printed(fail(QStringLiteral("The printer could not start a new page.")));
    if (p.printerState() == QPrinter::Error)
        return printed(fail(QStringLiteral("The printer reported an error.")));
    // Reached when every earlier check has passed; a job that failed before this returns without a
    // commit.
    if (file && !file->commit(pdfComplete))
        return printed(fail(cannotWriteReason(target, file->error())));
    return printed(true);
}

} // namespace orv
