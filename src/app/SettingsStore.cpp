#include "app/SettingsStore.h"

#include "book/FileKind.h"
#include "output/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

namespace orv {

namespace {

const QString groupName = QStringLiteral("Settings");
const QString settingsFile = QStringLiteral("settings file");

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// The file the user's store lives in: where QSettings keeps organization "vardel", application
// "vardel", named here so that it can be looked at before anything reads it.
QString userSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vardel/vardel.conf");
}
#endif

} // namespace

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
SettingsStore::SettingsStore() : SettingsStore(userSettingsPath()) {}
#else
// The system's own store (the registry, a property list) has no file to stand in for.
SettingsStore::SettingsStore()
    : m_native(std::make_unique<QSettings>(QStringLiteral("vardel"), QStringLiteral("vardel"))) {
    m_path = m_native->fileName();
    readFrom(*m_native);
}
#endif

SettingsStore::SettingsStore(const QString& iniPath) : m_path(iniPath) {
    // Opening a pipe for reading waits for a writer, so nothing but a file is opened.
    if (isNonFile(iniPath)) {
        m_unusable = notAFileReason(iniPath, settingsFile);
        return;
    }
    // Read once and let go: a QSettings left with changes would write the file again, unchecked,
    // when it ends.
    QSettings settings(iniPath, QSettings::IniFormat);
    m_rejected = settings.status() == QSettings::FormatError;
    readFrom(settings);
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::readFrom(QSettings& settings) {
    const QString prefix = groupName + QLatin1Char('/');
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        if (key.startsWith(prefix) && !key.mid(prefix.size()).contains(QLatin1Char('/')))
            m_values.insert(key.mid(prefix.size()), settings.value(key));
    }
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        m_keys[it.key().toLower()].append(it.key());
}

void SettingsStore::takeInFile() {
    if (!m_unusable.isEmpty() || m_native || isNonFile(m_path))
        return;
    QVariantHash unsaved;
    for (const QString& key : std::as_const(m_set))
        unsaved.insert(key, m_values.value(key));
    m_values.clear();
    m_keys.clear();
    {
        QSettings settings(m_path, QSettings::IniFormat);
        readFrom(settings);
    }
    for (const QString& key : std::as_const(m_removed))
        m_values.remove(key);
    for (auto it = unsaved.cbegin(); it != unsaved.cend(); ++it) {
        // The spelling this run set stands alone, as setValue() left it.
        for (const QString& other : m_keys.value(it.key().toLower()))
            m_values.remove(other);
        m_values.insert(it.key(), it.value());
    }
    m_keys.clear();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        m_keys[it.key().toLower()].append(it.key());
}

// The spelling under which the key is stored, or an empty string. When a hand-edited file holds
// the key in several cases, the exact spelling wins, then the first one found.
QString SettingsStore::storedKey(const QString& key) const {
    const auto it = m_keys.constFind(key.toLower());
    if (it == m_keys.constEnd() || it->isEmpty())
        return QString();
    return it->contains(key) ? key : it->first();
}

QString SettingsStore::value(const QString& key, const QString& defaultValue) const {
    const QString stored = storedKey(key);
    if (stored.isEmpty())
        return defaultValue;
    const QVariant v = m_values.value(stored);
    // An unquoted text with commas in a hand-edited file comes back as a list; keep it as text.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    // A hand-edited "@Variant(...)" that does not read, or reads as no text, is no value.
    if (!v.isValid() || !v.canConvert<QString>())
        return defaultValue;
    return v.toString();
}

void SettingsStore::setValue(const QString& key, const QString& value) {
    QStringList& spellings = m_keys[key.toLower()];
    for (const QString& old : std::as_const(spellings)) {
        if (old == key)
            continue;
        m_values.remove(old);
        m_set.remove(old);
        m_removed.insert(old);
    }
    m_values.insert(key, value);
    m_set.insert(key);
    m_removed.remove(key);
    spellings = QStringList{key};
}

bool SettingsStore::contains(const QString& key) const {
    return !storedKey(key).isEmpty();
}

QString SettingsStore::writeFailure() const {
    const QFileInfo info(m_path);
    if (const QString reason = notAFileReason(m_path, settingsFile);
        info.exists() && !reason.isEmpty())
        return reason;
    if (info.exists())
        return QStringLiteral("The file cannot be written.");
    return QStringLiteral("Its folder %1 cannot be written.")
        .arg(QDir::toNativeSeparators(info.absolutePath()));
}

