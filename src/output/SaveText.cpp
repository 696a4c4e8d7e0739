/*
 * Asks for a file, checks before overwriting, writes the text and hands the outcome back to the
 * caller.
 */
#include "output/SaveText.h"

#include "book/FileKind.h"
#include "output/CommonDialog.h"
#include "output/TextFile.h"
#include "ui/Messages.h"

namespace orv {

SaveResult saveTextAs(CommonDialog& cdlPrint, QWidget* parent, const QString& title,
                      const QString& text) {
    // Starts as Cancelled, which is what a closed dialog returns. The path is filled in after
    // that, so Declined and Failed carry it too.
    SaveResult result;
    cdlPrint.filter = QStringLiteral("Text File (*.txt)|*.txt");
    cdlPrint.dialogTitle = title;
    if (!cdlPrint.showSave(parent))
        return result;
    result.path = cdlPrint.fileName;
    if (fileExists(result.path) &&
        !Messages::current().ask(QStringLiteral("File Exists. Overwrite it?"))) {
        result.outcome = SaveResult::Declined;
        return result;
    }
    result.outcome =
        writeTextFile(result.path, text, result.reason) ? SaveResult::Saved : SaveResult::Failed;
    return result;
}

} // namespace orv
