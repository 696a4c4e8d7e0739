/*
 * Reads a Jet table in a separate process, so that a damaged file which crashes or hangs the
 * library ends the child and not the program. The parent's readJetTable starts the reader program
 * with a path and a table name; there runJetReaderMain opens the file and writes the table to
 * standard output as frames. The parent's FrameReader checks these frames and fills a JetTable
 * from them. A good stream is one Header, then the Rows, then Done; an Error frame may end it
 * earlier, even before the Header.
 */
#include "jet/JetReadProcess.h"

#include "jet/JetFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

namespace orv {

namespace {

// Each frame: a 32-bit big-endian length, then the payload in QDataStream form, whose first
// byte says what it holds.
enum FrameType : quint8 { Header = 'H', Row = 'R', Error = 'E', Done = 'D' };
// These numbers travel in the stream, so writeValue and readValue must agree on them.
enum ValueTag : quint8 { NullValue = 0, Number = 1, Text = 2, YesNo = 3 };

// Fixed on both sides, since the reader program may be another executable than the parent and
// QDataStream's default form depends on the Qt it runs with.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;
// Also catches bytes that are no length at all: the letters "Warn" read as one give 1,466,004,078,
// far over this limit of 268,435,456.
constexpr quint32 MaxFrameBytes = 256u * 1024u * 1024u;
// A book is a few megabytes; a damaged table that seems to go on for ever stops here, before it
// fills the memory.
constexpr qint64 MaxStreamBytes = 512ll * 1024 * 1024;
// Needed besides the byte limit, because short rows cost little on the way but much in memory: a
// row of five Nulls is 10 bytes (4 of length, 1 of type, 5 tags), so five million of them are only
// 50 MB of stream.
constexpr qint64 MaxRows = 5'000'000;

// Builds one frame at a time in memory, because the length goes out before the payload. Call
// begin, write the fields to the stream it returns, then call end.
class FrameWriter {
public:
    explicit FrameWriter(QIODevice& out) : m_out(out) {}

    // The reference returned is good only until end or the next begin, which destroy the stream
    // behind it.
    QDataStream& begin(FrameType type) {
        m_payload.clear();
        m_stream = std::make_unique<QDataStream>(&m_payload, QIODevice::WriteOnly);
        m_stream->setVersion(StreamVersion);
        *m_stream << quint8(type);
        return *m_stream;
    }
    // Sends the length and then the payload; a Done frame, for example, is the five bytes 00 00 00
    // 01 44. False when either write falls short, after which the stream cannot be continued.
    bool end() {
        m_stream.reset();
        const quint32 length = qToBigEndian(quint32(m_payload.size()));
        return m_out.write(reinterpret_cast<const char*>(&length), sizeof length) ==
                   qint64(sizeof length) &&
               m_out.write(m_payload) == m_payload.size();
    }
    bool error(const QString& text) {
        begin(Error) << text;
        return end();
    }

private:
    QIODevice& m_out;
    QByteArray m_payload;
    std::unique_ptr<QDataStream> m_stream;
};

// Whatever is not Null, Boolean or text goes as a whole number through toLongLong, so a fraction
// would be lost. JetTableSource yields no such value: it leaves the kinds it does not read as
// Null.
void writeValue(QDataStream& stream, const QVariant& value) {
    if (value.isNull()) {
        stream << quint8(NullValue);
    } else if (value.typeId() == QMetaType::Bool) {
        stream << quint8(YesNo) << value.toBool();
    } else if (value.typeId() == QMetaType::QString) {
        stream << quint8(Text) << value.toString();
    } else {
        stream << quint8(Number) << value.toLongLong();
    }
}

// False only for an unknown tag. A payload that ends too soon shows in the stream's status
// instead, which the caller must check after the last value.
bool readValue(QDataStream& stream, QVariant& value) {
    quint8 tag = 0;
    stream >> tag;
    switch (tag) {
    case NullValue:
        value = QVariant();
        return true;
    case YesNo: {
        bool b = false;
        stream >> b;
        value = b;
        return true;
    }
    case Text: {
        QString s;
        stream >> s;
        // A text that arrived empty is the empty text, never Null.
        value = s.isNull() ? QString(QLatin1String("")) : s;
        return true;
    }
    case Number: {
        qint64 n = 0;
        stream >> n;
        value = n;
        return true;
    }
    default:
        return false;
    }
}

// The parent's reading of the child's frames as they arrive.
class FrameReader {
public:
    explicit FrameReader(JetTable& out) : m_out(out) {}

