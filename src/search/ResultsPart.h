#pragma once

#include <memory>
#include <QObject>
#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QWidget;

namespace orv {

class BookText;
class Reading;
class ResultsModel;

// The results pane: every section that holds the text of the find box, one row each, with its
// count in the caption; View, Results shows and hides it; a row opened shows its page with the
// hit selected, and the find buttons go on from there.
class ResultsPart : public QObject {
    Q_OBJECT
public:
    ResultsPart(Reading& reading, QWidget* client);

    void addViewEntries(QMenu& view);
    // Shows the pane or not, as the display settings have it, and checks View, Results.
    void checkResultsEntry();

    QGroupBox* frame() const { return m_frame; }
    bool isShown() const;

    // The text the find box asks for (findNeedle()): listed while the pane is shown.
    void setNeedle(const QString& needle);
    // Shows the page of a row with its hit selected.
    void open(int row);

signals:
    // The pane was shown or hidden: the window lays itself out again.
    void layoutChanged();
    // A row showed a page that begins elsewhere: the reader jumped from that section.
    void jumped(qint64 fromSectionId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();
    // Lists anew for the needle when the pane is shown, the book or the query's set having
    // changed or not.
    void refresh(bool always);
    void placeControls();
    void listWhenRead();

    Reading& m_reading;
    QGroupBox* m_frame = nullptr;
    QLabel* m_caption = nullptr;
    QListView* m_list = nullptr;
    ResultsModel* m_model = nullptr;
    QAction* m_entry = nullptr;
    QString m_needle;
    // What the rows were listed from: the book's text and the set's source and size.
    std::shared_ptr<const BookText> m_listedText;
    QString m_listedSource;
    size_t m_listedRows = 0;
    bool m_waitingForRead = false;
};

} // namespace orv