namespace {

using Entries = QList<std::pair<QString, QVariant>>;

const QString readBackFailure =
    QStringLiteral("Its text did not read back as written in the temporary folder "
                   "(is that disk full?).");

// Makes the text QSettings writes for the entries in the scratch folder and reads it back under
// a name no QSettings has seen (so from the disk, not from its cache). `lost` takes the keys that
// did not come back as they went in, word for word.
bool makeText(const QTemporaryDir& scratch, const QString& name, const Entries& all,
              QByteArray& bytes, QStringList& lost, QString& reason) {
    const QString made = scratch.filePath(name + QStringLiteral(".made"));
    const QString check = scratch.filePath(name + QStringLiteral(".check"));
    {
        QSettings out(made, QSettings::IniFormat);
        for (const auto& [key, value] : all)
            out.setValue(key, value);
        out.sync();
        if (out.status() != QSettings::NoError) {
            reason = QStringLiteral("Its text could not be made in the temporary folder.");
            return false;
        }
    }
    QFile text(made);
    if (!text.rename(check) || !text.open(QIODevice::ReadOnly)) {
        reason = text.errorString();
        return false;
    }
    bytes = text.readAll();
    text.close();
    const QSettings back(check, QSettings::IniFormat);
    if (back.status() != QSettings::NoError) {
        reason = readBackFailure;
        return false;
    }
    const QStringList backKeys = back.allKeys();
    const QSet<QString> present(backKeys.cbegin(), backKeys.cend());
    lost.clear();
    for (const auto& [key, value] : all) {
        if (!present.contains(key) || back.value(key) != value)
            lost.append(key);
    }
    return true;
}

// A name beside the settings file for the file as it was, not yet taken.
QString unreadableCopyName(const QString& path) {
    const QString base =
        path + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace

// The file's text is made by QSettings in a folder of its own, read back and compared, and only
// then written in place through the checked writer. A file the reader could not take in whole
// (lines it rejected, or keys that do not come back as it read them) is kept as it was beside it
// first, and the keys that do read are written.
bool SettingsStore::writeFile(QString& reason, QString& keptAs) const {
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        reason = QStringLiteral("No temporary folder could be made: ") + scratch.errorString();
        return false;
    }
    const QString prefix = groupName + QLatin1Char('/');
    Entries all;
    bool rejected = false;
    {
        // The file as it is now (nothing is set through this one, so it never writes).
        const QSettings current(m_path, QSettings::IniFormat);
        // QSettings says so only to the first reader of a file it keeps in its cache.
        rejected = m_rejected || current.status() == QSettings::FormatError;
        const QStringList keys = current.allKeys();
        for (const QString& key : keys) {
            const QString inGroup = key.startsWith(prefix) ? key.mid(prefix.size()) : QString();
            if (!m_set.contains(inGroup) && !m_removed.contains(inGroup))
                all.append({key, current.value(key)});
        }
    }
    for (const QString& key : std::as_const(m_set))
        all.append({prefix + key, m_values.value(key)});
    QByteArray bytes;
    QStringList lost;
    if (!makeText(scratch, QStringLiteral("all"), all, bytes, lost, reason))
        return false;
    if (!lost.isEmpty()) {
        // What this run set is plain text, which always reads back: when it did not, the disk
        // is at fault, not the file.
        for (const QString& key : std::as_const(lost)) {
            if (key.startsWith(prefix) && m_set.contains(key.mid(prefix.size()))) {
                reason = readBackFailure;
                return false;
            }
        }
        const QSet<QString> dropped(lost.cbegin(), lost.cend());
        all.removeIf([&](const auto& entry) { return dropped.contains(entry.first); });
        if (!makeText(scratch, QStringLiteral("readable"), all, bytes, lost, reason))
            return false;
        if (!lost.isEmpty()) {
            reason = readBackFailure;
            return false;
        }
        rejected = true;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        reason = writeFailure();
        return false;
    }
    QString kept;
    // A file gone since the start has nothing left to keep.
    if (rejected && QFileInfo::exists(m_path)) {
        QFile earlier(m_path);
        QString why;
        kept = unreadableCopyName(m_path);
        if (!earlier.open(QIODevice::ReadOnly)) {
            why = earlier.errorString();
        } else if (const QByteArray text = earlier.readAll(); earlier.error() != QFile::NoError) {
            why = earlier.errorString();
        } else {
            writeWholeFile(kept, text, why);
        }
        if (!why.isEmpty()) {
            reason = QStringLiteral("It holds lines that cannot be read, and a copy of it could "
                                    "not be kept as %1: %2")
                         .arg(QDir::toNativeSeparators(kept), why);
            return false;
        }
    }
    QString why;
    if (writeWholeFile(m_path, bytes, why)) {
        keptAs = kept;
        return true;
    }
    // The earlier file stays as it was, so the copy of it is not needed.
    if (!kept.isEmpty())
        QFile::remove(kept);
    // A folder or file that may not be written is said as before; anything else (a full disk)
    // by the writer's own reason.
    const QFileInfo file(m_path);
    reason = (!QFileInfo(folder).isWritable() || (file.exists() && !file.isWritable()))
                 ? writeFailure()
                 : why;
    return false;
}

bool SettingsStore::sync(QString& error) {
    const auto fail = [&](const QString& reason) {
        error = QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + reason;
        return false;
    };
    if (!m_unusable.isEmpty())
        return fail(m_unusable);
    // Something put in the file's place since the start is not written into either.
    if (isNonFile(m_path))
        return fail(writeFailure());
    if (m_set.isEmpty() && m_removed.isEmpty())
        return true;
    if (m_native) {
        const QString prefix = groupName + QLatin1Char('/');
        for (const QString& key : std::as_const(m_removed))
            m_native->remove(prefix + key);
        for (const QString& key : std::as_const(m_set))
            m_native->setValue(prefix + key, m_values.value(key));
        m_native->sync();
        if (m_native->status() != QSettings::NoError)
            return fail(writeFailure());
    } else {
        QString reason;
        QString keptAs;
        if (!writeFile(reason, keptAs))
            return fail(reason);
        m_rejected = false;
        if (!keptAs.isEmpty())
            m_notice = QStringLiteral("The settings file %1 held lines that could not be read. "
                                      "It was kept as it was in %2, and the settings were saved "
                                      "without those lines.")
                           .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(keptAs));
    }
    m_set.clear();
    m_removed.clear();
    return true;
}

bool SettingsStore::sync() {
    QString ignored;
    return sync(ignored);
}

} // namespace orv