    // Takes what arrived; false when the stream is not what a reader sends.
    bool take(const QByteArray& bytes) {
        // Counts every byte ever received, not what the buffer holds now, so removing used bytes
        // below does not loosen the limit.
        m_received += bytes.size();
        if (m_received > MaxStreamBytes) {
            m_tooMany = true;
            return false;
        }
        m_buffer.append(bytes);
        while (m_buffer.size() - m_offset >= 4) {
            const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_offset);
            // Zero is refused because each frame holds at least its type byte.
            if (length == 0 || length > MaxFrameBytes)
                return fail();
            // The rest of this frame has not arrived; m_offset stays at its length, which is read
            // again with the next bytes.
            if (m_buffer.size() - m_offset - 4 < qsizetype(length))
                break;
            const QByteArray payload = m_buffer.mid(m_offset + 4, length);
            m_offset += 4 + qsizetype(length);
            if (!frame(payload))
                return false;
        }
        // Used bytes are dropped only once they pass 1 MiB, since moving the remainder down after
        // every small frame would be slow.
        if (m_offset > 1024 * 1024) {
            m_buffer.remove(0, m_offset);
            m_offset = 0;
        }
        return true;
    }

    bool headerSeen() const { return m_header; }
    bool done() const { return m_done; }
    const QString& error() const { return m_error; }
    qint64 rows() const { return m_rows; }
    qint64 total() const { return m_total; }
    bool tooMany() const { return m_tooMany; }

private:
    bool fail() {
        m_garbled = true;
        return false;
    }

    // Keeps the order of the stream: one Header before any Row or Done, and nothing after Done or
    // Error.
    bool frame(const QByteArray& payload) {
        QDataStream stream(payload);
        stream.setVersion(StreamVersion);
        quint8 type = 0;
        stream >> type;
        if (m_done)
            return fail();
        switch (type) {
        case Header: {
            if (m_header)
                return fail();
            qint32 version = 0;
            quint32 count = 0;
            stream >> version >> count;
            // Bounds the loop below, whose count comes from the stream.
            if (count > 4096)
                return fail();
            std::vector<TableColumn> columns;
            for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
                QString name;
                qint32 kind = 0;
                stream >> name >> kind;
                if (kind < 0 || kind > qint32(JetKind::Other))
                    return fail();
                columns.push_back({name, JetKind(kind)});
            }
            stream >> m_total;
            if (stream.status() != QDataStream::Ok)
                return fail();
            m_out.jetVersion = version;
            m_out.source.setColumns(std::move(columns));
            m_header = true;
            return true;
        }
        case Row: {
            if (!m_header)
                return fail();
            if (++m_rows > MaxRows) {
                m_tooMany = true;
                return false;
            }
            std::vector<QVariant> row(m_out.source.columns().size());
            for (QVariant& value : row)
                if (!readValue(stream, value))
                    return fail();
            // The row must fill its frame exactly. With five columns, a row of four values reads
            // past the end, and one of six leaves bytes over; both are refused.
            if (stream.status() != QDataStream::Ok || !stream.atEnd())
                return fail();
            m_out.source.append(std::move(row));
            return true;
        }
        case Error:
            stream >> m_error;
            // An empty text is refused because readJetTable knows a reported error by its text not
            // being empty.
            if (stream.status() != QDataStream::Ok || m_error.isEmpty())
                return fail();
            m_done = true;
            return true;
        case Done:
            if (!m_header)
                return fail();
            m_done = true;
            return true;
        default:
            return fail();
        }
    }

    JetTable& m_out;
    QByteArray m_buffer;
    // How much of m_buffer has been taken already; the next frame's length starts here.
    qsizetype m_offset = 0;
    bool m_header = false;
    bool m_done = false;
    bool m_garbled = false;
    bool m_tooMany = false;
    QString m_error;
    qint64 m_rows = 0;
    qint64 m_total = 0;
    qint64 m_received = 0;
};

const QString Damaged =
    QStringLiteral("The file cannot be read as a Jet database: the reading of it "
                   "stopped unexpectedly (the file may be damaged).");

// The program used when the options name none; while this is empty too, readJetTable starts the
// running program's own file.
QString& readerProgram() {
    static QString program;
    return program;
}

} // namespace

void setJetReaderProgram(const QString& program) {
    readerProgram() = program;
}

bool writeJetTable(QIODevice& out, int version, TableSource& table) {
    FrameWriter writer(out);
    QDataStream& header = writer.begin(Header);
    header << qint32(version) << quint32(table.columns().size());
    for (const TableColumn& column : table.columns())
        header << column.name << qint32(column.kind);
    header << table.rowCount();
    if (!writer.end())
        return false;
    std::vector<QVariant> row;
    QString error;
    // next returns false both at the end and on a damaged row; only the error text tells them
    // apart. Rows sent before the damage have reached the parent by then.
    while (table.next(row, error)) {
        QDataStream& stream = writer.begin(Row);
        for (const QVariant& value : row)
            writeValue(stream, value);
        if (!writer.end())
            return false;
    }
    if (!error.isEmpty())
        return writer.error(error);
    writer.begin(Done);
    return writer.end();
}

