/*
 * Turns a table read row by row from a Jet file into a SQLite book without losing notes written in
 * an earlier book. convertToBook checks the columns, loads the earlier book's notes, merges them
 * by ID with the incoming rows in memory, and has writeBook fill a temporary file that is renamed
 * over the target at the end. The book also stores the notes as the Jet file held them, by which
 * the next conversion recognises the reader's own, and the stamp of its source, which
 * readSourceStamp returns.
 */
#include "jet/BookConversion.h"

#include "book/BookSchema.h"

#include <filesystem>
#include <map>
#include <optional>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>
#include <system_error>

namespace orv {

namespace {

// The order must match FieldNames, since the same number picks the name and the entry of the
// column index array.
enum Field { Id, Body, Note, Page, Roman, FieldCount };
constexpr const char* FieldNames[FieldCount] = {"ID", "body", "note", "page", "roman"};

bool isWholeNumber(JetKind kind) {
    return kind == JetKind::Byte || kind == JetKind::Integer || kind == JetKind::LongInteger;
}
bool isText(JetKind kind) {
    return kind == JetKind::Text || kind == JetKind::Memo;
}

// The column of each field, or an error naming what the table lacks or holds wrongly.
bool findFields(const std::vector<TableColumn>& columns, std::array<size_t, FieldCount>& at,
                QString& error) {
    // Missing fields are gathered so that one message names them together, such as "lacks the
    // fields note, roman."; a field of the wrong kind ends the check at once.
    QStringList missing;
    for (int f = 0; f < FieldCount; ++f) {
        const QString name = QString::fromLatin1(FieldNames[f]);
        const auto it = std::find_if(columns.begin(), columns.end(), [&](const TableColumn& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == columns.end()) {
            missing << name;
            continue;
        }
        at[size_t(f)] = size_t(it - columns.begin());
        const bool number = f == Id || f == Page;
        if (number ? !isWholeNumber(it->kind) : !isText(it->kind)) {
            error = QStringLiteral("The field %1 of tblMain is a %2 field; it must hold %3.")
                        .arg(name, jetKindName(it->kind),
                             number ? QStringLiteral("whole numbers") : QStringLiteral("text"));
            return false;
        }
    }
    if (!missing.isEmpty()) {
        error = QStringLiteral("The table tblMain lacks the field%1 %2.")
                    .arg(missing.size() > 1 ? QStringLiteral("s") : QString(),
                         missing.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

// Used for incoming rows and for those of the old book alike. note is what the book shows, and
// sourceNote is kept beside it to tell whether the reader changed it.
struct Section {
    qint64 id = 0;
    QVariant body; // null for Null
    QVariant note;
    qint64 page = 0;
    QVariant roman;
    QVariant sourceNote; // the note the Jet file held at conversion
};

QVariant nullText() {
    return QVariant(QMetaType::fromType<QString>());
}

// A text as it is bound for SQLite, which stores a null QString as Null: the empty text stays
// empty.
QVariant bound(const QVariant& text) {
    if (text.isNull())
        return nullText();
    QString s = text.toString();
    // An empty text can still be a null QString, which would be stored as Null, so it is swapped
    // for an empty string that is not null.
    if (s.isNull())
        s = QLatin1String("");
    return s;
}

// Null and empty are different notes.
bool sameNote(const QVariant& a, const QVariant& b) {
    // Comparing the strings alone would make Null equal to the empty text, as both convert to an
    // empty string.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

QString describe(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text.trimmed();
}

// One connection to a book file, removed again when done.
class Connection {
public:
    // The random part of the name keeps connections apart, because Qt replaces an existing
    // connection when the same name is added again.
    explicit Connection(const QString& path)
        : m_name(QStringLiteral("orvanel-convert-") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Waits up to two seconds for a lock held by another connection before giving up.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        m_open = db.open();
        if (!m_open)
            m_error = describe(db.lastError());
    }
    ~Connection() {
        // Queries and database handles must be gone before removeDatabase. The functions here
        // declare them after their Connection, so they are destroyed first.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    const QString& error() const { return m_error; }
    // The false stops Qt from trying to open the connection again when it is closed.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

struct OldBook {
    QString path;
    // Every section's ID and notes; the rest of a row is read only for the sections kept.
    std::map<qint64, Section> sections;
    bool hasSourceNotes = false;
};

// The notes of the book already at path, with the notes the Jet file held when it was made.
bool readOldBook(const QString& path, OldBook& old, QString& error) {
    QFile file(path);
    // Checked before SQLite sees the file, because SQLite would accept an empty file as a new
    // database. The explicit length 16 includes the zero byte that ends the header text.
    if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16)) {
        error = QStringLiteral("it is not a book file");
        return false;
    }
    file.close();
    old.path = path;
    Connection connection(path);
    if (!connection.isOpen()) {
        error = connection.error();
        return false;
    }
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ID, note FROM tblMain"))) {
        error = describe(query.lastError());
        return false;
    }
    while (query.next()) {
        Section s;
        s.id = query.value(0).toLongLong();
        s.note = bound(query.value(1));
        old.sections[s.id] = std::move(s);
    }
    // next() returns false at the end and on an error alike. Without this test a read that broke
    // off would pass for a complete one, and the remaining notes would be lost.
    if (query.lastError().isValid()) {
        error = describe(query.lastError());
        return false;
    }
    QSqlQuery notes(connection.db());
    notes.setForwardOnly(true);
    // A failing statement is no error here: hasSourceNotes stays false and writtenHere falls back
    // to its simpler rule.
    if (notes.exec(QStringLiteral("SELECT ID, note FROM tblJetNotes"))) {
        old.hasSourceNotes = true;
        while (notes.next()) {
            const auto it = old.sections.find(notes.value(0).toLongLong());
            if (it != old.sections.end())
                it->second.sourceNote = bound(notes.value(1));
        }
    }
    return true;
}

// The whole rows of the old book's sections that are kept although the file no longer holds them.
bool readKeptRows(const OldBook& old, std::vector<Section>& kept, QString& error) {
    // With no earlier book old.path is empty, and so is kept; returning here avoids opening a
    // database without a name.
    if (kept.empty())
        return true;
    Connection connection(old.path);
    QSqlQuery query(connection.db());
    if (!connection.isOpen() ||
        !query.prepare(QStringLiteral("SELECT body, page, roman FROM tblMain WHERE ID = ?"))) {
        error = connection.isOpen() ? describe(query.lastError()) : connection.error();
        return false;
    }
    for (Section& s : kept) {
        // The statement is prepared once; after each exec, binding starts again at the first
        // placeholder.
        query.addBindValue(s.id);
        if (!query.exec() || !query.next()) {
            error = describe(query.lastError());
            return false;
        }
        s.body = bound(query.value(0));
        s.page = query.value(1).toLongLong();
        s.roman = bound(query.value(2));
    }
    return true;
}

// Whether this program wrote the section's note: it differs from what the Jet file held. A
// book without that record (made some other way) counts every note as the reader's own.
bool writtenHere(const OldBook& old, const Section& s) {
    if (!old.hasSourceNotes)
        return !s.note.isNull();
    // A note the reader emptied counts too: Jet note "a" and book note Null differ, so the removal
    // survives the next conversion. A section without a stored Jet note has a null sourceNote, so
    // any note that is not Null counts as the reader's.
    return !sameNote(s.note, s.sourceNote);
}

// Fills the empty file at path with the three tables. The rows go in under one transaction, which
// spares SQLite a commit for every insert. cancelled is set only when progress asks to stop, so
// the caller can tell that from a failure.
bool writeBook(const QString& path, const std::vector<Section>& sections, const SourceStamp& stamp,
               const ConvertProgress& progress, QString& error, bool& cancelled) {
    Connection connection(path);
    if (!connection.isOpen()) {
        error = connection.error();
        return false;
    }
    QSqlDatabase db = connection.db();
    QSqlQuery query(db);
    // Prefers the error of the query and takes the connection's when the query has none, as when
    // starting the transaction or committing fails.
    const auto failed = [&](const QSqlQuery& q) {
        error = describe(q.lastError().isValid() ? q.lastError() : db.lastError());
        db.rollback();
        return false;
    };
    if (!query.exec(QString::fromLatin1(BookTableSchema)) ||
        !query.exec(QStringLiteral("CREATE TABLE tblJetSource (path TEXT, modified INTEGER, "
                                   "size INTEGER)")) ||
        !query.exec(QStringLiteral("CREATE TABLE tblJetNotes (ID INTEGER PRIMARY KEY, note "
                                   "TEXT)")) ||
        !db.transaction())
        return failed(query);
    query.prepare(
        QStringLiteral("INSERT INTO tblJetSource (path, modified, size) VALUES (?, ?, ?)"));
    query.addBindValue(stamp.path);
    query.addBindValue(stamp.modifiedMs);
    query.addBindValue(stamp.size);
    if (!query.exec())
        return failed(query);
    QSqlQuery row(db);
    row.prepare(
        QStringLiteral("INSERT INTO tblMain (ID, body, note, page, roman) VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery note(db);
    note.prepare(QStringLiteral("INSERT INTO tblJetNotes (ID, note) VALUES (?, ?)"));
    qint64 done = 0;
    const qint64 total = qint64(sections.size());
    for (const Section& s : sections) {
        row.addBindValue(s.id);
        row.addBindValue(bound(s.body));
        row.addBindValue(bound(s.note));
        row.addBindValue(s.page);
        row.addBindValue(bound(s.roman));
        note.addBindValue(s.id);
        // The Jet file's note goes in here, not the one the reader sees; storing s.note would make
        // the reader's changes look like the file's own next time.
        note.addBindValue(bound(s.sourceNote));
        if (!row.exec())
            return failed(row);
        if (!note.exec())
            return failed(note);
        // Reports after every 256th section: 600 sections give calls at 256 and 512, and none at
        // the end.
        if (progress && ++done % 256 == 0 && !progress(done, total)) {
            cancelled = true;
            error = QStringLiteral("The conversion was cancelled.");
            db.rollback();
            return false;
        }
    }
    if (!db.commit())
        return failed(query);
    return true;
}

// The rename replaces a book already at the target in one step. Both paths have to be on the same
// file system, which holds because the temporary file is created beside the target.
bool replaceFile(const QString& from, const QString& to, QString& error) {
#ifdef Q_OS_WIN
    const std::filesystem::path a(from.toStdWString()), b(to.toStdWString());
#else
    const std::filesystem::path a(QFile::encodeName(from).toStdString()),
        b(QFile::encodeName(to).toStdString());
#endif
    // With an error code the rename reports failure here instead of throwing.
    std::error_code code;
    std::filesystem::rename(a, b, code);
    if (code) {
        error = QStringLiteral("The book cannot be put in place at %1: %2")
                    .arg(to, QString::fromStdString(code.message()));
        return false;
    }
    return true;
}

} // namespace

SourceStamp SourceStamp::of(const QString& path) {
    const QFileInfo info(path);
    // The canonical path is the same whichever symbolic link led to the file. It is empty for a
    // file that does not exist, and the absolute path is used then.
    const QString canonical = info.canonicalFilePath();
    return {canonical.isEmpty() ? info.absoluteFilePath() : canonical,
            info.lastModified().toMSecsSinceEpoch(), info.size()};
}

// Nothing at the target changes until replaceFile, so a failure or a cancellation before that
// leaves the earlier book as it was.
bool convertToBook(TableSource& source, const QString& target, const SourceStamp& stamp,
                   const ConvertProgress& progress, ConversionReport& report, QString& error,
                   const QString& notesFrom) {
    report = ConversionReport{};
    std::array<size_t, FieldCount> at{};
    if (!findFields(source.columns(), at, error))
        return false;

    OldBook old;
    // The notes come from the book about to be replaced unless another is named. If no such file
    // exists, old stays empty and every note comes from the Jet file.
    const QString earlier = notesFrom.isEmpty() ? target : notesFrom;
    if (QFileInfo::exists(earlier)) {
        QString why;
        // An unreadable earlier book stops the conversion, since going on could overwrite notes
        // that were never read.
        if (!readOldBook(earlier, old, why)) {
            error = QStringLiteral("The book %1 is in the way and cannot be read, so it is not "
                                   "replaced: %2")
                        .arg(earlier, why);
            return false;
        }
    }

    std::map<qint64, Section> sections;
    std::vector<QVariant> values;
    QString readError;
    while (source.next(values, readError)) {
        if (values.size() != source.columns().size()) {
            error = QStringLiteral("A row of tblMain does not have all its fields.");
            return false;
        }
        const QVariant& id = values[at[Id]];
        if (id.isNull()) {
            error = QStringLiteral("A section of tblMain has no ID.");
            return false;
        }
        Section s;
        s.id = id.toLongLong();
        const QVariant& page = values[at[Page]];
        if (page.isNull()) {
            error = QStringLiteral("The section with ID %1 has no page.").arg(s.id);
            return false;
        }
        s.page = page.toLongLong();
        s.body = bound(values[at[Body]]);
        s.sourceNote = bound(values[at[Note]]);
        s.roman = bound(values[at[Roman]]);
        // The Jet note stands unless the reader wrote one. If the file held "a" and the reader
        // made it "b", "b" wins even over a new "c" in the file; an untouched "a" gives way to
        // "c".
        s.note = s.sourceNote;
        const auto mine = old.sections.find(s.id);
        if (mine != old.sections.end() && writtenHere(old, mine->second)) {
            // Counts only notes that differ from the file's present one: if the file now says "b"
            // as well, nothing had to be kept against it.
            if (!sameNote(mine->second.note, s.sourceNote))
                ++report.notesKept;
            s.note = mine->second.note;
        }
        // emplace leaves the map alone when the ID is already there. The message takes the ID from
        // the row's value because s has been handed over by then.
        if (!sections.emplace(s.id, std::move(s)).second) {
            error = QStringLiteral("The table tblMain holds the ID %1 more than once; each "
                                   "section needs an ID of its own.")
                        .arg(id.toLongLong());
            return false;
        }
    }
    // The loop ends the same way at the last row and on a read error; only this text tells them
    // apart.
    if (!readError.isEmpty()) {
        error = readError;
        return false;
    }
    // No note of the reader's is dropped, even where the file lost its section.
    std::vector<Section> kept;
    // Old sections that the file lost and that hold no note of the reader's are left behind here.
    // Those kept carry their sourceNote along, so they count as the reader's again in the next
    // conversion.
    for (const auto& [id, s] : old.sections)
        if (!sections.count(id) && writtenHere(old, s))
            kept.push_back(s);
    if (!readKeptRows(old, kept, error)) {
        error = QStringLiteral("The book %1 cannot be read: %2").arg(old.path, error);
        return false;
    }
    // The map puts the kept sections in their place by ID. Moving the elements out leaves the size
    // of kept unchanged for the report.
    for (Section& s : kept)
        sections.emplace(s.id, std::move(s));
    report.sectionsKept = qint64(kept.size());
    std::vector<Section> ordered;
    ordered.reserve(sections.size());
    for (auto& [id, s] : sections)
        ordered.push_back(std::move(s));
    report.sections = qint64(ordered.size());

    QTemporaryFile temporary(target + QStringLiteral(".XXXXXX.part"));
    if (!temporary.open()) {
        error = QStringLiteral("The book cannot be written at %1: %2")
                    .arg(target, temporary.errorString());
        return false;
    }
    // Closed so that SQLite can open the file by its name; the object still deletes it on every
    // return before the rename.
    temporary.close();
    const QString part = temporary.fileName();
    bool cancelled = false;
    const bool written = writeBook(part, ordered, stamp, progress, error, cancelled);
    // A journal left by an interrupted write is not covered by the temporary file's own removal.
    QFile::remove(part + QStringLiteral("-journal"));
    if (!written) {
        if (!cancelled)
            error = QStringLiteral("The book cannot be written at %1: %2").arg(target, error);
        return false;
    }
    if (!replaceFile(part, target, error))
        return false;
    // Switched off only after the rename, when the file bears the target's name and there is
    // nothing left to delete.
    temporary.setAutoRemove(false);
    return true;
}

bool readSourceStamp(const QString& bookPath, SourceStamp& stamp) {
    // Tested first because SQLite would create a missing file on opening. A book without the table
    // tblJetSource, or with no row in it, also gives false, and stamp is then left unchanged.
    if (!QFileInfo(bookPath).isFile())
        return false;
    Connection connection(bookPath);
    if (!connection.isOpen())
        return false;
    QSqlQuery query(connection.db());
    if (!query.exec(QStringLiteral("SELECT path, modified, size FROM tblJetSource")) ||
        !query.next())
        return false;
    stamp = {query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toLongLong()};
    return true;
}

} // namespace orv
