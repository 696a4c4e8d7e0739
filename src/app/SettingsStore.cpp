#include "app/SettingsStore.h"

#include "book/FileKind.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariant>
#include <tuple>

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
    : m_settings(std::make_unique<QSettings>(QStringLiteral("vardel"), QStringLiteral("vardel"))) {
    m_path = m_settings->fileName();
    m_settings->beginGroup(groupName);
    indexKeys();
}
#endif

SettingsStore::SettingsStore(const QString& iniPath) : m_path(iniPath) {
    // Opening a pipe for reading waits for a writer, so nothing but a file is opened.
    if (isNonFile(iniPath)) {
        m_unusable = notAFileReason(iniPath, settingsFile);
        return;
    }
    m_settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    m_readStatus = m_settings->status();
    m_settings->beginGroup(groupName);
    indexKeys();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::indexKeys() {
    m_keys.clear();
    const QStringList keys = m_settings->childKeys();
    for (const QString& key : keys)
        m_keys[key.toLower()].append(key);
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
    if (!m_settings)
        return m_unsaved.value(stored);
    const QVariant v = m_settings->value(stored);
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
        if (m_settings)
            m_settings->remove(old);
        m_unsaved.remove(old);
    }
    if (m_settings)
        m_settings->setValue(key, value);
    else
        m_unsaved.insert(key, value);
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

bool SettingsStore::sync(QString& error) {
    const auto fail = [&](const QString& reason) {
        error = QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + reason;
        return false;
    };
    if (!m_settings)
        return fail(m_unusable);
    // Something put in the file's place since the start is not written into either.
    if (isNonFile(m_path))
        return fail(writeFailure());
    const QFileInfo before(m_path);
    const auto stamp = [](const QFileInfo& info) {
        return std::tuple(info.exists(), info.size(), info.lastModified(),
                          info.metadataChangeTime());
    };
    const auto old = stamp(before);
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError)
        return fail(writeFailure());
    // A file that did not read cleanly keeps that status, which hides a failed write; a write
    // replaces the file, so a file left exactly as it was was not written.
    if (m_readStatus != QSettings::NoError && stamp(QFileInfo(m_path)) == old)
        return fail(writeFailure());
    return true;
}

bool SettingsStore::sync() {
    QString ignored;
    return sync(ignored);
}

} // namespace orv
