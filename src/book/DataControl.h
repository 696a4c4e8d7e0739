#pragma once

#include "book/RecordCursor.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace orv {

// The data control: a caption between four arrow buttons (first, previous, next, last) over a
// record cursor. Opened shared and writable, never exclusive.
class DataControl : public QWidget {
    Q_OBJECT
public:
    DataControl(const QString& name, QWidget* parent = nullptr);

    RecordCursor& cursor() { return m_cursor; }
    const RecordCursor& cursor() const { return m_cursor; }

    void setCaption(const QString& caption);
    QString caption() const;
    void setDatabaseName(const QString& path) { m_cursor.setDatabaseName(path); }
    const QString& databaseName() const { return m_cursor.databaseName(); }
    void setRecordSource(const QString& source) { m_cursor.setRecordSource(source); }
    const QString& recordSource() const { return m_cursor.recordSource(); }
    bool refresh() { return m_cursor.refresh(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrow(int which);

    RecordCursor m_cursor;
    QLabel* m_caption = nullptr;
    QToolButton* m_buttons[4] = {};
};

} // namespace orv
