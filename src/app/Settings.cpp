/*
 * Carries the module's display settings, community name, last section, recent books and bookmarks
 * to and from the text values of a SettingsStore. Loading passes each display value through a
 * small typed reader, and text that fails its check gives way to a default, so one bad entry does
 * not spoil the others. Saving puts text into the store first, and the file is written only when
 * the store is synced. Bookmarks are merged instead of simply overwritten: a slot counts as
 * changed when it differs from what the store last read or was given. That comparison therefore
 * has to come before the store takes in the file again.
 */
#include "app/Settings.h"

#include "app/SettingsStore.h"
#include "base/Module.h"
#include "output/DisplayOptions.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace orv {

namespace {

// This is 0xFFFFFF, the largest 24-bit number.
constexpr qint32 MaxColor = 16777215;
// Longer than any font family name in use.
constexpr qsizetype MaxFontNameLength = 100;

std::optional<qint16> readInt16(const SettingsStore& store, const QString& key) {
    if (!store.contains(key))
        return std::nullopt;
    bool ok = false;
    // The conversion must take the whole trimmed text and fit 16 bits: " 12 " gives 12, while
    // "12.5", "0x10", an empty text and "40000" all clear ok and count as no value.
    const short n = store.value(key).trimmed().toShort(&ok, 10);
    return ok ? std::optional<qint16>(n) : std::nullopt;
}

std::optional<qint32> readInt32(const SettingsStore& store, const QString& key) {
    if (!store.contains(key))
        return std::nullopt;
    bool ok = false;
    const int n = store.value(key).trimmed().toInt(&ok, 10);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

// A number outside low to high is replaced by the fallback, not moved to the nearer bound: with a
// low of 1, a stored 0 gives the fallback, not 1. Both bounds themselves are accepted.
qint16 readRanged(const SettingsStore& store, const QString& key, qint16 low, qint16 high,
                  qint16 fallback) {
    const auto n = readInt16(store, key);
    return n && *n >= low && *n <= high ? *n : fallback;
}

qint32 readColor(const SettingsStore& store, const QString& key, qint32 fallback) {
    const auto n = readInt32(store, key);
    return n && *n >= 0 && *n <= MaxColor ? *n : fallback;
}

// Any true value is kept as -1, the form the font flags are written in.
qint16 readFlag(const SettingsStore& store, const QString& key, qint16 fallback) {
    // Only numbers count here, so the word "True" takes the fallback, unlike in readBool().
    const auto n = readInt16(store, key);
    if (!n)
        return fallback;
    return *n == 0 ? qint16(0) : qint16(-1);
}

bool readBool(const SettingsStore& store, const QString& key, bool fallback) {
    if (!store.contains(key))
        return fallback;
    const QString text = store.value(key).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Text that is neither word may still be a number: "-1" and "2" are true, "0" is false, and
    // "yes" takes the fallback.
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    return ok ? n != 0 : fallback;
}

// A font name is one short line; anything else (an empty text, the rest of a hand-edited file
// swallowed by an unclosed quote) takes the default, so that it is not written back.
QString readFontName(const SettingsStore& store, const QString& fallback) {
    // A missing key reads as an empty text, which the test below turns into the fallback.
    const QString name = store.value(QStringLiteral("FontName"));
    const bool oneLine = std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
    // Trimming serves only the blank test; an accepted name is returned with its outer spaces.
    // Exactly MaxFontNameLength characters still pass.
    return !name.trimmed().isEmpty() && name.size() <= MaxFontNameLength && oneLine ? name
                                                                                    : fallback;
}

const QString LastSectionKey = QStringLiteral("LastSectionID");

// A section ID is any whole number SQLite holds; anything else is no section.
std::optional<qint64> readSectionId(const SettingsStore& store, const QString& key) {
    bool ok = false;
    const qint64 id = store.value(key).trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// Slots are numbered from 0, so slotKey("BookMarkText", 2) gives "BookMarkText2".
QString slotKey(const char* word, int slot) {
    return QLatin1String(word) + QString::number(slot);
}

// The books opened last, in order, with the section each was left at; a line without a path
// is passed over.
QList<RecentBook> readRecentBooks(const SettingsStore& store) {
    QList<RecentBook> books;
    // Gaps close up: paths under numbers 0 and 2 become list entries 0 and 1, and the next save
    // writes them under those numbers.
    for (int i = 0; i < RecentBookCount; ++i) {
        const QString path = store.value(slotKey("RecentBook", i));
        if (!path.trimmed().isEmpty())
            books.append({path, readSectionId(store, slotKey("RecentSection", i))});
    }
    return books;
}

void setRecentBookKeys(const QList<RecentBook>& books, SettingsStore& store) {
    for (int i = 0; i < RecentBookCount; ++i) {
        // Past the end of the list value() gives a default RecentBook, so a shortened list
        // overwrites the leftover keys instead of leaving old books behind.
        const RecentBook book = books.value(i);
        store.setValue(slotKey("RecentBook", i), book.path);
        // No section is written as an empty text, which readSectionId() cannot convert and so
        // reads back as no section.
        store.setValue(slotKey("RecentSection", i),
                       book.section ? QString::number(*book.section) : QString());
    }
}

// Missing keys read as empty texts, so a slot that was never stored comes out as a free one.
Bookmark storedBookmark(const SettingsStore& store, int slot) {
    return Bookmark{
        store.value(slotKey("BookMarkText", slot)), store.value(slotKey("BookMarkSection", slot)),
        store.value(slotKey("BookMarkPage", slot)), store.value(slotKey("BookMarkID", slot))};
}

// Two free slots are the same, whatever else they hold.
bool sameSlot(const Bookmark& a, const Bookmark& b) {
    return (a.text.isEmpty() && b.text.isEmpty()) || a == b;
}

// Tests that the keys exist, not what they hold: a free slot saved with empty texts counts as
// stored, while a slot lacking even one of its four keys does not and is written again in full.
bool slotStored(const SettingsStore& store, int slot) {
    for (const char* word : {"BookMarkText", "BookMarkSection", "BookMarkPage", "BookMarkID"})
        if (!store.contains(slotKey(word, slot)))
            return false;
    return true;
}

// The slots that differ from the store's: those this run changed since it last read them.
std::array<bool, BookmarkSlots> changedSlots(const std::array<Bookmark, BookmarkSlots>& bookmarks,
                                             const SettingsStore& store) {
    std::array<bool, BookmarkSlots> changed{};
    for (int slot = 0; slot < BookmarkSlots; ++slot)
        changed[slot] = !sameSlot(bookmarks[slot], storedBookmark(store, slot));
    return changed;
}

// Only the slots this run changed, and those the file lacks: a bookmark another instance of the
// program saved in any other slot is kept.
void setBookmarkKeys(const std::array<Bookmark, BookmarkSlots>& bookmarks, SettingsStore& store) {
    // Compared before the file is taken in; afterwards a slot another instance had saved would
    // differ from this run's older copy, pass for a change made here and be overwritten.
    const std::array<bool, BookmarkSlots> changed = changedSlots(bookmarks, store);
    store.takeInFile();
    for (int slot = 0; slot < BookmarkSlots; ++slot) {
        if (!changed[slot] && slotStored(store, slot))
            continue;
        const Bookmark& b = bookmarks[slot];
        store.setValue(slotKey("BookMarkText", slot), b.text);
        store.setValue(slotKey("BookMarkSection", slot), b.section);
        store.setValue(slotKey("BookMarkPage", slot), b.page);
        store.setValue(slotKey("BookMarkID", slot), b.id);
    }
}

} // namespace

void loadSettings(Module& module, const SettingsStore& store) {
    // The defaults come from a fresh DisplaySettings, not from what the module holds now, so a
    // second load does not keep earlier values for missing keys.
    const DisplaySettings defaults;
    DisplaySettings& d = module.display;

    d.fontName = readFontName(store, defaults.fontName);
    d.fontSize = readRanged(store, QStringLiteral("FontSize"), 1, MaxFontSize, defaults.fontSize);
    d.fontBold = readFlag(store, QStringLiteral("FontBold"), defaults.fontBold);
    d.fontItalic = readFlag(store, QStringLiteral("FontItalic"), defaults.fontItalic);
    d.paragraphsPerPage =
        readRanged(store, QStringLiteral("ParagraphsPerPage"), MinParagraphsPerPage,
                   MaxParagraphsPerPage, defaults.paragraphsPerPage);
    // The spelling differs from the "ForeColor" written by saveSettings(), which does no harm
    // because the store ignores case in keys.
    d.foreColor = readColor(store, QStringLiteral("Forecolor"), defaults.foreColor);
    d.backColor = readColor(store, QStringLiteral("BackColor"), defaults.backColor);
    // readInt16() already refuses anything above the upper bound given here, so in effect only
    // negative heights are turned away by the range.
    d.noteHeight = readRanged(store, QStringLiteral("NoteHeight"), 0,
                              std::numeric_limits<qint16>::max(), defaults.noteHeight);
    d.viewNote = readBool(store, QStringLiteral("ViewNote"), defaults.viewNote);
    d.viewResults = readBool(store, QStringLiteral("ViewResults"), defaults.viewResults);
    d.fullScreen = readBool(store, QStringLiteral("FullScreen"), defaults.fullScreen);
    module.communityName =
        store.value(QStringLiteral("CommunityName"), Module::defaultCommunityName());
    module.lastSectionId = readSectionId(store, LastSectionKey);
    module.recentBooks = readRecentBooks(store);

    for (int slot = 0; slot < BookmarkSlots; ++slot)
        module.bookmarks[slot] = storedBookmark(store, slot);
}

bool saveSettings(const Module& module, SettingsStore& store, QString& error) {
    const DisplaySettings& d = module.display;

    store.setValue(QStringLiteral("ForeColor"), QString::number(d.foreColor));
    store.setValue(QStringLiteral("BackColor"), QString::number(d.backColor));
    store.setValue(QStringLiteral("FontName"), d.fontName);
    store.setValue(QStringLiteral("FontSize"), QString::number(d.fontSize));
    store.setValue(QStringLiteral("FontBold"), QString::number(d.fontBold));
    store.setValue(QStringLiteral("FontItalic"), QString::number(d.fontItalic));
    store.setValue(QStringLiteral("ParagraphsPerPage"), QString::number(d.paragraphsPerPage));
    store.setValue(QStringLiteral("NoteHeight"), QString::number(d.noteHeight));
    store.setValue(QStringLiteral("ViewNote"),
                   d.viewNote ? QStringLiteral("True") : QStringLiteral("False"));
    store.setValue(QStringLiteral("ViewResults"),
                   d.viewResults ? QStringLiteral("True") : QStringLiteral("False"));
    store.setValue(QStringLiteral("FullScreen"),
                   d.fullScreen ? QStringLiteral("True") : QStringLiteral("False"));
    store.setValue(QStringLiteral("Communityname"), module.communityName);

    store.setValue(LastSectionKey,
                   module.lastSectionId ? QString::number(*module.lastSectionId) : QString());
    setRecentBookKeys(module.recentBooks, store);
    // This reads the file again in mid-save; the keys set above survive because the store keeps
    // whatever this run has set and not yet synced.
    setBookmarkKeys(module.bookmarks, store);
    QString why;
    if (store.sync(why))
        return true;
    error = QStringLiteral("Your settings (display choices and bookmarks) could not be "
                           "saved.\r\n\r\n") +
            why;
    return false;
}

bool saveBookmarks(std::array<Bookmark, BookmarkSlots>& bookmarks, SettingsStore& store) {
    setBookmarkKeys(bookmarks, store);
    // After a failure the bookmarks stay as they are and the store still holds their keys as
    // unsaved, so a later sync tries them again.
    if (!store.sync())
        return false;
    // The store now holds the file as written: this run's slots and every other one.
    for (int slot = 0; slot < BookmarkSlots; ++slot)
        bookmarks[slot] = storedBookmark(store, slot);
    return true;
}

void takeInBookmarks(std::array<Bookmark, BookmarkSlots>& bookmarks, SettingsStore& store) {
    // The slots this run changed and has not saved yet stay as they are.
    const std::array<bool, BookmarkSlots> changed = changedSlots(bookmarks, store);
    // From here on the store holds the other instance's slots, so the changed ones had to be found
    // first.
    store.takeInFile();
    for (int slot = 0; slot < BookmarkSlots; ++slot)
        if (!changed[slot])
            bookmarks[slot] = storedBookmark(store, slot);
}

} // namespace orv
