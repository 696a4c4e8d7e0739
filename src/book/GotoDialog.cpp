#include "book/GotoDialog.h"

#include "base/FlagGuard.h"
#include "book/JumpWatch.h"
#include "book/PageFlags.h"
#include "book/PageSeek.h"
#include "book/RecordCursor.h"
#include "ui/Fonts.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace orv {

GotoDialog::GotoDialog(RecordCursor& cursor, PageFlags& flags, QWidget* parent)
    : Form(QStringLiteral("frmGoto"), parent, Qt::Dialog), m_cursor(cursor), m_flags(flags) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Go to page..."));
    makeFixedDialog(2580, 1230);

    cmbPage = new QComboBox(client());
    cmbPage->setObjectName(QStringLiteral("cmbPage"));
    // No label names the box: the window's caption says what it asks for.
    cmbPage->setAccessibleName(QStringLiteral("Go to page"));
    cmbPage->setEditable(true);
    // What the reader types is a request, not a new entry of the list.
    cmbPage->setInsertPolicy(QComboBox::NoInsert);
    cmbPage->setCompleter(nullptr);
    placeTwips(cmbPage, 120, 180, 2340, 315);

    const char* captions[] = {"&Go!", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdGoto[i] = new QPushButton(QString::fromLatin1(captions[i]), client());
        cmdGoto[i]->setObjectName(arrayName("cmdGoto", i));
        placeTwips(cmdGoto[i], i == 0 ? 120 : 1365, 660, 1095, 375);
        connect(cmdGoto[i], &QPushButton::clicked, this, [this, i] { cmdGotoClick(i); });
    }
    setDefaultButton(cmdGoto[0]);
    setCancelButton(cmdGoto[1]);
    load();
}

void GotoDialog::load() {
    centerForm();
    for (int page = FirstPage; page <= LastPage; ++page)
        cmbPage->addItem(QString::number(page));
    cmbPage->setCurrentIndex(0);
    // The number offered is selected, so that the reader's typing replaces it.
    cmbPage->lineEdit()->selectAll();
    setFirstFocus(cmbPage);
}

void GotoDialog::deactivated() {
    // Another window that keeps the front itself is left there, or the two would take it from
    // each other without end.
    if (Form::frontTakenByAnother(this))
        return;
    Messages::current().beep();
    bringToFront();
}

void GotoDialog::cmdGotoClick(int index) {
    if (index == 0) {
        go();
        return;
    }
    m_flags.seekingPage = false;
    close();
}

void GotoDialog::go() {
    const QString text = cmbPage->currentText();
    const int page = requestedPage(text);
    if (page < FirstPage || page > LastPage) {
        inform(QStringLiteral("Please enter or choose a number between ") +
               QString::number(FirstPage) + QStringLiteral(" and ") + QString::number(LastPage));
        cmbPage->setFocus();
        return;
    }
    {
        const JumpWatch watch(m_cursor, [this](qint64 from) { emit jumped(from); });
        FlagGuard seeking(m_flags.seekingPage);
        PageSeek seek = PageSeek::Missed;
        {
            Hourglass hourglass;
            seek = seekPage(m_cursor, QStringLiteral("page =") + text.trimmed());
        }
        if (seek == PageSeek::Missed)
            seekFollowingPages(m_cursor, page,
                               [](int n) { return QStringLiteral("page =") + QString::number(n); });
    }
    close();
}

} // namespace orv
