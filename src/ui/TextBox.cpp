#include "ui/TextBox.h"

#include <algorithm>
#include <QAction>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace orv {

bool menuOwnsShortcut(QWidget* box, QKeyEvent* event) {
    const QKeySequence pressed(event->keyCombination());
    const QWidget* window = box->window();
    const auto actions = window->findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&](const QAction* action) {
        const auto keys = action->shortcuts();
        return action->isEnabled() &&
               std::any_of(keys.begin(), keys.end(), [&](const QKeySequence& key) {
                   return !key.isEmpty() && key.matches(pressed) == QKeySequence::ExactMatch;
               });
    });
}

TextBox::TextBox(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // As in any text box of the program, Tab moves to the next control rather than typing a tab
    // into the text (a note, a name).
    setTabChangesFocus(true);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_settingText)
            return;
        m_stale = true;
        m_changed = true;
    });
}

namespace {

// A word longer than this is wrapped anywhere, as it would be anyway: looking for a word boundary
// in a long word takes time that grows with the square of its length (a pasted blob of a
// megabyte took most of a minute to lay out).
constexpr qsizetype LongestWrappedWord = 4096;

// A paragraph longer than this is shown in parts of about PartChars characters, each a block of
// its own, broken after a blank where there is one: Qt lays out a paragraph whole, and one of
// ten megabytes took seconds. The parts are marked, so that the text never holds their breaks.
constexpr qsizetype LongParagraph = 65536;
constexpr qsizetype PartChars = 16384;
constexpr int PartBlock = 0x50415254; // the user state of a block that continues a paragraph

bool hasLongWord(const QString& text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestWrappedWord)
            return true;
    }
    return false;
}

} // namespace

void TextBox::setDisplayText(const QString& text) {
    m_text = text;
    m_crlf.clear();
    m_softQt.clear();
    m_softClassic.clear();
    QString display;
    display.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype paragraphEnd = -1; // where the paragraph being copied ends
    bool longParagraph = false;
    qsizetype part = 0; // characters of the current part so far
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (i > paragraphEnd) {
            paragraphEnd = i;
            while (paragraphEnd < n && text.at(paragraphEnd) != QLatin1Char('\r') &&
                   text.at(paragraphEnd) != QLatin1Char('\n'))
                ++paragraphEnd;
            longParagraph = paragraphEnd - i > LongParagraph;
            part = 0;
        }
        if (longParagraph && i < paragraphEnd && part >= PartChars && !c.isLowSurrogate() &&
            (text.at(i - 1).isSpace() || part >= PartChars + 1024)) {
            m_softQt.push_back(static_cast<int>(display.size()));
            m_softClassic.push_back(static_cast<int>(i));
            display += QLatin1Char('\n');
            part = 0;
        }
        ++part;
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
            m_crlf.push_back(static_cast<int>(i));
            display += QLatin1Char('\n');
            ++i;
        } else if (c == QLatin1Char('\r')) {
            display += QLatin1Char('\n');
        } else {
            display += c;
        }
    }
    m_stale = false;
    const bool wasSetting = m_settingText;
    m_settingText = true;
    // Set on an empty box, so that neither the old text nor the new one is laid out twice.
    const QTextOption::WrapMode wrap = hasLongWord(display)
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != wrap) {
        document()->clear();
        setWordWrapMode(wrap);
    }
    setPlainText(display);
    for (const int at : m_softQt)
        document()->findBlock(at + 1).setUserState(PartBlock);
    // Undoing the removal of a break between parts would bring it back as a line break of the
    // text: a text shown in parts keeps no undo steps.
    setUndoRedoEnabled(m_softQt.empty());
    m_settingText = wasSetting;
}

void TextBox::setText(const QString& text) {
    setDisplayText(text);
    m_changed = true;
}

void TextBox::showValue(const QString& value) {
    // Showing the same text again would only lay it out again, which takes long for a long
    // note; the text as typed is compared (a typed note just stored is the same).
    if (value != text()) {
        setDisplayText(value);
    } else {
        // As after setting it anew: the caret at the start, the view at the top.
        const QTextCursor caret = textCursor();
        if (caret.position() != 0 || caret.hasSelection())
            setTextCursor(QTextCursor(document()));
        verticalScrollBar()->setValue(0);
    }
    m_changed = false;
    emit valueShown();
}

void TextBox::rebuildFromDocument() const {
    if (!m_stale)
        return;
    m_text.clear();
    m_crlf.clear();
    m_softQt.clear();
    m_softClassic.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) {
            if (block.userState() == PartBlock) {
                m_softQt.push_back(block.position() - 1);
                m_softClassic.push_back(static_cast<int>(m_text.size()));
            } else {
                m_crlf.push_back(static_cast<int>(m_text.size()));
                m_text += QStringLiteral("\r\n");
            }
        }
        m_text += block.text();
    }
    m_stale = false;
}

