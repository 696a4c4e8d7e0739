// The page view: every move of the main cursor ends in the reposition handler, which shows the
// page that begins at the current record.
#include "app/PageView.h"

#include "base/FlagGuard.h"
#include "base/Module.h"
#include "base/Title.h"
#include "book/PageComposer.h"
#include "book/Reading.h"
#include "book/RecordCursor.h"
#include "output/CommonDialog.h"
#include "search/HitList.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

namespace orv {

PageView::PageView(Reading& reading, QWidget* client)
    : QObject(&reading.window()), m_reading(reading) {
    m_area = new Frame(QStringLiteral("famHidden"), QString(), client);
    placeTwips(m_area, 210, 315, 3165, 1680);
    m_text = new TextBox(QStringLiteral("txtMain"), m_area);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(programFont(QStringLiteral("MS Sans Serif"), 9.75));
    m_text->showValue(QStringLiteral("Text1"));
    // The reading area's frame has no caption to name the two boxes by.
    m_text->setAccessibleName(QStringLiteral("Page text"));
    placeTwips(m_text, 210, 240, 2850, 645);
}

void PageView::reposition() {
    RecordCursor& cursor = m_reading.cursor();
    if (cursor.noMatch()) {
        // The seeker reads the miss from the cursor and tries the next page.
        if (m_flags.seekingPage)
            return;
        inform(QStringLiteral("No more text found with your attributes."));
    }
    if (cursor.eof() && cursor.bof()) {
        if (cursor.isWholeTable()) {
            // The book itself holds no section: there is nothing to put back.
            m_text->showValue(QString());
            m_reading.window().setWindowTitle(bookTitle());
            return;
        }
        inform(QStringLiteral(
            "There were no paragraphs with the text you chose. Try other text, or less text."));
        cursor.setWholeTable();
        cursor.refresh();
        return;
    }
    if (!m_flags.rendering)
        showPage();
}

void PageView::showPage() {
    if (m_flags.rendering)
        return;
    RecordCursor& cursor = m_reading.cursor();
    if (!cursor.current())
        return;
    {
        Hourglass hourglass;
        FlagGuard rendering(m_flags.rendering);
        const ComposedPage page = composePage(cursor, mod().display.paragraphsPerPage);
        m_text->showValue(page.text);
        markPlaces();
        updateCaption(page.firstPage, page.lastPage);
    }
    const QString& find = m_marked;
    if (find.size() > 1) {
        const int at = indexOfIgnoringCase(m_text->text(), find);
        // A match at the very first character is left unselected.
        if (at > 0) {
            m_text->setFocus();
            m_text->select(at, static_cast<int>(find.size()));
        }
    }
}

void PageView::setMarks(const QString& needle) {
    if (needle == m_marks)
        return;
    m_marks = needle;
    markPlaces();
}

void PageView::markPlaces() {
    const DisplaySettings& d = mod().display;
    m_text->setMarks(placesInText(m_text->text(), m_marks),
                     colorFromValue(markColorValue(d.foreColor, d.backColor)));
}

void PageView::updateCaption(int firstPage, const QString& lastPage) {
    const Record* current = m_reading.cursor().current();
    if (!current)
        return;
    m_reading.window().setWindowTitle(
        pageCaption(*current, firstPage, lastPage, m_reading.queryInForce()));
}

void PageView::applyFontAndColors(TextBox& note) {
    const DisplaySettings& d = mod().display;
    for (TextBox* box : {m_text, &note}) {
        QFont f = box->font();
        f.setBold(d.fontBold != 0);
        f.setPointSize(d.fontSize);
        // A face missing here is shown in the nearest one; the stored name stays as it is.
        f.setFamily(installedFace(d.fontName));
        f.setItalic(d.fontItalic != 0);
        box->setFont(f);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, colorFromValue(d.foreColor));
        p.setColor(QPalette::Base, colorFromValue(d.backColor));
        box->setPalette(p);
    }
    markPlaces();
}

} // namespace orv
