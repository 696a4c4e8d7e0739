#pragma once

#include "book/PageFlags.h"

#include <QObject>
#include <QString>

class QGroupBox;
class QWidget;

namespace orv {

class Reading;
class TextBox;

// The page view: the reading area with the page text. Every move of the main cursor ends in
// reposition(), which shows the page that begins at the current record.
class PageView : public QObject {
    Q_OBJECT
public:
    PageView(Reading& reading, QWidget* client);

    QGroupBox* area() const { return m_area; }
    TextBox& text() const { return *m_text; }
    PageFlags& flags() { return m_flags; }

    void reposition();
    void showPage();
    // The text to look for, marked on each page shown when it is longer than one character.
    void setMarked(const QString& text) { m_marked = text; }
    // The text every place of which the page marks (findNeedle()); empty for none.
    void setMarks(const QString& needle);
    // The page text and the note take the display settings' font and colours.
    void applyFontAndColors(TextBox& note);

private:
    void updateCaption(int firstPage, const QString& lastPage);
    void markPlaces();

    Reading& m_reading;
    QGroupBox* m_area = nullptr;
    TextBox* m_text = nullptr;
    QString m_marked;
    QString m_marks;
    PageFlags m_flags;
};

} // namespace orv
