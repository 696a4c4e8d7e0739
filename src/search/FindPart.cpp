// Finding text in the book: Next, Previous, First and Last, as any part or as a whole word.
#include "search/FindPart.h"

#include "book/Blanks.h"
#include "book/JumpWatch.h"
#include "book/PageComposer.h"
#include "book/Reading.h"
#include "book/RecordCursor.h"
#include "search/HitList.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/Messages.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QRadioButton>

namespace orv {

FindPart::FindPart(Reading& reading, QWidget* client)
    : QObject(&reading.window()), m_reading(reading) {
    m_frame =
        new Frame(QStringLiteral("famTextToLookFor"), QStringLiteral("Text to look for"), client);
    placeTwips(m_frame, 0, 2205, 3510, 1095);
    m_text = new LineBox(QStringLiteral("txtFind"), m_frame);
    placeTwips(m_text, 120, 240, 2175, 285);
    const char* optCaptions[] = {"Whole Word", "Any Part"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(optCaptions[i]), m_frame);
        option->setObjectName(arrayName("optFind", i));
        placeTwips(option, 2280, i == 0 ? 160 : 360, 1200, 195);
        m_options[static_cast<size_t>(i)] = option;
    }
    m_options[1]->setChecked(true);
    const char* findCaptions[] = {"&Next", "&Previous", "&First", "&Last"};
    const int findLefts[] = {960, 120, 1800, 2640};
    for (int i = 0; i < 4; ++i) {
        QPushButton* button =
            namedButton(arrayName("cmdFind", i), QString::fromLatin1(findCaptions[i]), m_frame);
        placeTwips(button, findLefts[i], 600, 800, 375);
        connect(button, &QPushButton::clicked, this, [this, i] { find(i); });
    }
    connect(m_text, &LineBox::keyDown, this, &FindPart::keyDown);
    connect(m_text, &LineBox::textChanged, this, &FindPart::textChanged);
    connect(m_text, &LineBox::textChanged, this, &FindPart::tellNeedle);
    connect(m_options[0], &QRadioButton::toggled, this, &FindPart::tellNeedle);
}

void FindPart::tellNeedle() {
    const QString needle = findNeedle(m_text->text(), m_options[0]->isChecked());
    if (needle == m_needle)
        return;
    m_needle = needle;
    emit needleChanged(needle);
}

QString FindPart::text() const {
    return m_text->text();
}

void FindPart::setText(const QString& text) {
    m_text->setText(text);
}

void FindPart::keyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        find(0);
    // Every key collapses the page selection to its start: after Enter the caret marks the hit.
    m_reading.pageText().setSelLength(0);
}

void FindPart::find(int index) {
    QString text = trimBlanks(m_text->text());
    m_text->setText(text);
    if (m_options[0]->isChecked()) {
        text = QLatin1Char(' ') + text + QLatin1Char(' ');
        m_text->setText(text);
    }
    if (trimBlanks(text).isEmpty()) {
        inform(QStringLiteral("Please enter some text to first look for."));
        return;
    }

    RecordCursor& cursor = m_reading.cursor();
    TextBox& page = m_reading.pageText();
    const CursorBookmark saved = cursor.bookmark();
    const JumpWatch watch(cursor, [this](qint64 from) { emit jumped(from); });
    page.setFocus();

    // The text is matched literally anywhere in a section's body, case ignored: quotes, '*',
    // '?', '#' and '[' typed by the reader are searched for as they stand.
    const Criteria criteria = Criteria::contains(FieldId::Body, text);
    bool ok = true;
    switch (index) {
    case 0:
        if (findInPage(text))
            return;
        ok = cursor.findNext(criteria);
        break;
    case 1:
        ok = cursor.findPrevious(criteria);
        break;
    case 2:
        ok = cursor.findFirst(criteria);
        break;
    case 3:
        ok = cursor.findLast(criteria);
        break;
    default:
        return;
    }
    if (!ok) {
        // A refused move has already told the reader that the note was not saved.
        if (!cursor.lastMoveRefused())
            Messages::current().show(Messages::Icon::None, cursor.lastError());
        return;
    }
    if (cursor.noMatch()) {
        cursor.setBookmark(saved);
        inform(QStringLiteral("There were no more paragraphs found containing your search text."));
        return;
    }
    const int at = indexOfIgnoringCase(page.text(), text);
    if (at > 0) {
        page.setFocus();
        page.select(at, static_cast<int>(text.size()));
    }
}

bool FindPart::findInPage(const QString& text) {
    TextBox& page = m_reading.pageText();
    const int selStart = page.selStart();
    if (selStart == 0)
        return false;
    // One-based start at the selection start plus the text's length: the search takes in the
    // last character of the previous hit, so neighbouring whole words share their blank.
    const int from = selStart + static_cast<int>(text.size()) - 1;
    const int at = indexOfIgnoringCase(page.text(), text, from);
    if (at < 0)
        return false;
    page.select(at, static_cast<int>(text.size()));
    page.setFocus();
    return true;
}

} // namespace orv
