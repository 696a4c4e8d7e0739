#pragma once

#include "search/HitList.h"

#include <memory>
#include <QAbstractListModel>
#include <QStyledItemDelegate>

class QListView;

namespace orv {

// The rows of the results pane over a hit list: one a section that holds the text, its label,
// its page and its first hit in context made only when a view asks for the row.
class ResultsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The parts of a row, beside its whole text as DisplayRole.
    enum Role { PlaceRole = Qt::UserRole, BeforeRole, HitRole, AfterRole };

    using QAbstractListModel::QAbstractListModel;

    // Lists the sections of text that hold needle (see findNeedle()), among rows when given;
    // an empty needle lists nothing.
    void list(std::shared_ptr<const BookText> text, const std::vector<int>* rows,
              const QString& needle);
    void clear();

    const HitList& hits() const { return m_hits; }
    const QString& needle() const { return m_needle; }
    // "123 sections hold “grace” (456 times)"; empty when nothing is looked for.
    QString caption() const;
    // The section of a row, and where its first hit begins in its text (UTF-16, as the page
    // text box counts).
    const Record* record(int row) const;
    int hitAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<const BookText> m_text;
    HitList m_hits;
    QString m_needle;
};

// Sets up a list view for the model's rows: rows of one height, laid out in large batches, so
// that a list of a million rows shows its first rows at once.
void setUpResultsList(QListView& list);

// Draws a row as its place, then the hit in bold in as much of its context as fits, the hit
// kept in view.
class ResultsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orv
