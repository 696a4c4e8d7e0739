// Books kept in the Jet format: the reading of Jet files (on public sample files), the reading
// process that contains a crash or a hang of the reader, the conversion of a table into a book
// with the notes kept, and the start of the program on a Jet file.
#include "JetFixture.h"

#include "app/Settings.h"
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "jet/BookConversion.h"
#include "jet/ConvertedBook.h"
#include "jet/JetBookOpen.h"
#include "jet/JetFile.h"
#include "jet/JetReadProcess.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/TextBox.h"

#include <cstring>
#include <QCryptographicHash>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTimer>

using namespace orv;
using namespace orv::test;

namespace {

// The public Jet samples: the folder ORVANEL_JET_SAMPLES names, else shared/jet-samples beside
// the project, or beside a folder above it (a second checkout of the project lies a level deeper).
QString samplesFolder() {
    // A folder named in the variable is returned without looking whether it exists or holds
    // anything; REQUIRE_SAMPLES() finds that out. An empty variable counts as unset.
    if (const QString given = qEnvironmentVariable("ORVANEL_JET_SAMPLES"); !given.isEmpty())
        return given;
    // cdUp() runs before the first look, so the search begins beside the project and not inside
    // it: for a project in /work/book it tries /work/shared/jet-samples, then /shared/jet-samples.
    // At the root cdUp() fails, which ends the loop.
    QDir up(QStringLiteral(ORV_SOURCE_DIR));
    while (up.cdUp()) {
        const QString folder = up.filePath(QStringLiteral("shared/jet-samples"));
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QString();
}

QString missingSamples() {
    const QString given = qEnvironmentVariable("ORVANEL_JET_SAMPLES");
    // missingSamplesSkipOrFail() looks for this sentence, with the folder filled in, in the output
    // of a child run, so the two texts must stay alike.
    return QStringLiteral("The public Jet sample files are not in %1.")
        .arg(given.isEmpty() ? QStringLiteral("shared/jet-samples beside the project") : given);
}

// Without the samples the tests that read them skip, or fail where a run must cover them
// (ORVANEL_REQUIRE_JET_SAMPLES=1).
#define REQUIRE_SAMPLES()                                                                          \
    if (!QFileInfo(samplesFolder() + QStringLiteral("/testV1997.mdb")).isFile()) {                 \
        if (qEnvironmentVariable("ORVANEL_REQUIRE_JET_SAMPLES") == QLatin1String("1"))             \
            QFAIL(qPrintable(missingSamples()));                                                   \
        QSKIP(qPrintable(missingSamples()));                                                       \
    }

QString sample(const char* name) {
    return samplesFolder() + QLatin1Char('/') + QLatin1String(name);
}

// All rows of a table read in this process.
std::vector<std::vector<QVariant>> readAll(const QString& path, const QString& table,
                                           std::vector<TableColumn>* columns = nullptr,
                                           int* version = nullptr) {
    // Reads without the child process that readJetTable() uses, so a crash in the reader would end
    // this test program. Any error does so too, through qFatal, and a caller can take the returned
    // rows as complete.
    QString error;
    auto file = JetFile::open(path, error);
    if (!file)
        qFatal("cannot open %s: %s", qPrintable(path), qPrintable(error));
    auto source = file->table(table, error);
    if (!source)
        qFatal("cannot read %s: %s", qPrintable(table), qPrintable(error));
    if (columns)
        *columns = source->columns();
    if (version)
        *version = file->version();
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> row;
    // next() returns false both at the end of the table and on a failure. Only the error text
    // tells the two apart, which is why it is looked at after the loop.
    while (source->next(row, error))
        rows.push_back(row);
    if (!error.isEmpty())
        qFatal("reading %s failed: %s", qPrintable(table), qPrintable(error));
    return rows;
}

QVariant field(const std::vector<TableColumn>& columns, const std::vector<QVariant>& row,
               const char* name) {
    // Looks up the place of the column by its exact name, as rows carry values without names. The
    // row must come from the same table as the columns, with one value for each.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == QLatin1String(name))
            return row[i];
    // qFatal does not return, so no value is needed after it.
    qFatal("no field %s", name);
}

// text("") gives an empty text, which is not Null; a Null field is written as QVariant(). Several
// tests depend on this difference.
QVariant text(const char* s) {
    return QString::fromUtf8(s);
}
// Holds the number as 64 bits, so an ID such as 3000000000 fits.
QVariant number(qint64 n) {
    return n;
}

// The order matters: bookTable() fills its rows in it, and refusesTablesThatAreNotBooks() changes
// columns and values by their place, with ID at 0, body at 1 and page at 3.
const std::vector<TableColumn> BookColumns = {{"ID", JetKind::LongInteger},
                                              {"body", JetKind::Memo},
                                              {"note", JetKind::Memo},
                                              {"page", JetKind::Integer},
                                              {"roman", JetKind::Text}};

// One section as the tests write it down. The fields stand in another order than the columns of
// the table, so that the note can come last and be left out, which makes it Null.
struct Sec {
    qint64 id;
    qint64 page;
    QVariant roman;
    QVariant body;
    QVariant note = QVariant();
};

MemoryTableSource bookTable(const std::vector<Sec>& sections) {
    MemoryTableSource table;
    table.setColumns(BookColumns);
    // Puts each section into the order of BookColumns. A value in the wrong place here would end
    // up in another field without any error from the compiler.
    for (const Sec& s : sections)
        table.append({number(s.id), s.body, s.note, number(s.page), s.roman});
    return table;
}

// The note stored in a book file for a section, Null as a null QVariant.
QVariant storedNote(const QString& book, qint64 id) {
    QVariant note;
    {
        // Uses a connection of its own under the name "peek", so the look into the file goes past
        // BookDatabase and shows what is really stored.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "peek");
        db.setDatabaseName(book);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(book));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT note FROM tblMain WHERE ID = ?"));
        q.addBindValue(id);
        // Three cases come out apart: a Null note is a null QVariant, an empty note is an empty
        // text, and a missing section is the text "<no section>".
        if (q.exec() && q.next())
            note = q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toString());
        else
            note = QStringLiteral("<no section>");
    }
    // The connection may be removed only when no QSqlDatabase or QSqlQuery object uses it any
    // more. That is why both live in the inner block, which ends just before this.
    QSqlDatabase::removeDatabase("peek");
    return note;
}

// Writes a note as the program does when the reader leaves the section.
void writeNoteAsReader(const QString& book, int id, const QString& note) {
    QString error;
    auto db = BookDatabase::open(book, error);
    // A failed QVERIFY2 leaves only this helper: the test is marked as failed, but its caller runs
    // on. The book is closed when db goes out of scope, so the note can be read back right after
    // the call.
    QVERIFY2(db, qPrintable(error));
    // writeNote() takes the place of the section in the book and not its ID, hence the step
    // through indexOfId().
    QVERIFY2(db->writeNote(db->indexOfId(id), note, error), qPrintable(error));
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A write that stores fewer bytes than given counts as a failure too, so no test goes on with
    // a cut file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // Hands the path back so that a file can be written and named in one expression.
    return path;
}

QByteArray digest(const QString& path) {
    // Stands for the whole content of a file: tests take it before and after an operation to show
    // that not one byte changed.
    return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256);
}

QStringList leftovers(const QString& folder) {
    // Finds files with ".part" in their names. Tests expect none after a conversion that failed,
    // was cancelled or finished.
    return QDir(folder).entryList({QStringLiteral("*.part*")}, QDir::Files);
}

// Sets a file's modification time, as an edit elsewhere would.
void touch(const QString& path, const QDateTime& when) {
    QFile f(path);
    // setFileTime() needs an open file. ReadWrite opens it without emptying it, so the content
    // stays as it is and only the time changes.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// One start of the program on a book path.
struct Start : ProgramStart {
    Start(const QString& settingsFile, const QString& book)
        : ProgramStart(settingsFile, onlyPath(book)) {}
};

} // namespace

