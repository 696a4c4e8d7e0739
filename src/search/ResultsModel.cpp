/*
 * Feeds a list view with one row for each section that holds the needle and draws the row with its
 * first hit in bold. list() builds the HitList once; the text around a hit is cut from the record
 * each time a row is read or drawn, so the model stores no row texts. record() checks the row
 * number for the readers of a row. The model shares ownership of the book's text, because the hits
 * are only places in it.
 */
#include "search/ResultsModel.h"

#include <QApplication>
#include <QListView>
#include <QPainter>

namespace orv {

void setUpResultsList(QListView& list) {
    // Equal row heights let the view measure one row for all, and batched layout places 20000 rows
    // at a time so that a long list does not block the window.
    list.setUniformItemSizes(true);
    list.setLayoutMode(QListView::Batched);
    list.setBatchSize(20000);
    // setItemDelegate does not take ownership; the list as parent deletes the delegate.
    list.setItemDelegate(new ResultsDelegate(&list));
}

void ResultsModel::list(std::shared_ptr<const BookText> text, const std::vector<int>* rows,
                        const QString& needle) {
    // Text and hits change only between begin and end of the reset, so a view drops its old
    // indexes and never reads new hits against the old text.
    beginResetModel();
    m_needle = needle;
    m_text = std::move(text);
    // A null text or an empty needle gives an empty list; clear() relies on this.
    m_hits = m_text && !needle.isEmpty() ? HitList::build(*m_text, needle, rows) : HitList();
    endResetModel();
}

void ResultsModel::clear() {
    list(nullptr, nullptr, QString());
}

QString ResultsModel::caption() const {
    if (m_needle.isEmpty())
        return {};
    return resultsCaption(m_hits.size(), m_hits.hits(), m_needle);
}

// The pointer leads into the text the model holds, so it should not be kept past the next list()
// or clear().
const Record* ResultsModel::record(int row) const {
    if (!m_text || row < 0 || row >= m_hits.size())
        return nullptr;
    return &m_text->records()[size_t(m_hits[row].record)];
}

int ResultsModel::hitAt(int row) const {
    const Record* r = record(row);
    return r ? hitContext(*r, m_hits[row], m_hits.foldedNeedle()).at : -1;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : m_hits.size();
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    const Record* r = index.isValid() ? record(index.row()) : nullptr;
    if (!r)
        return {};
    const auto place = [&] {
        return r->roman() + QStringLiteral("  p.") + QString::number(r->page) +
               QStringLiteral("  ");
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const HitContext c = hitContext(*r, m_hits[index.row()], m_hits.foldedNeedle());
        return place() + c.before + c.hit + c.after;
    }
    case PlaceRole:
        return place();
    case BeforeRole:
        return hitContext(*r, m_hits[index.row()], m_hits.foldedNeedle()).before;
    case HitRole:
        return hitContext(*r, m_hits[index.row()], m_hits.foldedNeedle()).hit;
    case AfterRole:
        return hitContext(*r, m_hits[index.row()], m_hits.foldedNeedle()).after;
    default:
        return {};
    }
}

void ResultsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString place = index.data(ResultsModel::PlaceRole).toString();
    // Asks the model directly for the whole context, since the three roles would each work it out
    // again. If the index comes from another kind of model, such as a proxy, the context stays
    // empty and only the place is drawn.
    const HitContext c = [&] {
        const auto* model = qobject_cast<const ResultsModel*>(index.model());
        const Record* r = model ? model->record(index.row()) : nullptr;
        return r ? hitContext(*r, model->hits()[index.row()], model->hits().foldedNeedle())
                 : HitContext();
    }();
    // The background and the focus frame as the style draws them, without the text.
    o.text.clear();
    const QWidget* widget = o.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);

    painter->save();
    const bool selected = o.state & QStyle::State_Selected;
    painter->setPen(
        o.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect area = o.rect.adjusted(4, 0, -4, 0);
    QFont bold = o.font;
    bold.setBold(true);
    const QFontMetrics normal(o.font), strong(bold);
    int x = area.left();
    const auto draw = [&](const QString& text, const QFont& font, const QFontMetrics& metrics) {
        painter->setFont(font);
        // QRect::right() is the last pixel inside, hence the + 1. Each call moves x on by the
        // width of its text, so the pieces must be drawn in reading order.
        const QRect r(x, area.top(), area.right() - x + 1, area.height());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        x += metrics.horizontalAdvance(text);
    };
    draw(place, o.font, normal);
    // The hit stays in view: the context before it gives way first from its left.
    const int hitWidth = strong.horizontalAdvance(c.hit);
    const int left = std::max(0, area.right() - x - hitWidth);
    const int afterWidth = normal.horizontalAdvance(c.after);
    // The text before the hit gets what the text after it leaves free, but at least half. With 200
    // pixels left, an after text of 60 gives it 140, and one of 150 gives it 100.
    const int beforeRoom = std::max(left / 2, left - afterWidth);
    draw(normal.elidedText(c.before, Qt::ElideLeft, beforeRoom), o.font, normal);
    draw(c.hit, bold, strong);
    draw(normal.elidedText(c.after, Qt::ElideRight, std::max(0, area.right() - x)), o.font, normal);
    painter->restore();
}

QSize ResultsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    QFont bold = option.font;
    // Measured in bold, the font of the hit, with 4 pixels to spare.
    bold.setBold(true);
    return {option.rect.width(), QFontMetrics(bold).height() + 4};
}

} // namespace orv
