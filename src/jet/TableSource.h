#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace orv {

// The kinds of field a Jet table can hold, as the file names them.
enum class JetKind {
    Boolean,
    Byte,
    Integer,
    LongInteger,
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    OleObject,
    Memo,
    ReplicationId,
    Decimal,
    Other
};

// The kind's name as a reader knows it from the database program ("Long Integer", "Memo").
QString jetKindName(JetKind kind);

struct TableColumn {
    QString name;
    JetKind kind = JetKind::Other;
};

// One table's rows in the file's order. Values: whole numbers as qint64, Text and Memo as
// QString, Yes/No as bool, Null as a null QVariant; fields of other kinds read as Null.
class TableSource {
public:
    virtual ~TableSource() = default;
    virtual const std::vector<TableColumn>& columns() const = 0;
    // The number of rows the table says it holds (a damaged file may deliver fewer).
    virtual qint64 rowCount() const = 0;
    // The next row, one value per column. False at the end, or on failure with error set.
    virtual bool next(std::vector<QVariant>& row, QString& error) = 0;
};

// A table held in memory: what the reading process delivers, and what tests build.
class MemoryTableSource : public TableSource {
public:
    MemoryTableSource() = default;
    MemoryTableSource(std::vector<TableColumn> columns, std::vector<std::vector<QVariant>> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    const std::vector<TableColumn>& columns() const override { return m_columns; }
    qint64 rowCount() const override { return static_cast<qint64>(m_rows.size()); }
    bool next(std::vector<QVariant>& row, QString& error) override;

    void setColumns(std::vector<TableColumn> columns) { m_columns = std::move(columns); }
    void append(std::vector<QVariant> row) { m_rows.push_back(std::move(row)); }
    const std::vector<std::vector<QVariant>>& rows() const { return m_rows; }

private:
    std::vector<TableColumn> m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    size_t m_next = 0;
};

} // namespace orv
