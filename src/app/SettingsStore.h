#pragma once

#include <memory>
#include <QHash>
#include <QString>
#include <QStringList>

class QSettings;

namespace orv {

// The per-user settings store: application "vardel", section "Settings", text values.
// Keys compare without regard to case: a read finds the key whatever its case; a write first
// removes the same key in any other case, then writes it with the spelling given.
class SettingsStore {
public:
    SettingsStore(); // the user's store (QSettings, organization and application "vardel")
    explicit SettingsStore(const QString& iniPath); // a given file, for tests and tools
    ~SettingsStore();

    // The stored text, or defaultValue when the key is missing.
    QString value(const QString& key, const QString& defaultValue = QString()) const;
    void setValue(const QString& key, const QString& value);
    bool contains(const QString& key) const;
    // Writes pending changes to the file; false when the file could not be written.
    bool sync();

private:
    void indexKeys();
    QString storedKey(const QString& key) const;

    std::unique_ptr<QSettings> m_settings;
    // Lower-case key -> the spellings present in the group, so a read needs no scan.
    QHash<QString, QStringList> m_keys;
};

} // namespace orv
