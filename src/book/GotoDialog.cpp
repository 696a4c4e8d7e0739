#include "book/GotoDialog.h"

#include "app/MainWindow.h"
#include "app/Module.h"
#include "book/DataControl.h"
#include "ui/Fonts.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QPushButton>

namespace orv {

namespace {

constexpr int FirstPage = 1;
constexpr int LastPage = 116;
constexpr int FollowingPages = 10;

// The page the reader asked for. Only a plain whole number counts (blanks around it allowed):
// "12abc" or "7.5" would make a criterion the cursor cannot read, so they read as 0 and meet the
// range message like a word does.
int requestedPage(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return 0;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const int page = digits.toInt(&ok);
    return ok ? page : 0;
}

} // namespace

PageSeek seekPage(RecordCursor& cursor, const QString& criteria) {
    Module& m = mod();
    // The reposition handler sets PageFound again on a hit; a find that fails outright leaves it
    // clear, so the seeker goes on with the next page.
    m.pageFound = false;
    if (!cursor.findFirst(criteria) && cursor.lastMoveRefused())
        return PageSeek::Refused;
    return m.pageFound ? PageSeek::Found : PageSeek::Missed;
}

void seekFollowingPages(RecordCursor& cursor, int page,
                        const std::function<QString(int)>& criteriaFor) {
    for (int k = 1; k <= FollowingPages; ++k)
        if (seekPage(cursor, criteriaFor(page + k)) != PageSeek::Missed)
            return;
}

GotoDialog::GotoDialog(MainWindow& main)
    : Form(QStringLiteral("frmGoto"), &main, Qt::Dialog), m_main(main) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Go to page..."));
    makeFixedDialog(2580, 1230);

    cmbPage = new QComboBox(client());
    cmbPage->setObjectName(QStringLiteral("cmbPage"));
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
}

void GotoDialog::deactivated() {
    // Another window that keeps the front itself is left there, or the two would take it from
    // each other without end.
    if (Form::frontTakenByAnother(this))
        return;
    Messages::current().beep();
    show();
    raise();
    activateWindow();
}

void GotoDialog::cmdGotoClick(int index) {
    if (index == 0) {
        go();
        return;
    }
    mod().seekingPage = false;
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
    RecordCursor& cursor = m_main.datMain->cursor();
    {
        FlagGuard seeking(mod().seekingPage);
        PageSeek seek = PageSeek::Missed;
        {
            Hourglass hourglass;
            seek = seekPage(cursor, QStringLiteral("page =") + text.trimmed());
        }
        if (seek == PageSeek::Missed)
            seekFollowingPages(cursor, page,
                               [](int n) { return QStringLiteral("page =") + QString::number(n); });
    }
    close();
}

} // namespace orv
