#include "about/AboutBox.h"

#include "base/Title.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

namespace orv {

namespace {

QString aboutDetails(const Places& places) {
    return QStringLiteral("Version ") + QStringLiteral(ORVANEL_VERSION) +
           QStringLiteral("\nLicence: proprietary. All rights reserved by Vellowmarch Press; the "
                          "program and the book it reads may be installed and used as the press "
                          "grants.\n\nSettings: ") +
           QDir::toNativeSeparators(places.settingsFile) + QStringLiteral("\nNote backups: ") +
           QDir::toNativeSeparators(places.backupFolder);
}

} // namespace

AboutBox::AboutBox(const Places& places, QWidget* parent)
    : Form(QStringLiteral("frmAbout"), parent, Qt::Dialog) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About..."));
    // Room for the title and Close at their places, with the same margin right and below.
    makeFixedDialog(4935, 3855);

    lblTitle = new QLabel(client());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setWordWrap(true);
    lblTitle->setFont(shownFont(QStringLiteral("Times New Roman"), 15.75));
    QPalette palette = lblTitle->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0xFF)); // &H00FF0000&
    lblTitle->setPalette(palette);
    placeTwips(lblTitle, 420, 0, 4080, 840);

    // Paths are long and have no blanks: the box wraps them anywhere, and they can be selected
    // and copied.
    txtDetails = new QTextBrowser(client());
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    txtDetails->setAccessibleName(QStringLiteral("Version, licence and places"));
    txtDetails->setFrameShape(QFrame::NoFrame);
    txtDetails->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtDetails->viewport()->setAutoFillBackground(false);
    txtDetails->setPlainText(aboutDetails(places));
    placeTwips(txtDetails, 210, 960, 4515, 2280);

    cmdClose = new QPushButton(QStringLiteral("&Close"), client());
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    placeTwips(cmdClose, 3675, 3360, 1095, 375);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The one button has the focus, and a focused button takes Enter as well as Esc.
    setDefaultButton(cmdClose);
    setCancelButton(cmdClose);

    centerForm();
    lblTitle->setText(bookTitle() + QStringLiteral(": ") + QStringLiteral("Study Tool"));
}

void AboutBox::deactivated() {
    close();
}

} // namespace orv
