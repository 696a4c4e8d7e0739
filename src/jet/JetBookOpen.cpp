#include "jet/JetBookOpen.h"

#include "jet/ConvertedBook.h"
#include "jet/JetFile.h"
#include "ui/Messages.h"

#include <QProgressDialog>

namespace orv {

namespace {

// Shown only when the conversion takes a moment: a small book converts before it would appear.
class ConversionProgress {
public:
    explicit ConversionProgress(const QString& path) {
        m_dialog.setObjectName(QStringLiteral("frmConvert"));
        m_dialog.setWindowTitle(QStringLiteral("Orvanel"));
        m_dialog.setLabelText(QStringLiteral("Reading the book %1 ...").arg(path));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        // The splash keeps itself in front while the program starts; this must show above it.
        m_dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setRange(0, 1000);
        m_dialog.setValue(0);
    }

    // The reading fills the first half of the bar, the writing the second.
    bool update(qint64 done, qint64 total, int half) {
        const qint64 part = total > 0 ? std::min<qint64>(500, done * 500 / total) : 0;
        m_dialog.setValue(int(half * 500 + part));
        return !m_dialog.wasCanceled();
    }
    void writing() {
        m_dialog.setLabelText(QStringLiteral("Making the book for this program ..."));
    }
    // The reading is over: the bar goes before any message about it, which it would cover, and
    // does not show itself later either (its own timer shows it once the minimum duration has
    // passed, inside the message's event loop).
    void finished() {
        m_dialog.reset();
        m_dialog.hide();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

QString bookFileFor(const QString& path, QString& error) {
    error.clear();
    if (!isJetFile(path))
        return path;

    ConversionProgress dialog(path);
    bool writing = false;
    OpeningProgress progress;
    progress.reading = [&](qint64 done, qint64 total) { return dialog.update(done, total, 0); };
    progress.writing = [&](qint64 done, qint64 total) {
        if (!writing) {
            writing = true;
            dialog.writing();
        }
        return dialog.update(done, total, 1);
    };
    JetBookOpening opening;
    QString why;
    const ReadOutcome outcome = prepareJetBook(path, JetReadOptions{}, progress, opening, why);
    dialog.finished();
    if (outcome == ReadOutcome::Cancelled)
        return QString();
    if (outcome == ReadOutcome::Failed) {
        error = why;
        return QString();
    }
    if (!opening.warning.isEmpty()) {
        Messages::current().show(
            Messages::Icon::Exclamation,
            QStringLiteral("The book %1 was changed since it was last read, and it cannot be read "
                           "again:\r\n\r\n%2\r\n\r\nThe book as it was read before is opened, "
                           "with your notes.")
                .arg(path, opening.warning));
    } else if (opening.firstConversion) {
        inform(QStringLiteral("The book %1 is kept in a database format that this program reads "
                              "but does not write. It has been copied for this program to:"
                              "\r\n\r\n%2\r\n\r\nYour notes are kept in that copy from now on; "
                              "the book %1 itself is left as it is.")
                   .arg(path, opening.bookPath));
    }
    return opening.bookPath;
}

} // namespace orv
