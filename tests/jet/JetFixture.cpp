/*
 * Writes fake Jet files and plays the reader process on them. writeFakeJet puts the Jet signature
 * and a mark of its own in front of a behaviour number and a table in QDataStream form. In the
 * child process runFakeOrRealReader recognises the mark, rebuilds the table and acts out the
 * behaviour on standard output; a file without the mark goes to runJetReaderMain. The two share
 * nothing but the file layout, so values must be read in the order and integer width they were
 * written in.
 */
#include "JetFixture.h"

#include "jet/JetReadProcess.h"

#include <csignal>
#include <QDataStream>
#include <QFile>
#include <QThread>

namespace orv::test {

namespace {

// The length is given because the text holds zero bytes: 4 bytes and the 15 of the name make 19.
const QByteArray Signature("\x00\x01\x00\x00Standard Jet DB", 19);
const QByteArray FakeMark("orvanel fake jet");

} // namespace

void writeFakeJet(const QString& path, const MemoryTableSource& table, FakeReader behaviour) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(Signature);
    file.write(FakeMark);
    QDataStream out(&file);
    out << qint32(behaviour) << quint32(table.columns().size());
    for (const TableColumn& c : table.columns())
        out << c.name << qint32(c.kind);
    out << quint32(table.rows().size());
    for (const auto& row : table.rows())
        for (const QVariant& v : row)
            out << v;
}

int runFakeOrRealReader(int argc, char** argv) {
    QFile file(QFile::decodeName(argc > 2 ? argv[2] : ""));
    if (argc != 4 || !file.open(QIODevice::ReadOnly) || file.read(Signature.size()) != Signature ||
        file.read(FakeMark.size()) != FakeMark)
        return runJetReaderMain(argc, argv);
    // The reads above have moved the file past signature and mark, so the stream begins at the
    // behaviour number.
    QDataStream in(&file);
    qint32 behaviour = 0;
    quint32 columnCount = 0;
    in >> behaviour >> columnCount;
    std::vector<TableColumn> columns(columnCount);
    for (TableColumn& c : columns) {
        qint32 kind = 0;
        in >> c.name >> kind;
        c.kind = JetKind(kind);
    }
    quint32 rowCount = 0;
    in >> rowCount;
    MemoryTableSource table;
    table.setColumns(columns);
    for (quint32 r = 0; r < rowCount; ++r) {
        // Rows carry no length of their own, so the written table must have as many values in each
        // row as it has columns.
        std::vector<QVariant> row(columnCount);
        for (QVariant& v : row)
            in >> v;
        table.append(std::move(row));
    }
    QFile out;
    if (!out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 3;
    // Rows handed out one every few milliseconds.
    class Slow : public MemoryTableSource {
    public:
        using MemoryTableSource::MemoryTableSource;
        bool next(std::vector<QVariant>& row, QString& error) override {
            QThread::msleep(3);
            return MemoryTableSource::next(row, error);
        }
    };
    switch (FakeReader(behaviour)) {
    case FakeReader::Table:
        return writeJetTable(out, 4, table) ? 0 : 3;
    case FakeReader::Endless: {
        class Circle : public MemoryTableSource {
        public:
            using MemoryTableSource::MemoryTableSource;
            bool next(std::vector<QVariant>& row, QString&) override {
                // Needs a table with at least one row. The end is never reported, so the parent
                // has to stop the reading.
                row = rows().front();
                return true;
            }
        };
        Circle circle(table.columns(), table.rows());
        return writeJetTable(out, 4, circle) ? 0 : 3;
    }
    case FakeReader::Slow: {
        Slow slow(table.columns(), table.rows());
        return writeJetTable(out, 4, slow) ? 0 : 3;
    }
    case FakeReader::Crash:
        std::raise(SIGSEGV);
        return 3;
    case FakeReader::Hang:
        for (;;)
            QThread::sleep(1);
    case FakeReader::Garbage:
        // These bytes come with exit code 0, so the parent must judge what it receives, not just
        // how the child ended.
        out.write(QByteArray(64, '\x7f'));
        return 0;
    }
    return 3;
}

} // namespace orv::test
