#include "app/SettingsStore.h"

#include <QSettings>
#include <QVariant>

namespace orv {

namespace {
const QString groupName = QStringLiteral("Settings");
} // namespace

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("vardel"), QStringLiteral("vardel"))) {
    m_settings->beginGroup(groupName);
    indexKeys();
}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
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
    const QVariant v = m_settings->value(stored);
    // An unquoted text with commas in a hand-edited file comes back as a list; keep it as text.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

void SettingsStore::setValue(const QString& key, const QString& value) {
    QStringList& spellings = m_keys[key.toLower()];
    for (const QString& old : std::as_const(spellings)) {
        if (old != key)
            m_settings->remove(old);
    }
    m_settings->setValue(key, value);
    spellings = QStringList{key};
}

bool SettingsStore::contains(const QString& key) const {
    return !storedKey(key).isEmpty();
}

bool SettingsStore::sync() {
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

} // namespace orv
