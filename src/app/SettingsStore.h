#pragma once

#include <memory>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <utility>

namespace orv {

// The per-user settings store: application "vardel", section "Settings", text values.
// Keys compare without regard to case: a read finds the key whatever its case; a write first
// removes the same key in any other case, then writes it with the spelling given.
// Only a regular file is read: a folder, a pipe or a device in the file's place leaves the
// store empty (every key takes its default), and saving then says why it cannot be done.
// The file is read once; a save writes it whole through the checked writer, so a full disk
// leaves the earlier file as it was instead of an empty one.
class SettingsStore {
public:
    SettingsStore(); // the user's store (organization and application "vardel")
    explicit SettingsStore(const QString& iniPath); // a given file, for tests and tools
    ~SettingsStore();

    // The stored text, or defaultValue when the key is missing or holds no text.
    QString value(const QString& key, const QString& defaultValue = QString()) const;
    void setValue(const QString& key, const QString& value);
    bool contains(const QString& key) const;
    // Writes what was set to the file. False with error set to where and why when it could not.
    bool sync(QString& error);
    // The same, for callers that only need to know whether it worked.
    bool sync();
    // What the reader is to be told about a save that went through, once: that the file held
    // lines the reader could not take in, and where it was kept. Empty when there is nothing.
    QString takeNotice() { return std::exchange(m_notice, QString()); }

    // Where the settings are kept.
    const QString& fileName() const { return m_path; }

    // Reads the file again for the keys this run has not set or removed since its last save:
    // what another instance of the program wrote meanwhile is then seen here.
    void takeInFile();

private:
    void readFrom(QSettings& settings);
    QString storedKey(const QString& key) const;
    QString writeFailure() const;
    bool writeFile(QString& reason, QString& keptAs) const;

    QString m_path;
    QString m_unusable; // why the file is neither read nor written; empty when it is
    QString m_notice;
    bool m_rejected = false; // the reader rejected lines of the file as read at the start
    std::unique_ptr<QSettings> m_native; // the system's own store, where there is no file
    QVariantHash m_values;               // the group's keys as read or set, by their spelling
    // What this run set and removed: a save writes these over the file as it then is, so that
    // keys another instance of the program wrote meanwhile are kept, as the toolkit's own store
    // keeps them.
    QSet<QString> m_set;
    QSet<QString> m_removed;
    // Lower-case key -> the spellings present in the group, so a read needs no scan.
    QHash<QString, QStringList> m_keys;
};

} // namespace orv
