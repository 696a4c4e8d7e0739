#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QScrollBar;
class QWidget;

namespace orv {

class DataControl;
class Form;
class Reading;

// Moving through the book: the data control's arrows, the page scroll bar with its page tag,
// the section list and the go-to-page dialog (Tools, Goto Page). The data control holds the
// cursor every part of the window reads.
class NavigationPart : public QObject {
    Q_OBJECT
public:
    // The frame "Moving between pages", and the page tag over it.
    NavigationPart(Reading& reading, QWidget* client);
    // The frame "To Section..." with the section list.
    void addSectionList(QWidget* client);
    void addToolsEntries(QMenu& tools);

    DataControl& data() const { return *m_data; }
    QGroupBox* moveFrame() const { return m_moveFrame; }
    QGroupBox* sectionFrame() const { return m_sectionFrame; }
    // The list of the book's sections, its first one selected.
    void fillSectionList();
    // The scroll bar reaches the given page.
    void setLastPage(int page);
    void setPageRange(int first, int last);
    // The go-to-page dialog while it is open.
    Form* gotoDialog() const { return m_goto; }

signals:
    // Goto Page, the section list or the scroll bar's thumb let go showed a page that begins
    // elsewhere: the reader jumped from that section. The arrows' steps are no jump.
    void jumped(qint64 fromSectionId);

private:
    void scrolled(int value);
    void changed(int value);
    void sectionChosen();
    void openGotoDialog();

    Reading& m_reading;
    QGroupBox* m_moveFrame = nullptr;
    DataControl* m_data = nullptr;
    QScrollBar* m_scroll = nullptr;
    QPushButton* m_tag = nullptr;
    QGroupBox* m_sectionFrame = nullptr;
    QComboBox* m_sections = nullptr;
    QPointer<Form> m_goto;
    bool m_thumbLetGo = false; // the change that follows is the thumb's
};

} // namespace orv
