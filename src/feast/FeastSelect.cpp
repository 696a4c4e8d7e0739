/*
 * Lists the writings a search found, lets the reader mark several and turns the marked rows into
 * the module's feast output. The constructor builds the controls and then fills the list, taking
 * captions and section IDs from one result so that both share their row numbers. Confirming builds
 * the output, tells the wizard through confirmed() and closes the window, which then deletes
 * itself.
 */
#include "feast/FeastSelect.h"

#include "base/Module.h"
#include "book/RecordCursor.h"
#include "ui/Frame.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/OneLineRows.h"
#include "ui/Twips.h"

#include <QListWidget>
#include <QPushButton>

namespace orv {

FeastSelect::FeastSelect(const RecordCursor& feast, std::function<FeastHeading()> heading,
                         QWidget* parent)
    : Form(QStringLiteral("frmFeastSelect"), parent, Qt::Dialog), m_feast(feast),
      m_heading(std::move(heading)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Select those Writtings for your Feast"));
    makeFixedDialog(7800, 5010);

    famFeast = new Frame(QStringLiteral("famFeast"),
                         QStringLiteral("Click on those Writings you would like."), client());
    placeTwips(famFeast, 0, 105, 7770, 4335);
    lstFeast = new QListWidget(famFeast);
    lstFeast->setObjectName(QStringLiteral("lstFeast"));
    // Each click on a row turns its selection on or off.
    lstFeast->setSelectionMode(QAbstractItemView::MultiSelection);
    lstFeast->setUniformItemSizes(true);
    lstFeast->setItemDelegate(new OneLineRows(lstFeast));
    placeTwips(lstFeast, 120, 240, 7560, 3960);

    const char* captions[] = {"&Cancel", "&Ok"};
    const int lefts[] = {6510, 5250};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), client());
        button->setObjectName(arrayName("cmdFeastSelect", i));
        placeTwips(button, lefts[i], 4515, 1170, 435);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdFeastSelectClick(i); });
        cmdFeastSelect[static_cast<size_t>(i)] = button;
    }
    setDefaultButton(cmdFeastSelect[1]);
    setCancelButton(cmdFeastSelect[0]);

    centerForm();
    fillWritingsList();
}

// Rows and IDs must be replaced together: feastOutput() is given row numbers along with
// m_writingIds.
void FeastSelect::fillWritingsList() {
    Hourglass hourglass;
    WritingsList list = writingsList(m_feast);
    lstFeast->clear();
    lstFeast->addItems(list.rows);
    m_writingIds = std::move(list.ids);
    if (list.full)
        setWindowTitle(writingsLimitCaption());
}

void FeastSelect::cmdFeastSelectClick(int index) {
    Module& m = mod();
    // Either button first resets the output to a single empty entry, so cancelling, or confirming
    // with no row marked, leaves no writings from an earlier selection.
    m.feastOutput = QStringList{QString()};
    if (index == 0) {
        close();
        return;
    }
    QList<int> chosen;
    // Rows are collected from top to bottom, so the order of the clicks does not matter.
    for (int row = 0; row < lstFeast->count(); ++row)
        if (lstFeast->item(row)->isSelected())
            chosen.append(row);
    if (chosen.isEmpty()) {
        inform(noWritingChosenMessage());
        return;
    }
    // The heading is asked for only now, so changes made in the wizard while this window was open
    // are included.
    m.feastOutput = feastOutput(m_heading(), m_feast, m_writingIds, chosen);
    // The output must be complete before this signal, because it takes the wizard to the step that
    // prints and saves it.
    emit confirmed();
    close();
}

} // namespace orv