QString TextBox::text() const {
    rebuildFromDocument();
    return m_text;
}

int TextBox::toQt(int classic) const {
    rebuildFromDocument();
    // Pairs that lie wholly before the position each count one character less in Qt; a break
    // between parts at or before it one more (the position then lies after the break).
    const auto before = std::upper_bound(m_crlf.begin(), m_crlf.end(), classic - 2);
    const auto parts = std::upper_bound(m_softClassic.begin(), m_softClassic.end(), classic);
    return classic - static_cast<int>(before - m_crlf.begin()) +
           static_cast<int>(parts - m_softClassic.begin());
}

int TextBox::toClassic(int qt) const {
    rebuildFromDocument();
    // The breaks between parts before qt hold no character of the text.
    qt -=
        static_cast<int>(std::lower_bound(m_softQt.begin(), m_softQt.end(), qt) - m_softQt.begin());
    // Pair j stands at Qt position m_crlf[j] - j; count those before qt.
    int lo = 0;
    int hi = static_cast<int>(m_crlf.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m_crlf[static_cast<size_t>(mid)] - mid < qt)
            lo = mid + 1;
        else
            hi = mid;
    }
    return qt + lo;
}

int TextBox::selStart() const {
    const QTextCursor c = textCursor();
    return toClassic(c.selectionStart());
}

int TextBox::selLength() const {
    const QTextCursor c = textCursor();
    return toClassic(c.selectionEnd()) - toClassic(c.selectionStart());
}

QString TextBox::selText() const {
    return text().mid(selStart(), selLength());
}

void TextBox::select(int start, int length) {
    const int total = textLength();
    start = std::clamp(start, 0, total);
    length = std::clamp(length, 0, total - start);
    QTextCursor c = textCursor();
    c.setPosition(toQt(start));
    c.setPosition(toQt(start + length), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextBox::setMarks(const std::vector<std::pair<int, int>>& places, const QColor& background) {
    QList<QTextEdit::ExtraSelection> marks;
    marks.reserve(qsizetype(places.size()));
    const int total = textLength();
    for (const auto& [start, length] : places) {
        const int from = std::clamp(start, 0, total);
        const int to = std::clamp(start + length, from, total);
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(toQt(from));
        mark.cursor.setPosition(toQt(to), QTextCursor::KeepAnchor);
        mark.format.setBackground(background);
        marks.push_back(mark);
    }
    setExtraSelections(marks);
}

void TextBox::setSelStart(int start) {
    select(start, 0);
}

void TextBox::setSelLength(int length) {
    select(selStart(), length);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    emit focusLost();
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    emit pointerMoved();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key());
    // Between two parts of a long paragraph, Backspace and Delete remove the letter beside the
    // break, as they would with no break there.
    QTextCursor caret = textCursor();
    if (!caret.hasSelection() && event->modifiers() == Qt::NoModifier) {
        const QTextBlock block = caret.block();
        if (event->key() == Qt::Key_Backspace && caret.atBlockStart() &&
            block.userState() == PartBlock) {
            caret.movePosition(QTextCursor::PreviousCharacter);
            setTextCursor(caret);
        } else if (event->key() == Qt::Key_Delete && caret.atBlockEnd() && block.next().isValid() &&
                   block.next().userState() == PartBlock) {
            caret.movePosition(QTextCursor::NextCharacter);
            setTextCursor(caret);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData* TextBox::createMimeDataFromSelection() const {
    rebuildFromDocument();
    if (m_softQt.empty())
        return QPlainTextEdit::createMimeDataFromSelection();
    // The selection as the text holds it, line breaks as Qt gives them, without the breaks
    // between parts.
    QString selected = selText();
    selected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    selected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(selected);
    return data;
}

bool TextBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        menuOwnsShortcut(this, static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    return QPlainTextEdit::event(event);
}

LineBox::LineBox(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
}

int LineBox::selStart() const {
    return hasSelectedText() ? static_cast<int>(selectionStart())
                             : static_cast<int>(cursorPosition());
}

int LineBox::selLength() const {
    return static_cast<int>(selectedText().size());
}

void LineBox::select(int start, int length) {
    const int total = static_cast<int>(text().size());
    start = std::clamp(start, 0, total);
    length = std::clamp(length, 0, total - start);
    setSelection(start, length);
    if (length == 0)
        setCursorPosition(start);
}

void LineBox::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key());
    QLineEdit::keyPressEvent(event);
}

void LineBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}

bool LineBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        menuOwnsShortcut(this, static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

} // namespace orv
