/*
 * Turns menu choices, zoom keys and Ctrl with the wheel into writes to the shared settings in
 * mod().display, then emits changed(). The signal carries no values, so the settings are written
 * before it goes out and a listener reads them from there. Presets and zoom steps both end in
 * setFontSize, section counts in chooseParagraphs. addViewEntries fills the arrays whose entries
 * are checked later, so it has to run before a zoom, change() or checkParagraphsEntry().
 */
#include "output/DisplayPart.h"

#include "base/Module.h"
#include "output/OptionsDialog.h"
#include "ui/Form.h"
#include "ui/MenuEntry.h"

#include <QWheelEvent>

namespace orv {

namespace {

// One notch of a mouse wheel; a touchpad sends its scroll in smaller parts.
constexpr int WheelNotch = 120;

} // namespace

DisplayPart::DisplayPart(Form& window) : QObject(&window), m_window(window) {}

void DisplayPart::addWindowKeys() {
    // The zoom keys belong to the window, not to a menu entry.
    const auto zoomKey = [this](const char* name, Zoom step, const QList<QKeySequence>& keys) {
        auto* action = new QAction(&m_window);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only while its action belongs to a widget; being a child object of the
        // window is not enough.
        m_window.addAction(action);
        connect(action, &QAction::triggered, this, [this, step] { zoom(step); });
    };
    // Two sequences, because on many keyboards plus is the shifted equals key: Ctrl+= then zooms
    // in without Shift.
    zoomKey("actZoomIn", Zoom::In,
            {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    zoomKey("actZoomOut", Zoom::Out, {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    zoomKey("actZoomNormal", Zoom::Normal, {QKeySequence(Qt::CTRL | Qt::Key_0)});
    // Ctrl with the wheel over any part of the window zooms the text, once a notch.
    m_window.setWheelHandler([this, turned = 0](QWheelEvent* wheel) mutable {
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // The remainder stays in the lambda between events, so small touchpad steps add up: three
        // turns of 50 make 150, which zooms once and leaves 30.
        turned += wheel->angleDelta().y();
        for (; turned >= WheelNotch; turned -= WheelNotch)
            zoom(Zoom::In);
        for (; turned <= -WheelNotch; turned += WheelNotch)
            zoom(Zoom::Out);
        return true;
    });
}

void DisplayPart::addViewEntries(QMenu& view) {
    QMenu* para = view.addMenu(QStringLiteral("&Sections per page"));
    // A QMenu and its menuAction() are separate objects, so both are given the name.
    para->setObjectName(arrayName("mnuView", 4));
    para->menuAction()->setObjectName(arrayName("mnuView", 4));
    for (int n = MinParagraphsPerPage; n <= MaxParagraphsPerPage; ++n) {
        // Entry 1 gets Shift+F1 and entry 9 Shift+F9. Entry 10 skips to Shift+F11, as Shift+F10
        // commonly opens a context menu.
        const QKeySequence key = n <= 9 ? QKeySequence(Qt::SHIFT | (Qt::Key_F1 + (n - 1)))
                                        : QKeySequence(Qt::SHIFT | Qt::Key_F11);
        QAction* entry = menuEntry(&m_window, para, "mnuPara", n, QString::number(n), key);
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this, n] { chooseParagraphs(n); });
        // Stored under n itself, so slot 0 stays null and loops over this array must start at
        // MinParagraphsPerPage.
        m_paragraphs[static_cast<size_t>(n)] = entry;
    }
    QMenu* font = view.addMenu(QStringLiteral("&Font Size"));
    font->setObjectName(arrayName("mnuView", 5));
    font->menuAction()->setObjectName(arrayName("mnuView", 5));
    for (int i = 0; i < FontPresetCount; ++i) {
        QAction* entry =
            menuEntry(&m_window, font, "mnuFont", i,
                      QString::fromLatin1(fontPresets[static_cast<size_t>(i)].caption));
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this, i] { choosePreset(i); });
        m_presets[static_cast<size_t>(i)] = entry;
    }
}

void DisplayPart::addToolsEntries(QMenu& tools) {
    QAction* options = menuEntry(&m_window, &tools, "mnuTools", 1, QStringLiteral("&Options..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(options, &QAction::triggered, this, &DisplayPart::openOptions);
}

void DisplayPart::setFontSize(int points) {
    mod().display.fontSize = static_cast<qint16>(points);
    // The preset of the size is checked, and only that one.
    const int preset = fontPresetOf(points);
    // With no matching preset the index is -1 and every entry is unchecked. setChecked does not
    // emit triggered, so this cannot run choosePreset again.
    for (int i = 0; i < FontPresetCount; ++i)
        m_presets[static_cast<size_t>(i)]->setChecked(i == preset);
    emit changed();
}

void DisplayPart::zoom(Zoom step) {
    const qint16 size = zoomedFontSize(mod().display.fontSize, step);
    // A step that leaves the size as it was, such as Normal at 12 points, emits nothing.
    if (size != mod().display.fontSize)
        setFontSize(size);
}

void DisplayPart::checkParagraphsEntry() {
    // Clicking a checkable entry flips its mark before triggered arrives, so choosing the current
    // number again would leave it unchecked without this pass.
    for (int n = MinParagraphsPerPage; n <= MaxParagraphsPerPage; ++n)
        m_paragraphs[static_cast<size_t>(n)]->setChecked(n == mod().display.paragraphsPerPage);
}

void DisplayPart::change(const DisplaySettings& to) {
    mod().display = to;
    emit changed();
    checkParagraphsEntry();
}

void DisplayPart::chooseParagraphs(int n) {
    if (!validParagraphsPerPage(n))
        return;
    // Showing the page again stores a note still being typed before the page changes.
    mod().display.paragraphsPerPage = static_cast<qint16>(n);
    checkParagraphsEntry();
    emit changed();
}

void DisplayPart::choosePreset(int index) {
    // The preset is applied to a copy, so the live settings change only in setFontSize, and an
    // index without a preset changes nothing.
    DisplaySettings preset = mod().display;
    if (applyFontPreset(preset, index))
        setFontSize(preset.fontSize);
}

void DisplayPart::openOptions() {
    // At most one: a dialog that is open comes to the front as it is.
    if (!m_options || !m_options->isVisible()) {
        auto* dialog = new OptionsDialog(mod().display, &m_window);
        // The dialog holds a reference to mod().display and has already written to it when applied
        // arrives.
        connect(dialog, &OptionsDialog::applied, this, [this] {
            emit changed();
            checkParagraphsEntry();
        });
        m_options = dialog;
    }
    m_options->bringToFront();
}

} // namespace orv
