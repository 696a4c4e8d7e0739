#include "about/AboutBox.h"

#include "base/Title.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace orv {

AboutBox::AboutBox(QWidget* parent) : Form(QStringLiteral("frmAbout"), parent, Qt::Dialog) {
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