// The tests share one temporary folder. They keep apart by using file names or subfolders of their
// own, or by removing or rewriting a file before they use it; a new test has to do the same. The
// program that reads Jet files is set again before each test.
class TestJet : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // A vardel.mdb in a folder of its own under the test's folder.
    QString bookIn(const char* folder) const {
        const QString path = dir.filePath(QLatin1String(folder) + QStringLiteral("/vardel.mdb"));
        // Creates the folder only. Each test puts its own vardel.mdb there, fake or copied from a
        // sample.
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }

private slots:
    void init() {
        // This test program serves as the reader of its own fake Jet files (and of real ones).
        setJetReaderProgram(QCoreApplication::applicationFilePath());
        // Without this, a converted book left by an earlier test or row could be found again, and
        // a first conversion would no longer be one.
        QDir(convertedBooksFolder()).removeRecursively();
    }
    void cleanup() { resetModule(); }

    // Missing samples skip the tests that read them, unless the run must cover them.
    void missingSamplesSkipOrFail_data() {
        QTest::addColumn<QString>("require"); // ORVANEL_REQUIRE_JET_SAMPLES; null for unset
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outcome");
        // The texts are the result lines as Qt Test prints them. Only the value "1" turns a skip
        // into a failure, so "yes" gives the same outcome as no switch at all.
        QTest::newRow("no switch") << QString() << 0 << "SKIP   : TestJet::readsTypedValues()";
        QTest::newRow("switch set") << "1" << 1 << "FAIL!  : TestJet::readsTypedValues()";
        QTest::newRow("switch set to another value")
            << "yes" << 0 << "SKIP   : TestJet::readsTypedValues()";
    }
    void missingSamplesSkipOrFail() {
        QFETCH(QString, require);
        QFETCH(int, status);
        QFETCH(QString, outcome);
        // An existing but empty folder. Named in ORVANEL_JET_SAMPLES it hides real samples from
        // the child, so the test gives the same result on a machine that has them.
        const QTemporaryDir empty;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVANEL_JET_SAMPLES"), empty.path());
        // The child would otherwise inherit the switch from a run that has it set, and the row
        // without a switch would fail there.
        if (require.isNull())
            environment.remove(QStringLiteral("ORVANEL_REQUIRE_JET_SAMPLES"));
        else
            environment.insert(QStringLiteral("ORVANEL_REQUIRE_JET_SAMPLES"), require);
        QProcess child;
        child.setProcessEnvironment(environment);
        // Runs this same test program again, limited to one test that begins with
        // REQUIRE_SAMPLES().
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("readsTypedValues")});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        // The exit code means something only after a normal exit, so that is checked first. Qt
        // Test returns the number of failures: 0 for a skip, 1 for the one failed test.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), status);
        QVERIFY2(out.contains(outcome), qPrintable(out));
        QVERIFY2(
            out.contains(
                QStringLiteral("The public Jet sample files are not in %1.").arg(empty.path())),
            qPrintable(out));
    }

    // --- The reading of Jet files, on the public samples ---

    void readsTypedValues() {
        // Must stand before any use of a sample, because the macro returns from the test when the
        // samples are missing.
        REQUIRE_SAMPLES();
        std::vector<TableColumn> columns;
        int version = 0;
        // The file names this table "Table1", as namesTheTablesWhenTblMainIsMissing() shows, so
        // asking for "table1" also checks that letter case does not matter.
        const auto rows =
            readAll(sample("testV1997.mdb"), QStringLiteral("table1"), &columns, &version);
        QCOMPARE(version, 3);
        QCOMPARE(columns.size(), size_t(9));
        QCOMPARE(columns[0].kind, JetKind::Text);
        QCOMPARE(columns[2].kind, JetKind::Byte);
        QCOMPARE(columns[3].kind, JetKind::Integer);
        QCOMPARE(columns[4].kind, JetKind::LongInteger);
        QCOMPARE(columns[6].kind, JetKind::DateTime);
        QCOMPARE(columns[8].kind, JetKind::Boolean);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1][0], text("abcdefg"));
        QCOMPARE(rows[1][1], text("hijklmnop"));
        QCOMPARE(rows[1][2], number(2));
        QCOMPARE(rows[1][3], number(222));
        QCOMPARE(rows[1][4], number(333333333));
        QCOMPARE(rows[1][8], QVariant(true));
        QCOMPARE(rows[0][0], text("a"));
        QCOMPARE(rows[0][4], number(0));
        QCOMPARE(rows[0][8], QVariant(false));
        QVERIFY(rows[0][6].isNull()); // a kind a book does not use reads as Null
    }

    void readsMemoCodePageAndNull_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("version");
        // Both files hold the same project, once in each format, so one set of expectations serves
        // for the two readings.
        QTest::newRow("Jet 3") << "test2V1997.mdb" << 3;
        QTest::newRow("Jet 4") << "test2V2000.mdb" << 4;
    }
    void readsMemoCodePageAndNull() {
        REQUIRE_SAMPLES();
        QFETCH(QString, file);
        QFETCH(int, version);
        std::vector<TableColumn> columns;
        int read = 0;
        const auto rows = readAll(samplesFolder() + QLatin1Char('/') + file,
                                  QStringLiteral("MSP_PROJECTS"), &columns, &read);
        QCOMPARE(read, version);
        QCOMPARE(rows.size(), size_t(1));
        const auto& row = rows[0];
        QCOMPARE(field(columns, row, "PROJ_ID"), number(1));
        QCOMPARE(field(columns, row, "PROJ_NAME"), text("Project1"));
        const QString author = field(columns, row, "PROJ_PROP_AUTHOR").toString();
        // The exact length is checked as well as the beginning and the end, so a text that lost or
        // gained characters in its middle would be noticed.
        QCOMPARE(author.size(), 348);
        QVERIFY(author.startsWith(QStringLiteral("Jon Iles this is a a vawesraso")));
        QVERIFY(author.endsWith(QStringLiteral("jflksjadf as")));
        // The pound sign lies outside ASCII, so it comes out right only if the text is decoded
        // with the encoding of its format.
        QCOMPARE(field(columns, row, "PROJ_OPT_CURRENCY_SYMBOL"), text("£"));
        // An unset Memo is Null, not the empty text.
        const QVariant category = field(columns, row, "PROJ_PROP_CATEGORY");
        QVERIFY(category.isNull());
        QCOMPARE(field(columns, row, "PROJ_PROP_COMPANY"), text("T"));
    }

    // The sample's 348-character Memo made into one of many pages: its stored text replaced by a
    // chain of long-value pages appended to a copy of the file, each page holding a part of it.
    void readsLongValuesSpreadOverPages_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("jet4");
        QTest::newRow("Jet 3") << "test2V1997.mdb" << false;
        QTest::newRow("Jet 4") << "test2V2000.mdb" << true;
    }
    void readsLongValuesSpreadOverPages() {
        REQUIRE_SAMPLES();
        QFETCH(QString, file);
        QFETCH(bool, jet4);
        // The sample is changed in memory and later written under another name, so the sample file
        // itself stays as it is.
        QByteArray bytes = fileBytes(samplesFolder() + QLatin1Char('/') + file);
        const int pageSize = jet4 ? 4096 : 2048;
        // Where a page keeps its number of rows; the start of the first row follows two bytes
        // later. Both offsets depend on the format, as does the page size.
        const int rowCountAt = jet4 ? 0x0c : 0x08;

        // Far beyond the library's usual 16 KB for one value, with letters that take three
        // bytes of UTF-8 (the euro sign is one byte of the Jet 3 code page).
        QString longText;
        // The running number makes each stretch of the text different, so a page that was left
        // out, doubled or read in the wrong order changes the result.
        for (int i = 0; longText.size() < 30000; ++i)
            longText += jet4 ? QStringLiteral("%1 Ωμέγα € 漢字 ").arg(i)
                             : QStringLiteral("%1 £ café € ").arg(i);
        QByteArray stored;
        if (jet4) {
            // Jet 4 keeps the text here as UTF-16, two bytes for each unit and the low byte first,
            // so 30000 characters take 60000 bytes.
            stored.resize(longText.size() * 2);
            qToLittleEndian<quint16>(longText.utf16(), longText.size(), stored.data());
        } else {
            for (QChar c : longText)
                stored += c == u'€' ? '\x80' : char(c.unicode()); // Windows-1252
        }

        // The memo's reference: its length with the flag of a value on one page of its own.
        const quint32 oldLength = jet4 ? 696 : 348;
        QByteArray reference(4, '\0');
        qToLittleEndian<quint32>(oldLength | 0x40000000u, reference.data());
        const qsizetype at = bytes.indexOf(reference);
        // The four bytes must occur exactly once in the file. With a second match the test could
        // overwrite something other than the reference it means.
        QVERIFY(at > 0 && bytes.indexOf(reference, at + 1) < 0);

        // One row a page: the next page's row pointer, then the part.
        const int partSize = pageSize - rowCountAt - 8;
        // Pages are numbered by their place in the file, so the first page appended gets the
        // number of pages the file had before.
        const quint32 firstPage = quint32(bytes.size() / pageSize);
        quint32 page = firstPage;
        for (qsizetype from = 0; from < stored.size(); from += partSize, ++page) {
            const QByteArray part = stored.mid(from, partSize);
            const bool last = from + partSize >= stored.size();
            QByteArray p(pageSize, '\0');
            p[0] = 0x01;
            p[1] = 0x01;
            p.replace(4, 4, "LVAL");
            // The row is placed at the end of its page, with the 4-byte pointer first and the text
            // behind it. A short last part therefore starts further back in the page.
            const quint16 start = quint16(pageSize - 4 - part.size());
            qToLittleEndian<quint16>(1, p.data() + rowCountAt);
            qToLittleEndian<quint16>(start, p.data() + rowCountAt + 2);
            // The pointer holds the page number shifted by 8 bits with the row in the low byte.
            // The next page is page + 1 and its row is 0; the last part has 0 to end the chain.
            qToLittleEndian<quint32>(last ? 0 : (page + 1) << 8, p.data() + start);
            p.replace(start + 4, part.size(), part);
            bytes += p;
        }
        // Several pages: the length without flags, the first page's row 0.
        qToLittleEndian<quint32>(quint32(stored.size()), bytes.data() + at);
        qToLittleEndian<quint32>(firstPage << 8, bytes.data() + at + 4);
        // Makes sure that the chain is really long. With parts of 2032 or 4076 bytes the text
        // takes about 15 pages.
        QVERIFY(page - firstPage >= 8);

        const QString copy = writeFile(dir.filePath(QStringLiteral("long-") + file), bytes);
        std::vector<TableColumn> columns;
        const auto rows = readAll(copy, QStringLiteral("MSP_PROJECTS"), &columns);
        QCOMPARE(field(columns, rows[0], "PROJ_PROP_AUTHOR").toString(), longText);
        // A field outside the replaced text must still read as before, which shows that the rest
        // of the row was not disturbed.
        QCOMPARE(field(columns, rows[0], "PROJ_OPT_CURRENCY_SYMBOL"), text("£"));
    }

    // A Memo whose reference was damaged (its length, its page or its row) is read exactly as it
    // was or not at all: the reading stops, naming the section, and never yields a changed text.
    void damagedMemoReferenceNeverChangesTheText_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<quint32>("value");
        for (const char* f : {"bookshapedV1997.mdb", "bookshapedV2000.mdb"}) {
            // Puts the file name before each row's name, so the same damage done to both files
            // gives two rows that can be told apart in the output.
            const auto add = [&](const char* what, const char* damage, quint32 value) {
                QTest::addRow("%s: %s", f, what) << f << damage << value;
            };
            // The lengths are in characters and the test doubles them for Jet 4. The true length,
            // 348, is left out because it would be no damage.
            for (quint32 length : {0u, 1u, 2u, 347u, 349u, 0x3fffffffu})
                add(qPrintable(QStringLiteral("length %1").arg(length)), "length", length);
            // These values replace the two top bits of the length and leave the length itself
            // right, so only the statement of where the text lies is wrong.
            add("stored in the row", "flags", 0x80000000u);
            add("spread over pages", "flags", 0u);
            add("both places", "flags", 0xc0000000u);
            for (int step : {-1, 1, 2})
                add(qPrintable(QStringLiteral("page %1%2").arg(step > 0 ? "+" : "").arg(step)),
                    "page+", quint32(step));
            add("page 0", "page", 0u);
            // The value 0xfffffffe is no page number but a mark: the test replaces it with the
            // page that holds the reference, which is known only once the file is read.
            add("the row's own page", "page", 0xfffffffeu);
            add("a page past the end", "page", 0xffffffu);
            for (quint32 row : {1u, 2u, 255u})
                add(qPrintable(QStringLiteral("row %1").arg(row)), "row", row);
        }
    }
    void damagedMemoReferenceNeverChangesTheText() {
        REQUIRE_SAMPLES();
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(quint32, value);
        const bool jet4 = file.contains(QLatin1String("2000"));
        const int pageSize = jet4 ? 4096 : 2048;
        QByteArray bytes = fileBytes(samplesFolder() + QLatin1Char('/') + file);
        const QString original = QStringLiteral("Jon Iles this is a a vawesraso");

        // The note's reference: the length with the flag of a value on one page of its own, then
        // the page and row it lies in.
        const quint32 stored = jet4 ? 696 : 348;
        QByteArray reference(4, '\0');
        qToLittleEndian<quint32>(stored | 0x40000000u, reference.data());
        const qsizetype at = bytes.indexOf(reference);
        // As in the test above, the reference must be found exactly once, or the damage might hit
        // other bytes.
        QVERIFY(at > 0 && bytes.indexOf(reference, at + 1) < 0);
        char* head = bytes.data() + at;
        // The four bytes after the length: the row in the low byte and the page in the three above
        // it. Each kind of page or row damage changes its own part and keeps the other.
        const quint32 pageRow = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (damage == QLatin1String("length")) {
            qToLittleEndian<quint32>(0x40000000u | (jet4 ? value * 2 : value), head);
        } else if (damage == QLatin1String("flags")) {
            qToLittleEndian<quint32>(value | stored, head);
        } else if (damage == QLatin1String("page+")) {
            qToLittleEndian<quint32>(pageRow + (value << 8), head + 4);
        } else if (damage == QLatin1String("page")) {
            // The offset of the reference divided by the page size is the number of the page it
            // lies in: offset 10000 with pages of 2048 bytes is page 4.
            const quint32 page = value == 0xfffffffeu ? quint32(at / pageSize) : value;
            qToLittleEndian<quint32>((page << 8) | (pageRow & 0xff), head + 4);
        } else {
            qToLittleEndian<quint32>((pageRow & ~0xffu) | value, head + 4);
        }
        const QString copy = writeFile(dir.filePath(QStringLiteral("memo-") + file), bytes);

        JetReadOptions options;
        // Damage may send the reader anywhere in the file, so a limit of 20 seconds keeps a row
        // from holding up the run.
        options.timeLimitMs = 20000;
        JetTable table;
        QString error;
        const ReadOutcome outcome =
            readJetTable(copy, QStringLiteral("tblMain"), options, {}, table, error);
        // Two results are right: the note exactly as long as it was and with its old beginning, or
        // a failure with the one message that names the field and the section. A shortened or
        // different text fits neither.
        if (outcome == ReadOutcome::Read) {
            const QString note =
                field(table.source.columns(), table.source.rows()[0], "note").toString();
            QCOMPARE(note.size(), 348);
            QVERIFY(note.startsWith(original));
        } else {
            QCOMPARE(outcome, ReadOutcome::Failed);
            QCOMPARE(error, QStringLiteral("The long text of the field note in the section with "
                                           "ID 1 is damaged."));
        }
    }

    void readsUnicodeRows() {
        REQUIRE_SAMPLES();
        std::vector<TableColumn> columns;
        int version = 0;
        const auto rows = readAll(sample("testUnicodeCompV2003.mdb"), QStringLiteral("Table"),
                                  &columns, &version);
        QCOMPARE(version, 4);
        QCOMPARE(rows.size(), size_t(8));
        const char* expected[] = {
            "only ascii chars", "ääkkösiä",      "Мир",   "ϰαὶ τότ' ἐγὼ Κύϰλωπα",
            "漢字仮名交じり文", "3L952_AB(¥!!V", "ümlaut"};
        // The first column numbers the rows from 1. This check covers all eight rows, while the
        // texts are compared for the first seven and the last is handled on its own.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(rows[size_t(i)][0], number(i + 1));
        for (int i = 0; i < 7; ++i) {
            QString got = rows[size_t(i)][1].toString();
            got.removeIf([](QChar c) { return c.unicode() < 0x20; }); // the sample's control bytes
            // The file writes some Greek accents in their compatibility forms.
            QCOMPARE(got.normalized(QString::NormalizationForm_C),
                     QString::fromUtf8(expected[i]).normalized(QString::NormalizationForm_C));
        }
        // The last row holds a long run of characters. It is searched for a few of them, from both
        // ends of ASCII and up to ÿ, and not compared as a whole.
        const QString every = rows[7][1].toString();
        for (const char* s : {"!", "~", "A", "z", "0", "9", "ÿ"})
            QVERIFY2(every.contains(QString::fromUtf8(s)), s);
    }

    void namesTheTablesWhenTblMainIsMissing() {
        REQUIRE_SAMPLES();
        JetTable table;
        QString error;
        QCOMPARE(
            readJetTable(sample("testV1997.mdb"), QStringLiteral("tblMain"), {}, {}, table, error),
            ReadOutcome::Failed);
        // The message lists the tables that are there, so someone who picked the wrong file can
        // see it from the message alone.
        QCOMPARE(error, QStringLiteral("The file holds no table tblMain (its tables: Table1, "
                                       "Table2, Table3, Table4)."));
    }

    void readsThroughTheProgramItself() {
        REQUIRE_SAMPLES();
        JetReadOptions options;
        // Replaces the test program, which init() set as the reader, by the real program, so this
        // test also covers the program's own handling of the reader call.
        options.program = QStringLiteral(ORV_PROGRAM);
        JetTable table;
        QString error;
        qint64 lastDone = -1, lastTotal = -1;
        const auto progress = [&](qint64 done, qint64 total) {
            lastDone = done;
            lastTotal = total;
            // Returning true lets the reading go on.
            return true;
        };
        // The table is named "Table" in the file, so this also checks that the search for it
        // ignores case when it runs through the child process.
        QCOMPARE(readJetTable(sample("testUnicodeCompV2003.mdb"), QStringLiteral("TABLE"), options,
                              progress, table, error),
                 ReadOutcome::Read);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(table.jetVersion, 4);
        QCOMPARE(table.source.rowCount(), 8);
        // The last report must say that all 8 of 8 rows are done; -1 would mean that progress was
        // never reported.
        QCOMPARE(lastDone, 8);
        QCOMPARE(lastTotal, 8);
        QCOMPARE(table.source.rows()[2][1], text("Мир"));
        QCOMPARE(table.source.columns()[0].name, QStringLiteral("ID"));
    }

    // --- The reading process contains what goes wrong in the reader ---

    void damagedSampleBecomesAMessage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        for (const char* f : {"test2V1997.mdb", "test2V2000.mdb", "testUnicodeCompV2003.mdb"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 truncated").arg(f))) << f << "truncate";
            QTest::newRow(qPrintable(QStringLiteral("%1 garbled").arg(f))) << f << "garble";
        }
    }
    void damagedSampleBecomesAMessage() {
        REQUIRE_SAMPLES();
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QByteArray bytes = fileBytes(samplesFolder() + QLatin1Char('/') + file);
        if (damage == QLatin1String("truncate")) {
            // Keeps the first third of the file, so the header is whole while the later pages are
            // gone.
            bytes.truncate(bytes.size() / 3);
        } else {
            // Every page after the header filled with a fixed pattern of noise.
            quint32 x = 12345;
            // The first 2048 bytes, with the signature at their start, stay as they are, so the
            // damage is met only after the file has been taken for a Jet file.
            for (qsizetype i = 0x800; i < bytes.size(); ++i) {
                // The start value is fixed, so each run makes the same noise and a failure can be
                // repeated. The arithmetic is unsigned and wraps round by definition.
                x = x * 1103515245u + 12345u;
                bytes[i] = char(x >> 16);
            }
        }
        const QString copy = writeFile(dir.filePath(damage + QLatin1Char('-') + file), bytes);

        JetReadOptions options;
        options.timeLimitMs = 20000;
        JetTable table;
        QString error;
        // The damage must end as Failed with a reason, not as a crash of this test program; the
        // reading in a child process is what makes that possible.
        QCOMPARE(readJetTable(copy, QStringLiteral("tblMain"), options, {}, table, error),
                 ReadOutcome::Failed);
        QVERIFY(!error.isEmpty());
    }

    void passwordProtectedFileIsRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("Jet 3") << "testV1997.mdb";
        QTest::newRow("Jet 4") << "test2V2000.mdb";
    }
    void passwordProtectedFileIsRefused() {
        REQUIRE_SAMPLES();
        QFETCH(QString, file);
        QByteArray bytes = fileBytes(samplesFolder() + QLatin1Char('/') + file);
        // The first character of the password, "p", under the mask of an empty one.
        bytes[0x42] = char(bytes[0x42] ^ 'p');
        const QString copy = writeFile(dir.filePath(QStringLiteral("password-") + file), bytes);
        JetTable table;
        QString error;
        QCOMPARE(readJetTable(copy, QStringLiteral("tblMain"), {}, {}, table, error),
                 ReadOutcome::Failed);
        QVERIFY2(error.startsWith(QStringLiteral("The file is protected by a password.")),
                 qPrintable(error));
    }

    void crashHangAndNoiseBecomeMessages_data() {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QString>("said");
        // Each row names a behaviour of the fake reader and a piece of the message it must lead
        // to. Noise ends in the same message as a crash, while an endless table is stopped by a
        // limit on its size.
        QTest::newRow("crash") << int(FakeReader::Crash) << "stopped unexpectedly";
        QTest::newRow("hang") << int(FakeReader::Hang) << "did not finish in time";
        QTest::newRow("noise") << int(FakeReader::Garbage) << "stopped unexpectedly";
        QTest::newRow("endless") << int(FakeReader::Endless) << "holds far more than a book";
    }
    void crashHangAndNoiseBecomeMessages() {
        QFETCH(int, behaviour);
        QFETCH(QString, said);
        const QString path = dir.filePath(QStringLiteral("fake.mdb"));
        // A long body, so that an endless table soon reaches the limit.
        writeFakeJet(path, bookTable({{1, 1, text("1"), QString(1 << 20, QChar(u'x'))}}),
                     FakeReader(behaviour));
        JetReadOptions options;
        // Only the hang waits for the silence to run out; the others end on their own.
        if (FakeReader(behaviour) == FakeReader::Hang)
            options.silenceLimitMs = 500;
        JetTable table;
        QString error;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(readJetTable(path, QStringLiteral("tblMain"), options, {}, table, error),
                 ReadOutcome::Failed);
        QVERIFY2(error.contains(said), qPrintable(error));
        // Bounds the time from the call to its result, so a reader that is noticed only after a
        // long wait fails the test even when the message is right.
        QVERIFY(timer.elapsed() < 10000);
    }

    void programThatIsNotThereIsAMessage() {
        const QString path = dir.filePath(QStringLiteral("fake.mdb"));
        // The file itself is a good one, so the only thing that can fail here is the start of the
        // reader.
        writeFakeJet(path, bookTable({{1, 1, text("1"), text("Body")}}));
        JetReadOptions options;
        options.program = dir.filePath(QStringLiteral("no-such-program"));
        JetTable table;
        QString error;
        QCOMPARE(readJetTable(path, QStringLiteral("tblMain"), options, {}, table, error),
                 ReadOutcome::Failed);
        QVERIFY2(error.startsWith(QStringLiteral("The reader of Jet files cannot be started")),
                 qPrintable(error));
    }

    // --- The conversion of a table into a book ---

    void convertsSectionsKeepingNullApartFromEmpty() {
        const QString target = dir.filePath(QStringLiteral("book.mdb"));
        // A book already at the target would be merged into the new one, as
        // mergeKeepsTheNotesWrittenHere() shows, so the conversion has to start without one.
        QFile::remove(target);
        const QString longText(40000, QChar(u'é'));
        // The first section has every field, the second only Nulls, the third only empty texts.
        // The fourth has an ID beyond 32 signed bits, a body of 40000 characters and no note.
        auto table = bookTable({
            {1, 1, text("1"), text("First"), text("A note")},
            {2, 1, QVariant(), QVariant(), QVariant()},
            {3, 2, text(""), text(""), text("")},
            {3000000000LL, 3, text("2"), longText},
        });
        ConversionReport report;
        QString error;
        const SourceStamp stamp{QStringLiteral("/books/vardel.mdb"), 1234, 99};
        QVERIFY2(convertToBook(table, target, stamp, {}, report, error), qPrintable(error));
        QCOMPARE(report.sections, 4);

        auto book = BookDatabase::open(target, error);
        QVERIFY2(book, qPrintable(error));
        const auto& r = book->records();
        QCOMPARE(r.size(), size_t(4));
        QCOMPARE(r[0].noteText(), QStringLiteral("A note"));
        // The Null flags are checked apart from the texts, since a Null and an empty text may look
        // alike once read as text.
        QVERIFY(r[1].bodyNull && r[1].noteNull && r[1].romanNull);
        QVERIFY(!r[2].bodyNull && !r[2].noteNull && !r[2].romanNull);
        QVERIFY(r[2].body().isEmpty() && r[2].note().isEmpty() && r[2].roman().isEmpty());
        QCOMPARE(r[3].bodyText(), longText);
        QCOMPARE(r[3].page, 3);
        // Closes the book before storedNote() opens the same file through its own connection.
        book.reset();
        QCOMPARE(storedNote(target, 3000000000LL), QVariant());

        SourceStamp back;
        // The stamp tells which source a book was made from. It must come back from the finished
        // file with all its values unchanged.
        QVERIFY(readSourceStamp(target, back));
        QCOMPARE(back, stamp);
    }

    void refusesTablesThatAreNotBooks_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("said");
        // The number picks a case in the switch of the test, which builds the faulty table. The
        // texts are whole messages and are compared exactly.
        QTest::newRow("missing fields") << 0 << "The table tblMain lacks the fields note, roman.";
        QTest::newRow("page as text")
            << 1 << "The field page of tblMain is a Text field; it must hold whole numbers.";
        QTest::newRow("body as number")
            << 2 << "The field body of tblMain is a Long Integer field; it must hold text.";
        QTest::newRow("ID as date")
            << 3 << "The field ID of tblMain is a Date/Time field; it must hold whole numbers.";
        QTest::newRow("no ID") << 4 << "A section of tblMain has no ID.";
        QTest::newRow("ID twice") << 5
                                  << "The table tblMain holds the ID 7 more than once; each "
                                     "section needs an ID of its own.";
        QTest::newRow("no page") << 6 << "The section with ID 8 has no page.";
    }
    void refusesTablesThatAreNotBooks() {
        QFETCH(int, fault);
        QFETCH(QString, said);
        auto table =
            bookTable({{7, 1, text("1"), text("Seven")}, {8, 1, text("1"), text("Eight")}});
        // The faults are made in copies of the columns and rows of a good table with the IDs 7 and
        // 8, so each case differs from a valid book in one point.
        std::vector<TableColumn> columns = BookColumns;
        std::vector<std::vector<QVariant>> rows = table.rows();
        switch (fault) {
        case 0:
            // Leaves out note and roman. The rows are cut to the same three places, ID, body and
            // page, because columns and values belong together by position.
            columns = {BookColumns[0], BookColumns[1], BookColumns[3]};
            for (auto& row : rows)
                row = {row[0], row[1], row[3]};
            break;
        case 1:
            // Only the declared kind changes and the values stay numbers, so the table must be
            // refused for its kind and not for what its rows hold.
            columns[3].kind = JetKind::Text;
            break;
        case 2:
            columns[1].kind = JetKind::LongInteger;
            break;
        case 3:
            columns[0].kind = JetKind::DateTime;
            break;
        case 4:
            // The fault is in the second row, so one good section comes before it, as in the next
            // two cases. The refusal must still leave nothing behind.
            rows[1][0] = QVariant();
            break;
        case 5:
            rows[1][0] = number(7);
            break;
        case 6:
            rows[1][3] = QVariant();
            break;
        }
        // A book made before stays exactly as it was.
        const QString target = dir.filePath(QStringLiteral("kept.mdb"));
        QFile::remove(target);
        ConversionReport report;
        QString error;
        auto good = bookTable({{1, 1, text("1"), text("Old"), text("My note")}});
        // Puts a good book with a note at the target first, so that the checks below have
        // something that could be harmed.
        QVERIFY(convertToBook(good, target, {}, {}, report, error));
        const QByteArray before = digest(target);

        MemoryTableSource bad(columns, rows);
        QVERIFY(!convertToBook(bad, target, {}, {}, report, error));
        QCOMPARE(error, said);
        // The earlier book must be the same to the last byte, and no .part file may remain,
        // whatever fault was found and however far the conversion had come.
        QCOMPARE(digest(target), before);
        QVERIFY(leftovers(dir.path()).isEmpty());
    }

    void mergeKeepsTheNotesWrittenHere() {
        const QString target = dir.filePath(QStringLiteral("merge.mdb"));
        QFile::remove(target);
        ConversionReport report;
        QString error;
        auto first = bookTable({
            {1, 1, text("1"), text("One"), text("file 1")},
            {2, 1, text("1"), text("Two")},
            {3, 2, text("1"), text("Three"), text("file 3")},
            {4, 2, text("1"), text("Four")},
            {5, 3, text("2"), text("Five")},
            {6, 3, text("2"), text("Six"), text("file 6")},
        });
        // The first conversion sets the starting point: the notes "file 1", "file 3" and "file 6"
        // are recorded as coming from the file, not from the reader.
        QVERIFY2(convertToBook(first, target, {}, {}, report, error), qPrintable(error));

        // The reader writes notes in this program: over a note of the file, on a section
        // without one, and on a section the file will lose.
        writeNoteAsReader(target, 1, QStringLiteral("mine 1"));
        writeNoteAsReader(target, 2, QStringLiteral("mine 2"));
        writeNoteAsReader(target, 5, QStringLiteral("mine 5"));

        // Meanwhile the Jet file was edited elsewhere.
        auto second = bookTable({
            {1, 1, text("1"), text("One"), text("file 1 edited")},
            {2, 1, text("1"), text("Two"), text("file 2 new")},
            {3, 2, text("1"), text("Three"), text("file 3 edited")},
            {4, 2, text("1"), text("Four"), text("file 4 new")},
            {6, 3, text("2"), text("Six edited")},
        });
        // The rules tested: a note written here wins over the file (1 and 2), a note that was not
        // touched here follows the file (3, 4 and 6), and a section missing from the file stays if
        // it carries a note written here (5).
        QVERIFY2(convertToBook(second, target, {}, {}, report, error), qPrintable(error));
        QCOMPARE(storedNote(target, 1), text("mine 1"));
        QCOMPARE(storedNote(target, 2), text("mine 2"));
        QCOMPARE(storedNote(target, 3), text("file 3 edited"));
        QCOMPARE(storedNote(target, 4), text("file 4 new"));
        QCOMPARE(storedNote(target, 5), text("mine 5"));
        QCOMPARE(storedNote(target, 6), QVariant()); // the file's note went, and none was ours
        // Sections 1 and 2 are the notes kept. Section 5 is counted apart, as a section kept, and
        // the total of 6 is the file's five sections and that one.
        QCOMPARE(report.notesKept, 2);
        QCOMPARE(report.sectionsKept, 1);
        QCOMPARE(report.sections, 6);
        {
            // The kept section is whole, not only its note.
            auto book = BookDatabase::open(target, error);
            QVERIFY2(book, qPrintable(error));
            // Found by its ID and not by a fixed place, since the test makes no claim about where
            // a kept section stands in the book.
            const Record& five = book->records()[size_t(book->indexOfId(5))];
            QCOMPARE(five.bodyText(), QStringLiteral("Five"));
            QCOMPARE(five.page, 3);
            QCOMPARE(five.roman(), QStringLiteral("2"));
            // Keeping notes does not freeze a section: the body of section 6 comes from the edited
            // file.
            QCOMPARE(book->records()[size_t(book->indexOfId(6))].bodyText(),
                     QStringLiteral("Six edited"));
        }

        // Converting the same file again changes nothing: the kept notes are still ours.
        auto again = bookTable({
            {1, 1, text("1"), text("One"), text("file 1 edited")},
            {3, 2, text("1"), text("Three"), text("file 3 edited")},
        });
        QVERIFY2(convertToBook(again, target, {}, {}, report, error), qPrintable(error));
        QCOMPARE(storedNote(target, 1), text("mine 1"));
        // The file now lacks section 2, but its note was written here, so the section stays.
        // Section 5 stays in the same way, now for the second time.
        QCOMPARE(storedNote(target, 2), text("mine 2"));
        QCOMPARE(storedNote(target, 3), text("file 3 edited"));
        QCOMPARE(storedNote(target, 5), text("mine 5"));
        // Section 4 left the file too, but its note had come from the file. Nothing written here
        // would be lost, so the section goes.
        QCOMPARE(storedNote(target, 4), QStringLiteral("<no section>"));
    }

    void failedOrCancelledWriteLeavesTheBookAsItWas_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("reading fails midway") << false;
        QTest::newRow("reader cancels") << true;
    }
    void failedOrCancelledWriteLeavesTheBookAsItWas() {
        QFETCH(bool, cancel);
        const QString target = dir.filePath(QStringLiteral("safe.mdb"));
        QFile::remove(target);
        ConversionReport report;
        QString error;
        auto first = bookTable({{1, 1, text("1"), text("One")}});
        QVERIFY(convertToBook(first, target, {}, {}, report, error));
        // With a note of the reader in the book, the comparison of digests below also covers
        // something that cannot be had again from the source.
        writeNoteAsReader(target, 1, QStringLiteral("mine"));
        const QByteArray before = digest(target);

        // A large table whose reading breaks off, or whose writing the reader cancels.
        class Breaking : public MemoryTableSource {
        public:
            using MemoryTableSource::MemoryTableSource;
            // The failure is a switch, so the same class serves both rows: it breaks off when set
            // and hands on the rows of its base class otherwise.
            bool breaks = false;
            int given = 0;
            bool next(std::vector<QVariant>& row, QString& error) override {
                // The count goes up before the comparison, so 700 rows come through and the call
                // for row 701 fails with an error text. Without that text the end would look like
                // a normal end of the table.
                if (breaks && ++given > 700) {
                    error = QStringLiteral("A row of the table is damaged.");
                    return false;
                }
                return MemoryTableSource::next(row, error);
            }
        };
        std::vector<Sec> many;
        // A thousand sections, enough to lie beyond both the break after 700 rows and the
        // cancelling at 512.
        for (int id = 1; id <= 1000; ++id)
            many.push_back({id, 1 + id / 10, text("1"), text("Body")});
        Breaking table(BookColumns, bookTable(many).rows());
        table.breaks = !cancel;
        qint64 calls = 0;
        const ConvertProgress progress = [&](qint64 done, qint64) {
            ++calls;
            // Returning false cancels. This happens at the first report of 512 or more sections,
            // so part of the new book is already written by then.
            return !(cancel && done >= 512);
        };
        QVERIFY(!convertToBook(table, target, {}, progress, report, error));
        QCOMPARE(error, cancel ? QStringLiteral("The conversion was cancelled.")
                               : QStringLiteral("A row of the table is damaged."));
        // Both ways of stopping must leave the old book byte for byte, its note included, with no
        // partial file beside it.
        QCOMPARE(digest(target), before);
        QCOMPARE(storedNote(target, 1), text("mine"));
        QVERIFY(leftovers(dir.path()).isEmpty());
        // Shows that the progress function was really asked; otherwise the cancelling could not
        // have come from it.
        if (cancel)
            QVERIFY(calls > 0);
    }

    void refusesToReplaceAFileThatIsNotABook() {
        const QString target =
            writeFile(dir.filePath(QStringLiteral("letter.txt")), "Dear reader,\n");
        auto table = bookTable({{1, 1, text("1"), text("One")}});
        ConversionReport report;
        QString error;
        QVERIFY(!convertToBook(table, target, {}, {}, report, error));
        // A wrong target path must not cost the user a file: whatever is there and is not a book
        // is named in the message and left alone.
        QVERIFY2(error.contains(QStringLiteral("is in the way")), qPrintable(error));
        QCOMPARE(fileBytes(target), QByteArray("Dear reader,\n"));
    }

    // --- Opening a Jet file: its converted book, found again ---

    void convertedBookIsFoundAgainAndRemadeWhenTheFileChanges() {
        const QString jet = bookIn("again");
        writeFakeJet(jet, bookTable({{1, 1, text("1"), text("One"), text("file 1")},
                                     {2, 1, text("1"), text("Two")},
                                     {3, 1, QVariant(), text(""), text("")}}));
        // Puts the file two days back, so the rewriting further down is sure to give it another
        // modification time, even where the file system keeps times coarsely.
        touch(jet, QDateTime::currentDateTime().addDays(-2));
        const QByteArray jetBytes = digest(jet);

        JetBookOpening opening;
        QString error;
        QCOMPARE(prepareJetBook(jet, {}, {}, opening, error), ReadOutcome::Read);
        // The two flags differ in meaning: converted says that a book was made during this call,
        // firstConversion that there was none for this path before. Here both hold.
        QVERIFY(opening.firstConversion && opening.converted);
        QCOMPARE(opening.bookPath, convertedBookPath(jet));
        QVERIFY(opening.bookPath.startsWith(convertedBooksFolder() + QLatin1Char('/')));
        // The converted book lies in the program's own folder and not beside the Jet file, whose
        // bytes must also be unchanged.
        QVERIFY(!opening.bookPath.startsWith(QFileInfo(jet).path()));
        QCOMPARE(digest(jet), jetBytes);
        {
            // Null and the empty text come through the reading process apart.
            QString why;
            auto book = BookDatabase::open(opening.bookPath, why);
            QVERIFY2(book, qPrintable(why));
            // Place 2 is the section with ID 3: its roman is Null while its body and note are
            // empty texts. The section before it has a Null note.
            const Record& r = book->records()[2];
            QVERIFY(r.romanNull && !r.bodyNull && !r.noteNull);
            QVERIFY(r.body().isEmpty() && r.note().isEmpty());
            QVERIFY(book->records()[1].noteNull);
        }
        writeNoteAsReader(opening.bookPath, 2, QStringLiteral("mine 2"));

        // Unchanged: opened at once, without starting the reader.
        JetReadOptions noReader;
        // With a reader that cannot be started, any attempt to read the Jet file would fail.
        // Success therefore shows that the book was opened without it.
        noReader.program = dir.filePath(QStringLiteral("no-such-program"));
        QCOMPARE(prepareJetBook(jet, noReader, {}, opening, error), ReadOutcome::Read);
        QVERIFY(!opening.converted && !opening.firstConversion);

        // Edited elsewhere: made again, with the note written here.
        writeFakeJet(jet, bookTable({{1, 1, text("1"), text("One"), text("file 1 edited")},
                                     {2, 1, text("1"), text("Two"), text("file 2")}}));
        QCOMPARE(prepareJetBook(jet, {}, {}, opening, error), ReadOutcome::Read);
        QVERIFY(opening.converted && !opening.firstConversion);
        // The two notes follow the merge rules: the first was not touched here and takes the
        // file's edit, the second was written here and wins over "file 2".
        QCOMPARE(storedNote(opening.bookPath, 1), text("file 1 edited"));
        QCOMPARE(storedNote(opening.bookPath, 2), text("mine 2"));

        // Edited again into something that cannot be read: the earlier book, with a warning.
        writeFakeJet(jet, bookTable({}), FakeReader::Crash);
        // The outcome is still Read, because there is a usable book from before; the reason for
        // the failure goes into the warning. Without an earlier book the same fault would have
        // nothing to fall back on.
        QCOMPARE(prepareJetBook(jet, {}, {}, opening, error), ReadOutcome::Read);
        QVERIFY(!opening.converted);
        QVERIFY2(opening.warning.contains(QStringLiteral("stopped unexpectedly")),
                 qPrintable(opening.warning));
        QCOMPARE(storedNote(opening.bookPath, 2), text("mine 2"));

        // Another file of the same name elsewhere has a book of its own.
        const QString other = dir.filePath(QStringLiteral("other/vardel.mdb"));
        // The path alone decides the name of the converted book, so this can be compared without
        // the other file being there.
        QVERIFY(convertedBookPath(other) != convertedBookPath(jet));
    }

    void toolReportsAFileThatIsNotABook() {
        REQUIRE_SAMPLES();
        const QString out = dir.filePath(QStringLiteral("tool-out.mdb"));
        QProcess tool;
        tool.start(QStringLiteral(ORV_JET2BOOK), {sample("test2V2000.mdb"), out});
        QVERIFY(tool.waitForFinished(30000));
        // The tool reports the fault by exit code 1 and a message on the error output, and it must
        // not leave an output file.
        QCOMPARE(tool.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(tool.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("no table tblMain (its tables: MSP_PROJECTS)")),
                 qPrintable(said));
        QVERIFY(!QFileInfo::exists(out));
    }

    void movedFileKeepsTheNotesOfItsEarlierBook() {
        const QString before = bookIn("moved-from");
        const QString after = bookIn("moved-to");
        writeFakeJet(before, bookTable({{1, 1, text("1"), text("One"), text("file 1")},
                                        {2, 1, text("1"), text("Two")}}));
        JetBookOpening opening;
        QString error;
        QCOMPARE(prepareJetBook(before, {}, {}, opening, error), ReadOutcome::Read);
        const QString earlier = opening.bookPath;
        // This note exists only in the converted book, not in the Jet file, so it can reach the
        // new place only from the earlier book.
        writeNoteAsReader(earlier, 2, QStringLiteral("mine 2"));

        // The reader moves the book to another of the places it is looked for.
        QVERIFY(QFile::rename(before, after));
        QCOMPARE(prepareJetBook(after, {}, {}, opening, error), ReadOutcome::Read);
        QVERIFY(opening.firstConversion); // the notes now live elsewhere: the reader is told
        QVERIFY(opening.bookPath != earlier);
        QCOMPARE(storedNote(opening.bookPath, 1), text("file 1"));
        QCOMPARE(storedNote(opening.bookPath, 2), text("mine 2"));
        QCOMPARE(storedNote(earlier, 2), text("mine 2")); // and nothing was taken from the old

        // A different file of the same name finds no notes of another.
        const QString stranger = bookIn("stranger");
        // This file has a section with ID 2 as well. If notes were taken over by file name and ID
        // alone, "mine 2" would turn up here.
        writeFakeJet(stranger, bookTable({{2, 1, text("1"), text("Two, another book")}}));
        QCOMPARE(prepareJetBook(stranger, {}, {}, opening, error), ReadOutcome::Read);
        QCOMPARE(storedNote(opening.bookPath, 2), QVariant());
    }

    // --- The progress dialog of a large file ---

    void largeFileShowsProgressAndCanBeCancelled_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("to the end") << false;
        QTest::newRow("cancelled") << true;
    }
    void largeFileShowsProgressAndCanBeCancelled() {
        QFETCH(bool, cancel);
        const QString jet = bookIn("large");
        std::vector<Sec> sections;
        // With a few milliseconds for each of the 400 rows the reading lasts long enough for the
        // dialog to appear and for the timer to see it.
        for (int id = 1; id <= 400; ++id)
            sections.push_back({id, 1 + id / 4, text("1"), text("A section of a large book.")});
        writeFakeJet(jet, bookTable(sections), FakeReader::Slow);

        // Watch the dialog as the reader would, and press Cancel once it shows.
        int seen = 0, highest = 0;
        QString label;
        QTimer watch;
        watch.setInterval(20);
        // The timer can fire while bookFileFor() is still running because the dialog keeps events
        // going. This is the only way to look at the dialog, as the call returns after it is gone.
        connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(w);
                // The object name keeps other progress dialogs out, and the check for visibility
                // keeps out one that exists but has not been shown yet.
                if (!dialog || w->objectName() != QLatin1String("frmConvert") || !w->isVisible())
                    continue;
                ++seen;
                // Keeps the highest value seen, so it does not matter at which moment the last
                // look happens.
                highest = std::max(highest, dialog->value());
                if (label.isEmpty())
                    label = dialog->labelText();
                if (cancel)
                    dialog->cancel();
            }
        });
        watch.start();
        FakeMessages messages;
        QString error;
        const QString book = bookFileFor(jet, error);
        watch.stop();

        QVERIFY(seen > 0);
        QVERIFY2(label.contains(jet), qPrintable(label));
        QVERIFY(highest > 0);
        QVERIFY(leftovers(convertedBooksFolder()).isEmpty());
        if (cancel) {
            // Cancelling gives an empty path with an empty error, and this pair is how a caller
            // tells it from a failure, which comes with a text.
            QVERIFY(book.isEmpty());
            QVERIFY(error.isEmpty()); // the reader chose it: nothing to report
            QVERIFY(messages.shown.isEmpty());
            // No converted book may be left: the next start would otherwise find part of one.
            QVERIFY(!QFileInfo::exists(convertedBookPath(jet)));
        } else {
            QCOMPARE(book, convertedBookPath(jet));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(messages.shown.size(), 1); // where the notes are kept from now on
            QString why;
            auto opened = BookDatabase::open(book, why);
            // complete() is checked before the count, so a book that opens but was not finished
            // does not pass.
            QVERIFY2(opened && opened->complete(why), qPrintable(why));
            QCOMPARE(opened->records().size(), size_t(400));
        }
    }

    // The bar of a conversion is gone when the notice of where the notes are kept comes, and
    // does not show itself over the notice while the reader reads it.
    void noticeAfterAConversionStandsAlone() {
        const QString jet = bookIn("notice");
        writeFakeJet(jet, bookTable({{1, 1, text("1"), text("The one section.")}}),
                     FakeReader::Table);
        // The Exit of earlier tests asked every event loop to end; an application loop run once
        // clears that, so that the notice waits for its answer.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        bool noticeSeen = false;
        bool barShown = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* notice = QApplication::activeModalWidget();
            // Until the notice is up the poll has nothing to do. It waits for a message box, as a
            // progress dialog can be the active modal window as well.
            if (!qobject_cast<QMessageBox*>(notice))
                return;
            // Stopped before the wait: qWait() runs the event loop, and the timer would otherwise
            // call this handler again from inside itself.
            poll.stop();
            noticeSeen = true;
            QTest::qWait(800); // past the bar's own wait before it shows
            for (QWidget* w : QApplication::topLevelWidgets())
                barShown = barShown || (qobject_cast<QProgressDialog*>(w) && w->isVisible());
            // bookFileFor() waits for the answer to the notice, so closing it is what lets the
            // call below return.
            notice->close();
        });
        poll.start();
        QString error;
        QCOMPARE(bookFileFor(jet, error), convertedBookPath(jet));
        QVERIFY(noticeSeen);
        QVERIFY(!barShown);
    }

    // --- The start of the program on a Jet file ---

    void startOnAJetFileThatIsNotABook() {
        REQUIRE_SAMPLES();
        // The program itself is the reader here, as in real use.
        setJetReaderProgram(QStringLiteral(ORV_PROGRAM));
        const QString jet = bookIn("notbook");
        QVERIFY(QFile::copy(sample("testV1997.mdb"), jet));
        const QString settings = dir.filePath(QStringLiteral("notbook.ini"));
        FakeMessages messages;
        Start start(settings, jet);
        // The start must end with one critical message that names the file and the reason.
        QVERIFY(!start.loaded);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, Messages::Icon::Critical);
        QVERIFY2(messages.shown[0].text.contains(jet), qPrintable(messages.shown[0].text));
        QVERIFY2(messages.shown[0].text.contains(QStringLiteral("no table tblMain")),
                 qPrintable(messages.shown[0].text));
        // A failed start must leave no trace: neither a stored setting nor a converted book that a
        // later start would take for a good one.
        QVERIFY(storedSettingKeys(settings).isEmpty());
        QVERIFY(!QFileInfo::exists(convertedBookPath(jet)));
    }

    // --restore-notes on a Jet book, given by its path or found as the book in use, writes into
    // the copy that holds the book's notes (made first when the book was never opened), names
    // the copy, and leaves the Jet file as it was.
    void restoreNotesReachesTheCopyOfAJetBook_data() {
        QTest::addColumn<bool>("byPath");
        QTest::newRow("the Jet file given") << true;
        QTest::newRow("the book in use") << false;
    }
    void restoreNotesReachesTheCopyOfAJetBook() {
        REQUIRE_SAMPLES();
        QFETCH(bool, byPath);
        const QString dataHome =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // The book in use: the first place the program looks.
        const QString jet =
            byPath ? bookIn("restore") : dataHome + QStringLiteral("/vardel/vardel.mdb");
        QDir().mkpath(QFileInfo(jet).path());
        // QFile::copy() does not overwrite, so a file left from an earlier run has to go first.
        QFile::remove(jet);
        QVERIFY(QFile::copy(sample("bookshapedV2000.mdb"), jet));
        const QByteArray jetBytes = digest(jet);
        // Where the program keeps the copy: its own data folder, under the name the start uses.
        const QString copy = dataHome + QStringLiteral("/vardel/vardel/converted/") +
                             QFileInfo(convertedBookPath(jet)).fileName();
        // The first restore has to make the copy itself, so none may be there.
        QFile::remove(copy);
        // A complete backup with one note. The stated size must fit the text that follows:
        // "restored" is 8 bytes long.
        const QString backup = writeFile(dir.filePath(QStringLiteral("restore.txt")),
                                         "Orvanel notes backup\nBook: elsewhere\nWritten: "
                                         "2026-12-20T06:35:01.123Z\nNotes: 1\n\nID 1, 8 bytes\n"
                                         "restored\n");
        const auto restore = [&](QString& out) {
            QProcess program;
            QStringList arguments{QStringLiteral("--restore-notes"), backup};
            if (byPath)
                arguments << jet;
            program.start(QStringLiteral(ORV_PROGRAM), arguments);
            if (!program.waitForFinished(60000))
                return -1;
            // Both outputs are joined, so the checks do not depend on which of the two a message
            // goes to.
            out = QString::fromLocal8Bit(program.readAllStandardOutput() +
                                         program.readAllStandardError());
            return program.exitCode();
        };

        QString out;
        QCOMPARE(restore(out), 0);
        // The copy is named in the message because the notes are there and not in the file the
        // user gave.
        QVERIFY2(out.contains(QStringLiteral("copied for this program to %1").arg(copy)),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Restored 1 note from %1 into %2, in the sections "
                                             "with the IDs 1.")
                                  .arg(backup, copy)),
                 qPrintable(out));
        QCOMPARE(storedNote(copy, 1), text("restored"));

        // Once the copy is there, the restore goes into it and keeps what else it holds.
        writeNoteAsReader(copy, 1, QStringLiteral("Written here"));
        QCOMPARE(restore(out), 0);
        // The wording differs from the first run: the copy exists now and is used, not made again.
        QVERIFY2(out.contains(QStringLiteral("its notes are kept in the copy %1").arg(copy)),
                 qPrintable(out));
        QCOMPARE(storedNote(copy, 1), text("restored"));
        QCOMPARE(digest(jet), jetBytes);
        // This file lies where the program looks for its book, so a start in a later test could
        // find it. The other file is in a folder of its own and can stay.
        if (!byPath)
            QFile::remove(jet);
    }

    void startOnAJetBookTellsOnceAndKeepsTheNotes() {
        const QString jet = bookIn("start");
        std::vector<Sec> sections;
        for (int id = 1; id <= 12; ++id)
            sections.push_back({id, 1 + (id - 1) / 2, text("1"),
                                QString(QStringLiteral("Section %1 text.")).arg(id)});
        sections[0].note = text("From the file");
        writeFakeJet(jet, bookTable(sections));
        const QByteArray jetBytes = digest(jet);
        const QDateTime jetTime = QFileInfo(jet).lastModified();
        const QString settings = dir.filePath(QStringLiteral("start.ini"));
        const QString book = convertedBookPath(jet);
        {
            // The block ends the first run of the program: the window and the fake messages are
            // gone before the stored note is read and the next start begins.
            FakeMessages messages;
            Start start(settings, jet);
            QVERIFY(start.loaded);
            QCOMPARE(messages.shown.size(), 1);
            // The first start tells the reader once, in a plain information, where the Jet file is
            // and where the book with the notes is kept.
            QCOMPARE(messages.shown[0].icon, Messages::Icon::Information);
            QVERIFY(messages.shown[0].text.contains(jet));
            QVERIFY(messages.shown[0].text.contains(book));
            QVERIFY(controls(start.window)
                        .txtMain->text()
                        .startsWith(QStringLiteral("Section 1 text.")));
            QCOMPARE(controls(start.window).txtNote->text(), QStringLiteral("From the file"));
            controls(start.window).txtNote->setPlainText(QStringLiteral("Written here"));
            // The note is written to the book by leaving the window. Its place in the file is
            // checked only after that.
            QVERIFY(start.window.close());
        }
        QCOMPARE(storedNote(book, 1), text("Written here"));
        {
            FakeMessages messages;
            Start again(settings, jet);
            QVERIFY(again.loaded);
            // The book is already there and the Jet file unchanged, so the second start has
            // nothing to tell.
            QVERIFY(messages.shown.isEmpty());
            QCOMPARE(controls(again.window).txtNote->text(), QStringLiteral("Written here"));
            QVERIFY(again.window.close());
        }
        // The Jet file was only read.
        QCOMPARE(digest(jet), jetBytes);
        // The modification time is checked as well as the content, since a changed time alone
        // would make the file count as edited.
        QCOMPARE(QFileInfo(jet).lastModified(), jetTime);

        // Edited elsewhere into a file the reader cannot read: the book as it was, with the note.
        writeFakeJet(jet, bookTable(sections), FakeReader::Crash);
        // A minute later than before, so the file counts as edited even if the rewriting above
        // falls within the same tick of the file system's clock.
        touch(jet, jetTime.addSecs(60));
        {
            FakeMessages messages;
            Start damaged(settings, jet);
            // An unreadable Jet file does not stop the program when a converted book exists. It
            // starts with that book and gives a warning, not the critical message of a start
            // without one.
            QVERIFY(damaged.loaded);
            QCOMPARE(messages.shown.size(), 1);
            QCOMPARE(messages.shown[0].icon, Messages::Icon::Exclamation);
            QVERIFY2(messages.shown[0].text.contains(jet), qPrintable(messages.shown[0].text));
            QVERIFY(messages.shown[0].text.contains(QStringLiteral("stopped unexpectedly")));
            QCOMPARE(controls(damaged.window).txtNote->text(), QStringLiteral("Written here"));
            QVERIFY(damaged.window.close());
        }
    }
};

int main(int argc, char** argv) {
    // The tests start this program as their reader, so this comes before all else: as the reader
    // it must answer the reading process and set up neither the test environment nor a window
    // application.
    if (argc > 1 && std::strcmp(argv[1], JetReaderArgument) == 0)
        return runFakeOrRealReader(argc, argv);
    // Declared before the application, so it is destroyed after it: the folder is still there
    // while the application shuts down. The environment is prepared before QApplication is
    // created.
    QTemporaryDir environment;
    prepareEnvironment(environment);
    QApplication app(argc, argv);
    TestJet test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jet.moc"
