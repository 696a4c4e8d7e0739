// Moving through the book: the page scroll bar, the section list and the go-to-page dialog
// (Tools, Goto Page).
#include "book/NavigationPart.h"

#include "base/FixedTables.h"
#include "base/FlagGuard.h"
#include "book/DataControl.h"
#include "book/GotoDialog.h"
#include "book/JumpWatch.h"
#include "book/PageFlags.h"
#include "book/PageSeek.h"
#include "book/Reading.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/MenuEntry.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <cmath>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <utility>

namespace orv {

namespace {

// A number the way the page tag and the scroll bar's finds write it: one leading blank for a
// number that is not negative.
QString withLeadingBlank(int number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString scrollCriteria(int page) {
    return QStringLiteral("page =") + withLeadingBlank(page);
}

} // namespace

NavigationPart::NavigationPart(Reading& reading, QWidget* client)
    : QObject(&reading.window()), m_reading(reading) {
    m_moveFrame =
        new Frame(QStringLiteral("famMove"), QStringLiteral("Moving between pages"), client);
    placeTwips(m_moveFrame, 3570, 2205, 3045, 1095);
    m_data = new DataControl(QStringLiteral("datMain"), m_moveFrame);
    m_data->setCaption(QStringLiteral("Click to move around"));
    m_data->setRecordSource(wholeTable());
    placeTwips(m_data, 120, 250, 2790, 300);
    // Between its four arrows the caption has little room: a narrow margin lets it show whole.
    if (auto* caption = m_data->findChild<QLabel*>(QStringLiteral("datMain.caption")))
        caption->setIndent(2);
    m_scroll = new QScrollBar(Qt::Horizontal, m_moveFrame);
    m_scroll->setObjectName(QStringLiteral("hsbMain"));
    m_scroll->setRange(1, 165);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(5);
    m_scroll->setValue(1);
    m_scroll->setTracking(false); // Change comes at the end of a drag; Scroll while it moves
    placeTwips(m_scroll, 120, 735, 2790, 255);

    m_tag = namedButton(QStringLiteral("cmdLocate"), QStringLiteral("LOCATE"), client);
    m_tag->setFont(dialogFont());
    placeTwips(m_tag, 5460, 1680, 1380, 330);
    m_tag->setFocusPolicy(Qt::NoFocus);
    m_tag->hide();

    // Tracking is off: sliderMoved comes while the thumb is dragged, valueChanged on arrow and
    // track clicks and when the thumb is let go somewhere else.
    connect(m_scroll, &QScrollBar::sliderMoved, this, &NavigationPart::scrolled);
    connect(m_scroll, &QScrollBar::valueChanged, this, &NavigationPart::changed);
    connect(m_scroll, &QScrollBar::sliderReleased, this, [this] {
        // Let go where it started: no change follows, but the tag must not stay behind.
        if (m_scroll->sliderPosition() == m_scroll->value())
            m_tag->hide();
        else
            m_thumbLetGo = true;
    });
}

void NavigationPart::addSectionList(QWidget* client) {
    m_sectionFrame = new Frame(QStringLiteral("famGoTo"), QStringLiteral("To Section..."), client);
    placeTwips(m_sectionFrame, 7920, 2205, 1215, 1095);
    m_sections = new QComboBox(m_sectionFrame);
    m_sections->setObjectName(QStringLiteral("cmbGoto"));
    m_sections->setEditable(false);
    placeTwips(m_sections, 120, 255, 990, 315);
    // Only the reader's choice moves the book; the program's own selection of an entry does not.
    connect(m_sections, &QComboBox::activated, this, [this] { sectionChosen(); });
}

void NavigationPart::addToolsEntries(QMenu& tools) {
    QAction* entry = menuEntry(&m_reading.window(), &tools, "mnuTools", 4,
                               QStringLiteral("&Goto Page..."), QKeySequence(Qt::Key_F5));
    connect(entry, &QAction::triggered, this, &NavigationPart::openGotoDialog);
}

void NavigationPart::fillSectionList() {
    for (int i = 1; i <= SectionLabelCount; ++i)
        m_sections->addItem(sectionLabels()[static_cast<size_t>(i)]);
    FlagGuard syncing(m_reading.pageFlags().syncingSection);
    m_sections->setCurrentIndex(0);
}

void NavigationPart::setLastPage(int page) {
    m_scroll->setMaximum(page);
}

void NavigationPart::setPageRange(int first, int last) {
    m_scroll->setRange(first, last);
}

void NavigationPart::scrolled(int value) {
    if (m_tag->isHidden())
        m_tag->show();
    m_tag->raise();
    const QRect tag = geometryTwips(m_tag);
    const QRect frame = geometryTwips(m_moveFrame);
    const double share = 1.15 * value / m_scroll->maximum();
    const int left = static_cast<int>(std::lround(tag.width() * share)) + frame.x();
    const int top = frame.y() + geometryTwips(m_scroll).y() - tag.height() + 20;
    moveTwips(m_tag, left, top);
    m_tag->setText(QStringLiteral("Page ") + withLeadingBlank(value));
}

void NavigationPart::changed(int value) {
    m_tag->hide();
    // The thumb dragged to a page is a jump; a click on an arrow or the track is a step.
    const bool thumb = std::exchange(m_thumbLetGo, false);
    const JumpWatch watch(m_data->cursor(), [this, thumb](qint64 from) {
        if (thumb)
            emit jumped(from);
    });
    FlagGuard seeking(m_reading.pageFlags().seekingPage);
    if (!m_data->cursor().isWholeTable()) {
        inform(QStringLiteral("Please press the UnQuery button to return all the paragraphs back "
                              "before using this tool."));
        return;
    }
    RecordCursor& cursor = m_data->cursor();
    if (seekPage(cursor, scrollCriteria(value)) == PageSeek::Missed)
        seekFollowingPages(cursor, value, scrollCriteria);
}

void NavigationPart::sectionChosen() {
    if (m_reading.pageFlags().syncingSection)
        return;
    if (m_reading.queryInForce()) {
        Messages::current().show(
            Messages::Icon::Exclamation,
            QStringLiteral(
                "You can't use this tool in a query. Press the UnQuery button if need be."));
        return;
    }
    const JumpWatch watch(m_data->cursor(), [this](qint64 from) { emit jumped(from); });
    m_data->cursor().findFirst(QStringLiteral("ROMAN = '") + m_sections->currentText().trimmed() +
                               QLatin1Char('\''));
}

void NavigationPart::openGotoDialog() {
    // At most one: a dialog that is open comes to the front.
    if (!m_goto || !m_goto->isVisible()) {
        auto* dialog = new GotoDialog(m_data->cursor(), m_reading.pageFlags(), &m_reading.window());
        connect(dialog, &GotoDialog::jumped, this, &NavigationPart::jumped);
        m_goto = dialog;
    }
    m_goto->bringToFront();
}

} // namespace orv
