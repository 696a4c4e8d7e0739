#pragma once

#include <array>
#include <optional>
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

// State shared by the windows for the whole run: flags, the display settings, the bookmark
// slots and the community name.
struct Module {
    DisplaySettings display;
    std::array<Bookmark, BookmarkSlots> bookmarks;
    QString communityName = defaultCommunityName();
    // The section the page on the screen began with at the last exit; the next start opens the
    // whole book on it when the book still holds it.
    std::optional<qint64> lastSectionId;
    // The texts of the writings chosen for a feast: element 0 always empty, then one a writing.
    // Replaced by the next press of a button of the selection window; outlives the wizard.
    QStringList feastOutput{QString()};

    // A page is being composed, or the headers index walks the cursor: moves show no page.
    bool rendering = false;
    // Clicks on the section list are ignored.
    bool syncingSection = false;
    // A printed page is being sought: a missed find is silent, and the seeker tries the next.
    bool seekingPage = false;

    static QString defaultCommunityName() {
        return QStringLiteral("The Local Spiritual Assembly of the Sarethis of ");
    }
};

// The one module of the running program. Tests call resetModule() between cases.
Module& mod();
void resetModule();

// Sets a module flag for the lifetime of the guard and gives it back the value it found on every
// way out, so that a walk inside another walk (a print of the page while the headers index
// fills, say) leaves the outer one's flag set.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_before; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    const bool m_before;
};

} // namespace orv
