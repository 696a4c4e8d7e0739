#pragma once

#include "ui/FieldBinding.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>
#include <vector>

namespace orv {

// A multi-line text box seen the classic way: its text has CR LF line ends, and SelStart,
// SelLength and SelText count in that text (CR LF is two characters). It can be bound to a field
// of a record cursor.
class TextBox : public QPlainTextEdit, public FieldBinding {
    Q_OBJECT
public:
    explicit TextBox(const QString& name, QWidget* parent = nullptr);

    QString text() const;
    // Setting the text from the program marks a bound box as changed, like typing does.
    void setText(const QString& text);
    int textLength() const { return static_cast<int>(text().size()); }

    int selStart() const;
    int selLength() const;
    QString selText() const;
    void setSelStart(int start);   // collapses the selection, like the classic property
    void setSelLength(int length); // extends from SelStart
    void select(int start, int length);
    // Marks these places of the text (start, length in the classic text) with a background,
    // in place of the marks before; none takes them away. The selection stays as it is.
    void setMarks(const std::vector<std::pair<int, int>>& places, const QColor& background);

    // FieldBinding
    bool isChanged() const override { return m_changed; }
    QString boundText() const override { return text(); }
    void showValue(const QString& value) override;
    void clearChanged() override { m_changed = false; }
    void showUnsaved(const QString& value) override { setText(value); }

signals:
    void focusLost();
    // A bound value was shown (the cursor moved to a record).
    void valueShown();
    void pointerMoved();
    void keyDown(int key);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void setDisplayText(const QString& text);
    void rebuildFromDocument() const;
    int toQt(int classic) const;
    int toClassic(int qt) const;

    mutable QString m_text;          // the classic text
    mutable std::vector<int> m_crlf; // classic positions of the CR of each CR LF pair
    // A very long paragraph is shown in parts of its own (Qt lays out only the parts in view):
    // the Qt positions of the breaks between the parts, which the text does not hold, and the
    // classic positions they stand before.
    mutable std::vector<int> m_softQt;
    mutable std::vector<int> m_softClassic;
    mutable bool m_stale = false; // typed edits not yet folded into m_text
    bool m_settingText = false;
    bool m_changed = false;
};

// A single-line text box; positions are the same in the classic text and in Qt.
class LineBox : public QLineEdit {
    Q_OBJECT
public:
    explicit LineBox(const QString& name, QWidget* parent = nullptr);

    int selStart() const;
    int selLength() const;
    void select(int start, int length);

signals:
    void keyDown(int key);
    void focusEntered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
};

// Lets the menu bar's shortcuts win over a focused text box's own (Ctrl+C, Ctrl+X, Ctrl+A):
// answers a shortcut override for a key sequence that a menu entry owns.
bool menuOwnsShortcut(QWidget* box, QKeyEvent* event);

} // namespace orv
