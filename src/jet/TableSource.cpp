/*
 * Gives each field kind its display name, and hands out a table held in memory row by row, in
 * stored order.
 */
#include "jet/TableSource.h"

namespace orv {

QString jetKindName(JetKind kind) {
    switch (kind) {
    case JetKind::Boolean:
        return QStringLiteral("Yes/No");
    case JetKind::Byte:
        return QStringLiteral("Byte");
    case JetKind::Integer:
        return QStringLiteral("Integer");
    case JetKind::LongInteger:
        return QStringLiteral("Long Integer");
    case JetKind::Currency:
        return QStringLiteral("Currency");
    case JetKind::Single:
        return QStringLiteral("Single");
    case JetKind::Double:
        return QStringLiteral("Double");
    case JetKind::DateTime:
        return QStringLiteral("Date/Time");
    case JetKind::Binary:
        return QStringLiteral("Binary");
    case JetKind::Text:
        return QStringLiteral("Text");
    case JetKind::OleObject:
        return QStringLiteral("OLE Object");
    case JetKind::Memo:
        return QStringLiteral("Memo");
    case JetKind::ReplicationId:
        return QStringLiteral("Replication ID");
    case JetKind::Decimal:
        return QStringLiteral("Decimal");
    // With no default label, a compiler can warn when a new kind has no name here.
    case JetKind::Other:
        break;
    }
    return QStringLiteral("unknown");
}

bool MemoryTableSource::next(std::vector<QVariant>& row, QString&) {
    // False means only the end here: error and row stay untouched. With two rows, the third call
    // returns false, until another row is appended.
    if (m_next >= m_rows.size())
        return false;
    // Copied, not moved, so rows() still holds the row afterwards.
    row = m_rows[m_next++];
    return true;
}

} // namespace orv
