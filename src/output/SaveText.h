#pragma once

#include <QString>

class QWidget;

namespace orv {

class CommonDialog;

struct SaveResult {
    enum Outcome {
        Saved,
        Cancelled, // the save dialog was cancelled: nothing written, nothing to say
        Declined,  // No to "File Exists. Overwrite it?": the file is left untouched
        Failed,    // the file could not be written; an existing one is left as it was
    };
    Outcome outcome = Cancelled;
    QString path;   // the file chosen, as the dialog returned it
    QString reason; // for Failed: what went wrong, for the reader
};

// Saves a text to a text file the reader chooses in the save dialog of cdlPrint under the given
// title. An existing file is written over only after Yes to "File Exists. Overwrite it?". The
// text is written whole in the system's encoding. The caller tells the reader about a failure.
SaveResult saveTextAs(CommonDialog& cdlPrint, QWidget* parent, const QString& title,
                      const QString& text);

} // namespace orv
