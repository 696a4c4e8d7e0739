#pragma once

#include "output/DialogValues.h"

#include <functional>
#include <memory>
#include <optional>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;
class QWidget;

namespace orv {

// The platform's print, save, open, font and colour dialogs and the printer. Production shows Qt's
// own dialogs; tests install a fake that answers from a script. Every dialog returns nothing
// when the reader cancels it.
class DialogService {
public:
    struct SaveRequest {
        QString title;
        QStringList nameFilters; // as Qt shows them: "Text File (*.txt)"
        QString directory;       // where the dialog opens
        QString fileName;        // offered in the name box; may be empty
    };

    struct OpenRequest {
        QString title;
        QStringList nameFilters;
        QString directory;
    };

    virtual ~DialogService() = default;

    // The print dialog over the printer; the number of copies chosen.
    virtual std::optional<int> print(QWidget* parent, QPrinter& printer) = 0;
    // The save dialog; the full path chosen, used as typed (no extension added).
    virtual std::optional<QString> save(QWidget* parent, const SaveRequest& request) = 0;
    // The open dialog; the full path of an existing file chosen.
    virtual std::optional<QString> open(QWidget* parent, const OpenRequest& request) = 0;
    virtual std::optional<QFont> font(QWidget* parent, const QFont& initial) = 0;
    virtual std::optional<QColor> color(QWidget* parent, const QColor& initial) = 0;
    // Called before every print job opens on the printer. False (with the reason) when the job
    // cannot be started.
    virtual bool prepareJob(QPrinter& printer, QString& error) = 0;
    // Starts the next page of a job in progress; false when the printer could not.
    virtual bool newPage(QPrinter& printer) = 0;

    // The service in use; Qt's dialogs unless a test installed its own.
    static DialogService& current();
    static void install(DialogService* service); // null restores Qt's dialogs
};

// Colours are kept as 24-bit values with red in the low byte, blue in the high one.
QColor colorFromValue(qint32 value);
qint32 valueFromColor(const QColor& color);

// A common dialog control (cdlPrint on the main window, cdlFont on the options dialog): the
// properties a caller sets before a dialog and reads after it. A cancel is a false result, which
// the caller takes as the end of its command.
class CommonDialog {
public:
    CommonDialog();
    ~CommonDialog();
    CommonDialog(const CommonDialog&) = delete;
    CommonDialog& operator=(const CommonDialog&) = delete;

    // The full path chosen last; never cleared, so the next save offers it again.
    QString fileName;
    // "description|pattern|description|pattern...".
    QString filter;
    // Where a save dialog opens while no file was chosen yet; empty for the documents folder.
    QString initDir;
    QString dialogTitle;
    // Copies chosen in the print dialog.
    int copies = 1;
    // Font fields. The dialog returns a size in fractions of a point; wholeFontSize() rounds it.
    QString fontName;
    double fontSize = 0;
    bool fontBold = false;
    bool fontItalic = false;
    // 24-bit, red in the low byte.
    qint32 color = 0;

    int wholeFontSize() const { return roundHalfToEven(fontSize); }

    // The dialogs; true when the reader chose, false on cancel.
    bool showPrinter(QWidget* parent);
    bool showSave(QWidget* parent);
    // The open dialog, in the folder the save dialog would open in; fileName takes the choice.
    bool showOpen(QWidget* parent);
    // On cancel the font fields and the colour keep the values passed in.
    bool showFont(QWidget* parent);
    bool showColor(QWidget* parent);

    // The printer the print dialog chose from; made on first use.
    QPrinter& printer();
    // Opens one print job on the printer, lets draw paint its single page and ends the job, so
    // each call is a finished page. False, with the reason, on a printer fault.
    bool printPage(const std::function<void(QPainter&)>& draw, QString* error = nullptr);
    // Starts the next page of the job that printPage runs, for a draw that needs more than one.
    // False when the printer could not; the job then fails, and the draw should stop.
    bool newPage();

    // Where the next save dialog opens: the folder of the last chosen file, else initDir, else
    // the reader's documents folder; the nearest folder above it that exists.
    QString saveDirectory() const;

private:
    std::unique_ptr<QPrinter> m_printer;
    bool m_pageRefused = false;
};

} // namespace orv
