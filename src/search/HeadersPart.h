#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

namespace orv {

class Form;
class Reading;

// The headers index: the opening words of up to 500 sections, one line each; opened by the
// Headers button and View, Headers Index.
class HeadersPart : public QObject {
    Q_OBJECT
public:
    // The Headers button goes into the given frame, below the section list.
    HeadersPart(Reading& reading, QWidget* frame);

    void addViewEntries(QMenu& view);

    // At most one: an index that is open comes to the front as it is, without a new fill.
    void open();
    // The index while it is open.
    Form* index() const { return m_index; }

signals:
    // A line of the index opened a page that begins elsewhere: the reader jumped from there.
    void jumped(qint64 fromSectionId);

private:
    Reading& m_reading;
    QPointer<Form> m_index;
};

} // namespace orv
