#pragma once

#include <functional>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

namespace orv {

// Why nothing may be written at the path, told before anything opens it: a folder, a pipe, a
// device or a socket stands there ("It is a pipe, not a regular file."). Opening a pipe for
// writing waits for a reader for ever, and putting a file in its place would destroy it. Empty
// when the path holds a regular file or nothing.
QString notWritableReason(const QString& path);

// A file that is written whole or not at all. The bytes go into a new file beside the target,
// which takes the target's place only once every write, the flush to the disk and the close
// went through; on any failure the new file is removed and an earlier file at the target stays
// as it was. Every step is checked: a full disk may let a write through into a buffer and fail
// only when the buffer goes out, so nothing is taken as written until it is on the disk.
class WholeFile {
public:
    explicit WholeFile(const QString& target);
    ~WholeFile(); // removes the new file unless it was put in place
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Makes the new file beside the target; false when the target is no regular file, cannot be
    // written over, or its folder takes no new file.
    bool open();
    bool write(QByteArrayView bytes);
    // Gives the new file to a writer that fills it by its path (the PDF of a print): closes it
    // here and returns its path. That writer must be done with it before commit().
    QString handOver();
    // Puts the new file in place of the target once it is on the disk. `complete` checks a file
    // another writer filled, by its path; false, with a reason, stops the commit.
    using Check = std::function<bool(const QString& path, QString& reason)>;
    bool commit(const Check& complete = {});

    QString target() const { return m_target; }
    // What went wrong, for the reader: the bare reason, without the path.
    QString error() const { return m_error; }

private:
    bool fail(const QString& reason);
    void discard();

    QString m_target;
    QString m_temporary;
    QFile m_file;
    qint64 m_written = 0;
    bool m_committed = false;
    QString m_error;
};

// Removes the new files that WholeFile left beside the targets in the folder when the program
// was killed in the middle of a write: those of a target whose name matches one of the patterns
// ("notes-*.txt", "vardel.conf") and last changed before `before`. A younger one may be the
// write of another instance going on.
void removeLeftoverNewFiles(const QString& folder, const QStringList& targets,
                            const QDateTime& before);

// Writes the bytes as the whole content of the file through a WholeFile. False with the bare
// reason on failure; an earlier file is then left as it was.
bool writeWholeFile(const QString& path, QByteArrayView bytes, QString& error);

} // namespace orv
