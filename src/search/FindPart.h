#pragma once

#include <array>
#include <QObject>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace orv {

class LineBox;
class Reading;

// Finding text in the book: the frame "Text to look for" with its box, Whole Word and Any Part,
// and Next, Previous, First and Last.
class FindPart : public QObject {
    Q_OBJECT
public:
    FindPart(Reading& reading, QWidget* client);

    QGroupBox* frame() const { return m_frame; }
    // The text to look for, as in the box.
    QString text() const;
    void setText(const QString& text);

signals:
    // The text in the box changed, by the reader or by a query.
    void textChanged(const QString& text);
    // A find showed a page that begins elsewhere: the reader jumped from that section.
    void jumped(qint64 fromSectionId);
    // What the box asks for changed, by its text or by Whole Word and Any Part (findNeedle()).
    void needleChanged(const QString& needle);

private:
    void find(int button);
    bool findInPage(const QString& text);
    void keyDown(int key);
    void tellNeedle();

    Reading& m_reading;
    QGroupBox* m_frame = nullptr;
    LineBox* m_text = nullptr;
    std::array<QRadioButton*, 2> m_options{};
    QString m_needle;
};

} // namespace orv
