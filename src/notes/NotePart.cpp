// The note pane bound to the current section, the splitter bar above it, and View, Note Window.
#include "notes/NotePart.h"

#include "base/Module.h"
#include "book/Reading.h"
#include "book/Record.h"
#include "notes/NoteSearch.h"
#include "notes/NoteSearchWindow.h"
#include "ui/Accessible.h"
#include "ui/Desktop.h"
#include "ui/MenuEntry.h"
#include "ui/MouseButton.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <cmath>

namespace orv {

namespace {
constexpr int MinimumNote = 500; // twips

qint16 toHeight(double twips) {
    return static_cast<qint16>(std::clamp<long>(std::lround(twips), -32768, 32767));
}
} // namespace

NotePart::NotePart(Reading& reading, QWidget* area)
    : QObject(&reading.window()), m_reading(reading), m_area(area) {
    m_bar = new MouseButton(QStringLiteral("cmdBar"), QStringLiteral("Enter note here"), area);
    m_bar->setFocusPolicy(Qt::NoFocus);
    // Its caption is a hint for the mouse; to a screen reader it is the bar that sizes the pane.
    setAccessibleRole(m_bar, QAccessible::Splitter);
    m_bar->setAccessibleName(QStringLiteral("Note pane size"));
    m_bar->setAccessibleDescription(QStringLiteral("Drag up or down to size the note pane"));
    placeTwips(m_bar, 210, 1050, 2850, 195);
    m_note = new TextBox(QStringLiteral("txtNote"), area);
    m_note->setAccessibleName(QStringLiteral("Your note for the section shown"));
    placeTwips(m_note, 210, 945, 2850, 645);
    connect(m_note, &TextBox::pointerMoved, this, &NotePart::placeholder);
    connect(m_note, &TextBox::focusLost, this, &NotePart::placeholder);
    connect(m_note, &TextBox::valueShown, this, &NotePart::nameSection);
    connect(m_bar, &MouseButton::mouseMoved, this, &NotePart::barMoved);
    connect(m_bar, &MouseButton::mouseReleased, this,
            [this](Qt::MouseButton button, QPoint) { barReleased(button); });
}

void NotePart::addViewEntries(QMenu& view) {
    m_noteWindow =
        menuEntry(&m_reading.window(), &view, "mnuView", 2, QStringLiteral("&Note Window"));
    m_noteWindow->setCheckable(true);
    m_noteWindow->setChecked(true);
    connect(m_noteWindow, &QAction::triggered, this, &NotePart::toggleNoteWindow);
}

void NotePart::addToolsEntries(QMenu& tools) {
    QAction* entry =
        menuEntry(&m_reading.window(), &tools, "mnuTools", 3, QStringLiteral("&Find Your Note..."),
                  QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(entry, &QAction::triggered, this, &NotePart::findYourNote);
}

void NotePart::checkNoteWindowEntry() {
    m_noteWindow->setChecked(mod().display.viewNote);
}

void NotePart::toggleNoteWindow() {
    const bool show = !mod().display.viewNote;
    m_noteWindow->setChecked(show);
    mod().display.viewNote = show;
    emit layoutChanged();
}

void NotePart::findYourNote() {
    if (!m_noteWindow->isChecked())
        toggleNoteWindow();
    openNoteSearch();
}

void NotePart::nameSection() {
    // The pane holds the note of the page's first section: a screen reader says which.
    const Record* record = m_reading.firstRecord();
    const QString label = record && !record->romanNull ? record->roman().trimmed() : QString();
    m_note->setAccessibleDescription(label.isEmpty() ? QString()
                                                     : QStringLiteral("Note for section ") + label);
}

void NotePart::placeholder() {
    // A note is never stored empty: an emptied pane holds one blank, which marks it changed so
    // that the blank is what the section keeps.
    if (m_note->text().isEmpty())
        m_note->setText(QStringLiteral(" "));
}

void NotePart::barMoved(QPoint position, Qt::MouseButtons buttons) {
    m_bar->setCursor(Qt::SizeVerCursor);
    if (buttons != Qt::LeftButton)
        return;
    // Keep the bar in sight while it crosses either text box.
    m_reading.pageText().lower();
    m_note->lower();
    m_bar->raise();
    const QRect bar = geometryTwips(m_bar);
    const int top = bar.y() + pixelsToTwipsY(position.y());
    placeTwips(m_bar, bar.x(), top, bar.width(), bar.height());
    mod().display.noteHeight =
        toHeight(geometryTwips(m_area).height() - geometryTwips(&m_reading.pageText()).y() - top);
    m_bar->setCursor(Qt::SizeVerCursor);
}

void NotePart::barReleased(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        DisplaySettings& d = mod().display;
        if (d.noteHeight < MinimumNote)
            d.noteHeight = MinimumNote;
        const int limit = geometryTwips(m_area).height() - MinimumNote;
        if (d.noteHeight > limit)
            d.noteHeight = toHeight(limit);
        m_bar->unsetCursor();
        emit layoutChanged();
    }
    m_note->setFocus();
}

void NotePart::openNoteSearch() {
    if (!m_search) {
        auto* window = new NoteSearchWindow(m_reading.cursor(), &m_reading.window());
        connect(window, &NoteSearchWindow::found, this, &NotePart::markFoundNote);
        connect(window, &NoteSearchWindow::jumped, this, &NotePart::jumped);
        m_search = window;
    }
    m_search->bringToFront();
}

void NotePart::markFoundNote(const QString& text) {
    // The note pane takes the keys, so the main window becomes the active one; the search
    // window stays open in front of it. The window manager is asked as for the reader's own
    // choice: the reader's Enter went to the search window, and a plain request may be refused.
    activateForReader(&m_reading.window());
    m_note->setFocus();
    const NoteSearch::Mark mark = NoteSearch::mark(m_note->text(), text);
    m_note->select(mark.start, mark.length);
}

} // namespace orv
