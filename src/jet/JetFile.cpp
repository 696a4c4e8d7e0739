#include "jet/JetFile.h"

#include <algorithm>
#include <cstring>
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
    JetTableSource(MdbHandle* mdb, MdbTableDef* table, qint64 pages)
        : m_mdb(mdb), m_table(table), m_pages(pages) {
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
        // The long texts last, so that a damaged one can name the section's ID.
        for (const bool longTexts : {false, true}) {
            for (const MdbField& field : m_fields) {
                if (field.colnum < 0 ||
                    static_cast<unsigned int>(field.colnum) >= m_table->num_cols)
                    continue;
                auto* col =
                    static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, field.colnum));
                if ((col->col_type == MDB_MEMO) != longTexts)
                    continue;
                if (!value(col, field, row[static_cast<size_t>(field.colnum)], error)) {
                    if (longTexts)
                        error = longTextDamaged(col, row);
                    return false;
                }
            }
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
            QByteArray stored;
            if (!inPage(field, MDB_MEMO_OVERHEAD) || !longTextBytes(field, stored))
                return false; // the caller says which
            out = decoded(stored);
            return true;
        }
        default:
            return true; // not a kind a book uses
        }
    }

    QString longTextDamaged(MdbColumn* col, const std::vector<QVariant>& row) const {
        const QString name = QString::fromUtf8(col->name);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
                !row[i].isNull())
                return QStringLiteral("The long text of the field %1 in the section with ID %2 "
                                      "is damaged.")
                    .arg(name, row[i].toString());
        }
        return QStringLiteral("The long text of the field %1 is damaged.").arg(name);
    }

    // The stored bytes of a long text (a Memo), read and checked here: the library takes the
    // length and the pages a Memo names on trust, and makes an empty or a cut text of a damaged
    // one. The reference holds the length in its low 30 bits and in its top two where the text
    // lies: right after it in the row, in one row of a long-value page, or in a chain of such
    // rows, each beginning with the next one's page and row. Whatever does not add up is damage.
    bool longTextBytes(const MdbField& field, QByteArray& out) const {
        const unsigned char* reference = m_mdb->pg_buf + field.start;
        const quint32 head = qFromLittleEndian<quint32>(reference);
        const quint32 length = head & 0x3fffffffu;
        const quint32 place = head & 0xc0000000u;
        if (length > MaxTextBytes || place == 0xc0000000u)
            return false;
        if (place == 0x80000000u) {
            if (quint32(field.siz - MDB_MEMO_OVERHEAD) != length)
                return false;
            out = QByteArray(reinterpret_cast<const char*>(reference + MDB_MEMO_OVERHEAD),
                             qsizetype(length));
            return true;
        }
        const bool onePage = place == 0x40000000u;
        quint32 pageRow = qFromLittleEndian<quint32>(reference + 4);
        out.clear();
        // A chain that comes round again is cut off: no value takes more rows than there are
        // pages in the file.
        for (qint64 links = 0; links < m_pages; ++links) {
            const unsigned char* row = nullptr;
            int size = 0;
            if (!longValueRow(pageRow, row, size))
                return false;
            if (onePage) {
                if (quint32(size) != length)
                    return false;
                out = QByteArray(reinterpret_cast<const char*>(row), size);
                return true;
            }
            if (size < 4)
                return false;
            pageRow = qFromLittleEndian<quint32>(row);
            out.append(reinterpret_cast<const char*>(row + 4), size - 4);
            if (quint32(out.size()) > length)
                return false;
            if (pageRow == 0)
                return quint32(out.size()) == length;
        }
        return false;
    }

    // One row of a long-value page ("LVAL" in a data page's header), read into the library's
    // second page buffer; the row being read stays in the first.
    bool longValueRow(quint32 pageRow, const unsigned char*& row, int& size) const {
        const quint32 page = pageRow >> 8;
        const int index = int(pageRow & 0xffu);
        const int pageSize = int(m_mdb->fmt->pg_size);
        if (page == 0 || qint64(page) >= m_pages ||
            mdb_read_alt_pg(m_mdb, page) != ssize_t(pageSize))
            return false;
        const unsigned char* p = m_mdb->alt_pg_buf;
        if (p[0] != 0x01 || std::memcmp(p + 4, "LVAL", 4) != 0)
            return false;
        const int counts = m_mdb->fmt->row_count_offset;
        const int rows = qFromLittleEndian<quint16>(p + counts);
        const int firstRow = counts + 2 + 2 * rows;
        if (index >= rows || firstRow > pageSize)
            return false;
        const quint16 startWord = qFromLittleEndian<quint16>(p + counts + 2 + 2 * index);
        // A row marked deleted, or one that only points elsewhere, holds no part of a value.
        if (startWord & 0xc000u)
            return false;
        const int start = startWord & OffsetMask;
        const int end =
            index == 0 ? pageSize : qFromLittleEndian<quint16>(p + counts + 2 * index) & OffsetMask;
        if (start < firstRow || start > end || end > pageSize)
            return false;
        row = p + start;
        size = end - start;
        return true;
    }

    // Text as the file stores it (Jet 4's two-byte or compressed letters, Jet 3's code page)
    // in UTF-8, with room for every stored byte as three bytes of UTF-8.
    QString decoded(const QByteArray& stored) const {
        if (stored.isEmpty())
            return QString(QLatin1String(""));
        QByteArray utf8(stored.size() * 3 + 16, '\0');
        const int length = mdb_unicode2ascii(m_mdb, stored.constData(), size_t(stored.size()),
                                             utf8.data(), size_t(utf8.size()));
        return QString::fromUtf8(utf8.constData(), std::clamp<qsizetype>(length, 0, utf8.size()));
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
    qint64 m_pages; // in the whole file
    std::vector<TableColumn> m_columns;
    std::vector<MdbField> m_fields;
};

} // namespace

struct JetFile::Handle {
    MdbHandle* mdb = nullptr;
    qint64 size = 0; // of the file, in bytes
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
    const qint64 size = header.size();
    header.close();
    std::unique_ptr<JetFile> file(new JetFile);
    file->m_handle = std::make_unique<Handle>();
    file->m_handle->size = size;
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
        return std::make_unique<JetTableSource>(mdb, table, m_handle->size / mdb->fmt->pg_size);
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