bool writeJetError(QIODevice& out, const QString& error) {
    return FrameWriter(out).error(error);
}

// The result is the child's exit code: 1 when the file or table cannot be opened and the error was
// sent, 3 when the output fails. A damaged row met later is sent as an Error frame too, yet gives
// 0.
int runJetReader(const QString& path, const QString& tableName, QIODevice& out) {
    QString error;
    // Declared before the table so that it is destroyed after it: the table source still uses the
    // library's handle when it is freed.
    const std::unique_ptr<JetFile> file = JetFile::open(path, error);
    std::unique_ptr<TableSource> table = file ? file->table(tableName, error) : nullptr;
    if (!table)
        return writeJetError(out, error) ? 1 : 3;
    return writeJetTable(out, file->version(), *table) ? 0 : 3;
}

int runJetReaderMain(int argc, char** argv) {
    // The program, JetReaderArgument, the path and the table name.
    if (argc != 4)
        return 2;
    // Text comes out of the library as UTF-8 whatever the locale of the session.
    qputenv("MDB_ICONV", "UTF-8");
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY); // the frames are bytes, not lines of text
#endif
    int frames = 1;
#ifdef Q_OS_UNIX
    // The frames go out on a copy of standard output, and anything the library prints goes to
    // standard error, so that no stray line can break a frame.
    frames = ::dup(1);
    if (frames < 0 || ::dup2(2, 1) < 0)
        return 3;
#endif
    // Unbuffered, so that each row reaches the parent as it is read: the parent shows progress
    // and takes a long silence for a hang.
    QFile out;
    if (!out.open(frames, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 3;
    return runJetReader(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), out);
}

// On Failed or Cancelled, out may hold the columns and rows that arrived before, so use it only
// after Read.
ReadOutcome readJetTable(const QString& path, const QString& table, const JetReadOptions& options,
                         const ReadProgress& progress, JetTable& out, QString& error) {
    out = JetTable{};
    QProcess process;
    QString program = options.program.isEmpty() ? readerProgram() : options.program;
    if (program.isEmpty())
        program = QCoreApplication::applicationFilePath();
    process.setProgram(program);
    process.setArguments({QString::fromLatin1(JetReaderArgument), path, table});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(30000)) {
        error = QStringLiteral("The reader of Jet files cannot be started: %1")
                    .arg(process.errorString());
        return ReadOutcome::Failed;
    }

    FrameReader reader(out);
    QElapsedTimer elapsed;
    QElapsedTimer silence;
    elapsed.start();
    silence.start();
    // Ends the child before returning, so that none stays behind with the file open.
    const auto stop = [&](const QString& why, ReadOutcome outcome) {
        process.kill();
        process.waitForFinished(5000);
        error = why;
        return outcome;
    };
    // Below any row count, so progress is called once with 0 rows as soon as the header is in.
    qint64 shown = -1;
    for (;;) {
        // Asked before the output is read, not after: when the child has ended, this pass still
        // takes its last frames before the loop is left.
        const bool running = process.state() != QProcess::NotRunning;
        if (running)
            process.waitForReadyRead(50);
        const QByteArray bytes = process.readAllStandardOutput();
        process.readAllStandardError(); // the library's warnings; drained so it never blocks
        if (!bytes.isEmpty()) {
            silence.restart();
            if (!reader.take(bytes)) {
                if (reader.tooMany())
                    return stop(
                        QStringLiteral("The table %1 holds far more than a book.").arg(table),
                        ReadOutcome::Failed);
                return stop(Damaged, ReadOutcome::Failed);
            }
        }
        if (reader.headerSeen() && progress && reader.rows() != shown) {
            shown = reader.rows();
            if (!progress(shown, reader.total()))
                return stop(QStringLiteral("The reading was cancelled."), ReadOutcome::Cancelled);
        }
        if (!running)
            break;
        // The silence limit ends a child that hangs; the time limit ends one that goes on sending
        // without finishing.
        if (elapsed.elapsed() > options.timeLimitMs || silence.elapsed() > options.silenceLimitMs)
            return stop(QStringLiteral("The file cannot be read as a Jet database: the reading of "
                                       "it did not finish in time (the file may be damaged)."),
                        ReadOutcome::Failed);
    }
    process.waitForFinished(5000);
    // Looked at before the exit code, which would otherwise hide the child's own message behind
    // the general one, or, being 0 after a damaged row, not show the failure.
    if (!reader.error().isEmpty()) {
        error = reader.error();
        return ReadOutcome::Failed;
    }
    // An exit code of 0 is not enough: without the Done frame the table may be cut short.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !reader.done()) {
        error = Damaged;
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

} // namespace orv
