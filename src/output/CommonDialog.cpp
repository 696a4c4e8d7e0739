/*
 * Puts modal print, save, font and colour dialogs behind a replaceable service and keeps the
 * reader's choice in the calling object's fields. Each show method builds its starting values from
 * those fields, asks the current service, and writes the fields only once something was chosen, so
 * a cancel leaves them as they were. The print dialog and the page jobs share one printer object,
 * which is how settings made in the dialog reach the paper.
 */
#include "output/CommonDialog.h"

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
#include <QStandardPaths>

namespace orv {

namespace {

class QtDialogs final : public DialogService {
public:
    std::optional<int> print(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        // On a cancel the copy count is not read, so the caller can tell "cancelled" from "one
        // copy".
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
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
        // The list is tested as well as the result, because constFirst() below needs at least one
        // entry.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QFont> font(QWidget* parent, const QFont& initial) override {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
        if (!ok)
            return std::nullopt;
        return chosen;
    }

    std::optional<QColor> color(QWidget* parent, const QColor& initial) override {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        // Qt reports a cancelled colour dialog as an invalid colour, not through a flag as the
        // font dialog does.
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
};

// Not owned: whoever installs a service keeps it alive until another one, or null, is installed.
DialogService* installed = nullptr;

} // namespace

DialogService& DialogService::current() {
    static QtDialogs dialogs;
    return installed ? *installed : dialogs;
}

void DialogService::install(DialogService* service) {
    installed = service;
}

// Bits above the low 24 are ignored. 0xFF8000 gives red 0, green 128 and blue 255.
QColor colorFromValue(qint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 valueFromColor(const QColor& color) {
    // Converting first covers a colour held in another model such as HSV. Alpha has no place in
    // the value and is dropped.
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the complete
// type to destroy it.
CommonDialog::CommonDialog() = default;
CommonDialog::~CommonDialog() = default;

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
    // The count kept is at least 1, whatever the service answers.
    copies = std::max(1, *chosen);
    return true;
}

QString CommonDialog::saveDirectory() const {
    QString folder = initDir;
    if (!fileName.isEmpty())
        folder = QFileInfo(fileName).absolutePath();
    else if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder that is not there (no documents folder yet, or one since removed) would open the
    // dialog in its parent with the folder's name typed in as the file name.
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        // Climbs one level a turn: with only /home/reader present, /home/reader/a/b becomes
        // /home/reader/a, then /home/reader. A root is its own parent, so a missing root ends the
        // loop with an empty folder and the home folder is used.
        const QString parent = QFileInfo(folder).absolutePath();
        folder = parent == folder ? QString() : parent;
    }
    return folder.isEmpty() ? QDir::homePath() : folder;
}

bool CommonDialog::showSave(QWidget* parent) {
    DialogService::SaveRequest request;
    request.title = dialogTitle;
    request.nameFilters = nameFiltersFromFilter(filter);
    request.directory = saveDirectory();
    // Only the bare name goes in the name box; its folder already travels in request.directory.
    request.fileName = fileName.isEmpty() ? QString() : QFileInfo(fileName).fileName();
    const ModalScope scope(parent);
    const std::optional<QString> chosen = DialogService::current().save(parent, request);
    if (!chosen || chosen->isEmpty())
        return false;
    // Stored absolute and cleaned, so the next saveDirectory() finds the folder even if the
    // working directory has changed since.
    fileName = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    return true;
}

bool CommonDialog::showFont(QWidget* parent) {
    const QFont initial = programFont(fontName, fontSize, fontBold, fontItalic);
    const ModalScope scope(parent);
    const std::optional<QFont> chosen = DialogService::current().font(parent, initial);
    if (!chosen)
        return false;
    fontName = chosen->family();
    // Keeps fractions: a choice of 10.5 stays 10.5 here, and wholeFontSize() makes it 10.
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

// Runs in a fixed order: the service clears the printer, the painter opens the job, draw paints,
// and the painter closes it. A failure before draw means draw is not called. The reason is written
// only when error is not null.
bool CommonDialog::printPage(const std::function<void(QPainter&)>& draw, QString* error) {
    QPrinter& p = printer();
    QString reason;
    if (!DialogService::current().prepareJob(p, reason)) {
        if (error)
            *error = reason;
        return false;
    }
    QPainter painter;
    if (!painter.begin(&p)) {
        if (error)
            *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    draw(painter);
    // Ended by hand, not left to the destructor, because closing the job can itself fail and the
    // printer state below should be read after it.
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("The page could not be finished on the printer.");
        return false;
    }
    if (p.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("The printer reported an error.");
        return false;
    }
    return true;
}

} // namespace orv
