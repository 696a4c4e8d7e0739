#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace orv {

class Form;
class MouseButton;
class Reading;
class TextBox;

// The note pane bound to the current section, the splitter bar above it, View, Note Window,
// and Tools, Find Your Note with the found text marked in the pane.
class NotePart : public QObject {
    Q_OBJECT
public:
    // The bar and the pane go into the reading area, below the page text.
    NotePart(Reading& reading, QWidget* area);

    void addViewEntries(QMenu& view);
    void addToolsEntries(QMenu& tools);

    TextBox* pane() const { return m_note; }
    MouseButton* bar() const { return m_bar; }
    // The note search window while it is open.
    Form* searchWindow() const { return m_search; }
    // Checks View, Note Window as the display settings have it.
    void checkNoteWindowEntry();

signals:
    // The pane was shown or hidden, or its height changed: the window lays itself out again.
    void layoutChanged();
    // The note search showed a page that begins elsewhere: the reader jumped from that section.
    void jumped(qint64 fromSectionId);

private:
    void toggleNoteWindow();
    void findYourNote();
    void openNoteSearch();
    void markFoundNote(const QString& text);
    void placeholder();
    void nameSection();
    void barMoved(QPoint position, Qt::MouseButtons buttons);
    void barReleased(Qt::MouseButton button);

    Reading& m_reading;
    QWidget* m_area;
    MouseButton* m_bar = nullptr;
    TextBox* m_note = nullptr;
    QAction* m_noteWindow = nullptr;
    QPointer<Form> m_search;
};

} // namespace orv
