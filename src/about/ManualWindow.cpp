/*
 * Builds the manual's text and shows it in a window of its own. manualText() reads the Markdown
 * kept in the program's resources and puts this run's paths in place of its markers; the
 * constructor hands the result to a read-only browser above a Close button. The text is made once
 * per window, so paths that change later show only in a manual opened anew.
 */
#include "about/ManualWindow.h"

#include "ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace orv {

namespace {

// A folder as the manual writes it: ready for a file name to follow.
QString folder(const QString& path) {
    // An unknown folder stays empty: a separator added to it would name the root of the file
    // system.
    if (path.isEmpty())
        return path;
    const QString native = QDir::toNativeSeparators(path);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

} // namespace

QString manualText(const Places& places) {
    QFile source(QStringLiteral(":/manual.md"));
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("The manual is missing from this build.");
    QString text = QString::fromUtf8(source.readAll());
    // The settings marker stands for a whole file, so its path gets no closing separator, unlike
    // the two folders below.
    text.replace(QStringLiteral("{{settings file}}"),
                 QDir::toNativeSeparators(places.settingsFile));
    text.replace(QStringLiteral("{{backup folder}}"), folder(places.backupFolder));
    text.replace(QStringLiteral("{{book folder}}"), folder(places.bookFolder));
    return text;
}

ManualWindow::ManualWindow(const Places& places, QWidget* parent)
    : Form(QStringLiteral("frmManual"), parent, Qt::Window) {
    // Closing deletes the window, so it must be created with new, and a pointer kept to it must
    // notice its end, as HelpPart's QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Orvanel Manual"));
    resize(twipsToPixelsX(9000), twipsToPixelsY(7500));

    txtManual = new QTextBrowser(client());
    txtManual->setObjectName(QStringLiteral("txtManual"));
    txtManual->setAccessibleName(QStringLiteral("Manual"));
    // A clicked link must not make the browser load another document over the manual.
    txtManual->setOpenLinks(false);
    txtManual->setMarkdown(manualText(places));

    cmdClose = new QPushButton(QStringLiteral("&Close"), client());
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(cmdClose);

    // The text takes whatever room the reader gives the window.
    auto* layout = new QVBoxLayout(client());
    layout->addWidget(txtManual, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    setFirstFocus(txtManual);
    centerForm();
}

} // namespace orv
