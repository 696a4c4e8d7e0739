#include "jet/JetFile.h"

#include <algorithm>
#include <QFile>
#include <QtEndian>

// glib first: the library's header relies on its types without including it.
#include <glib.h>

#include <mdbtools.h>

namespace orv {

namespace {

constexpr int OffsetMask = 0x1fff;
// The longest text value taken; a longer one is a damaged length, not a section of a book.
constexpr quint32 MaxTextBytes = 64u * 1024u * 1024u;

JetKind kindOf(int type) {
    switch (type) {
    case MDB_BOOL:
        return JetKind::Boolean;
    case MDB_BYTE:
        return JetKind::Byte;
    case MDB_INT:
        return JetKind::Integer;
    case MDB_LONGINT:
        return JetKind::LongInteger;
    case MDB_MONEY:
        return JetKind::Currency;
    case MDB_FLOAT:
        return JetKind::Single;
    case MDB_DOUBLE:
        return JetKind::Double;
    case MDB_DATETIME:
        return JetKind::DateTime;
    case MDB_BINARY:
        return JetKind::Binary;
    case MDB_TEXT:
        return JetKind::Text;
    case MDB_OLE:
        return JetKind::OleObject;
    case MDB_MEMO:
        return JetKind::Memo;
    case MDB_REPID:
        return JetKind::ReplicationId;
    case MDB_NUMERIC:
        return JetKind::Decimal;
    default:
        return JetKind::Other;
    }
}

// The rows of one table, read page by page as they are asked for.
class JetTableSource : public TableSource {
public:
    JetTableSource(MdbHandle* mdb, MdbTableDef* table) : m_mdb(mdb), m_table(table) {
        for (unsigned int i = 0; i < table->num_cols; ++i) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            m_columns.push_back({QString::fromUtf8(col->name), kindOf(col->col_type)});
        }
        m_fields.resize(table->num_cols);
        mdb_rewind_table(table);
    }
    ~JetTableSource() override {
        mdb_free_tabledef(m_table);
        mdb_set_bind_size(m_mdb, MDB_BIND_SIZE);
    }

    const std::vector<TableColumn>& columns() const override { return m_columns; }
    qint64 rowCount() const override { return m_table->num_rows; }

    bool next(std::vector<QVariant>& row, QString& error) override {
        if (m_columns.empty() || !mdb_fetch_row(m_table))
            return false;
        // The row just fetched lies in the page buffer; crack it again for the Null marks,
        // which the library's bound values do not keep apart from the empty text.
        int start = 0;
        size_t size = 0;
        if (m_table->cur_row == 0 ||
            mdb_find_row(m_mdb, int(m_table->cur_row) - 1, &start, &size) != 0) {
            error = QStringLiteral("A row of the table cannot be found in the file.");
            return false;
        }
        start &= OffsetMask;
        MdbField unused{};
        unused.colnum = -1;
        std::fill(m_fields.begin(), m_fields.end(), unused);
        const int count = mdb_crack_row(m_table, start, size, m_fields.data());
        if (count < 0) {
            error = QStringLiteral("A row of the table is damaged.");
            return false;
        }
        row.assign(m_columns.size(), QVariant());
        for (const MdbField& field : m_fields) {
            if (field.colnum < 0 || static_cast<unsigned int>(field.colnum) >= m_table->num_cols)
                continue;
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, field.colnum));
            if (!value(col, field, row[static_cast<size_t>(field.colnum)], error))
                return false;
        }
        return true;
    }

