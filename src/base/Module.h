#pragma once

#include <array>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace orv {

// How the book is shown; one record for the whole run.
struct DisplaySettings {
    QString fontName = QStringLiteral("Times New Roman");
    qint16 fontSize = 12;
    qint16 fontBold = 0;   // 0 or -1
    qint16 fontItalic = 0; // 0 or -1
    qint16 paragraphsPerPage = 4;
    qint32 foreColor = 16777215; // 24-bit, red in the low byte: white
    qint32 backColor = 16711680; // pure blue
    qint16 noteHeight = 500;     // twips
    bool viewNote = true;
    bool viewResults = false; // the results pane beside the page
    bool fullScreen = false;  // the main window fills the screen

    bool operator==(const DisplaySettings&) const = default;
};

// One bookmark slot. All four fields are kept as the texts the settings store holds.
struct Bookmark {
    QString text;
    QString section;
    QString page;
    QString id;

    bool operator==(const Bookmark&) const = default;
};

constexpr int BookmarkSlots = 10;

// A book opened lately, with the section its page began with when the reader left it.
struct RecentBook {
    QString path;
    std::optional<qint64> section;

    bool operator==(const RecentBook&) const = default;
};

constexpr int RecentBookCount = 5;

// State shared by the windows for the whole run: the display settings, the bookmark slots, the
// community name and the feast's output, as the settings file gives them at start.
struct Module {
    DisplaySettings display;
    std::array<Bookmark, BookmarkSlots> bookmarks;
    QString communityName = defaultCommunityName();
    // The section the page on the screen began with at the last exit; the next start opens the
    // whole book on it when the book still holds it.
    std::optional<qint64> lastSectionId;
    // The books opened last, the latest first: the next start without a path opens the first.
    QList<RecentBook> recentBooks;
    // The texts of the writings chosen for a feast: element 0 always empty, then one a writing.
    // Replaced by the next press of a button of the selection window; outlives the wizard.
    QStringList feastOutput{QString()};
    static QString defaultCommunityName() {
        return QStringLiteral("The Local Spiritual Assembly of the Sarethis of ");
    }
};

// The one module of the running program. Tests call resetModule() between cases.
Module& mod();
void resetModule();

} // namespace orv