private:
    bool inPage(const MdbField& field, int size) const {
        return field.start >= 0 && field.siz >= size &&
               field.start + size <= static_cast<int>(m_mdb->fmt->pg_size);
    }

    bool value(MdbColumn* col, const MdbField& field, QVariant& out, QString& error) {
        // A Yes/No field keeps its value in the Null mark itself.
        if (col->col_type == MDB_BOOL) {
            out = !field.is_null;
            return true;
        }
        if (field.is_null)
            return true;
        switch (col->col_type) {
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT: {
            const int size = col->col_type == MDB_BYTE ? 1 : col->col_type == MDB_INT ? 2 : 4;
            if (!inPage(field, size)) {
                error = QStringLiteral("The number in the field %1 is damaged.")
                            .arg(QString::fromUtf8(col->name));
                return false;
            }
            const unsigned char* at = m_mdb->pg_buf + field.start;
            out = size == 1   ? qint64(at[0])
                  : size == 2 ? qint64(qFromLittleEndian<qint16>(at))
                              : qint64(qFromLittleEndian<qint32>(at));
            return true;
        }
        case MDB_TEXT:
            return text(col, field, quint32(field.siz), out, error);
        case MDB_MEMO: {
            if (field.siz == 0) {
                out = QString(QLatin1String(""));
                return true;
            }
            if (!inPage(field, MDB_MEMO_OVERHEAD)) {
                error = QStringLiteral("The long text of the field %1 is damaged.")
                            .arg(QString::fromUtf8(col->name));
                return false;
            }
            // The low bits hold the stored length; the top two mark where the text lies.
            const quint32 length = quint32(mdb_get_int32(m_mdb->pg_buf, field.start)) & 0x3fffffffu;
            return text(col, field, length, out, error);
        }
        default:
            return true; // not a kind a book uses
        }
    }

    bool text(MdbColumn* col, const MdbField& field, quint32 storedBytes, QVariant& out,
              QString& error) {
        if (field.siz < 0 || field.start < 0 ||
            field.start + field.siz > static_cast<int>(m_mdb->fmt->pg_size) ||
            storedBytes > MaxTextBytes) {
            error = QStringLiteral("The text of the field %1 is damaged.")
                        .arg(QString::fromUtf8(col->name));
            return false;
        }
        // Room for every stored byte as three bytes of UTF-8 (a code-page byte such as the
        // euro sign), so the library never cuts a long text short.
        mdb_set_bind_size(m_mdb, std::max<size_t>(MDB_BIND_SIZE, size_t(storedBytes) * 3 + 16));
        char* converted =
            mdb_col_to_string(m_mdb, m_mdb->pg_buf, field.start, col->col_type, field.siz);
        out = converted ? QString::fromUtf8(converted) : QString(QLatin1String(""));
        g_free(converted);
        return true;
    }

    MdbHandle* m_mdb;
    MdbTableDef* m_table;
    std::vector<TableColumn> m_columns;
    std::vector<MdbField> m_fields;
};

} // namespace

struct JetFile::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb)
            mdb_close(mdb);
    }
};

namespace {

// Whether the header holds a database password. Its first character lies at 0x42 under a mask
// (for Jet 4 also mixed with a value kept at 0x66); an empty password unmasks to zero.
bool hasPassword(const QByteArray& header) {
    if (header.size() < 0x68)
        return false;
    const auto byte = [&](int at) { return quint8(header[at]); };
    if (byte(0x14) == MDB_VER_JET3)
        return (byte(0x42) ^ 0x86) != 0;
    const auto word = [&](int at) { return quint16(byte(at) | byte(at + 1) << 8); };
    quint16 first = word(0x42) ^ 0x6aba;
    if (first > 0xff)
        first ^= word(0x66) ^ 0x24ae;
    return first != 0;
}

} // namespace

bool isJetFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(19);
    return head == QByteArray("\x00\x01\x00\x00Standard Jet DB", 19);
}

JetFile::~JetFile() = default;

std::unique_ptr<JetFile> JetFile::open(const QString& path, QString& error) {
    if (!isJetFile(path)) {
        error = QStringLiteral("The file is not a Jet database.");
        return nullptr;
    }
    QFile header(path);
    if (header.open(QIODevice::ReadOnly) && hasPassword(header.read(0x80))) {
        error = QStringLiteral("The file is protected by a password. Remove the password in the "
                               "program the file was made with, then open it here again.");
        return nullptr;
    }
    header.close();
    std::unique_ptr<JetFile> file(new JetFile);
    file->m_handle = std::make_unique<Handle>();
    // Read-only: the library opens the file for reading and never writes to it.
    file->m_handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    MdbHandle* mdb = file->m_handle->mdb;
    if (!mdb) {
        error = QStringLiteral("The file cannot be read as a Jet database (it may be damaged).");
        return nullptr;
    }
    if (mdb->f->jet_version != MDB_VER_JET3 && mdb->f->jet_version != MDB_VER_JET4) {
        error = QStringLiteral("The file is a newer kind of database than Jet 3 or Jet 4.");
        return nullptr;
    }
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        error = QStringLiteral("The list of tables in the file cannot be read (it may be "
                               "damaged).");
        return nullptr;
    }
    return file;
}

int JetFile::version() const {
    return m_handle->mdb->f->jet_version == MDB_VER_JET3 ? 3 : 4;
}

QStringList JetFile::tables() const {
    QStringList names;
    MdbHandle* mdb = m_handle->mdb;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names.append(QString::fromUtf8(entry->object_name));
    }
    return names;
}

std::unique_ptr<TableSource> JetFile::table(const QString& name, QString& error) {
    MdbHandle* mdb = m_handle->mdb;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry) ||
            QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        MdbTableDef* table = mdb_read_table(entry);
        if (!table || !mdb_read_columns(table)) {
            if (table)
                mdb_free_tabledef(table);
            error =
                QStringLiteral("The table %1 cannot be read (the file may be damaged).").arg(name);
            return nullptr;
        }
        return std::make_unique<JetTableSource>(mdb, table);
    }
    const QStringList names = tables();
    error =
        names.isEmpty()
            ? QStringLiteral("The file holds no table %1 (it holds no tables at all).").arg(name)
            : QStringLiteral("The file holds no table %1 (its tables: %2).")
                  .arg(name, names.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace orv
