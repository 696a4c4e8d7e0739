#pragma once

#include "output/DisplayOptions.h"

#include <array>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace orv {

class Form;

// How the book is shown, from the main window: View, Sections per page and Font Size, Tools,
// Options, and the zoom keys and Ctrl with the wheel.
class DisplayPart : public QObject {
    Q_OBJECT
public:
    explicit DisplayPart(Form& window);

    // View, Sections per page and View, Font Size.
    void addViewEntries(QMenu& view);
    // Tools, Options.
    void addToolsEntries(QMenu& tools);
    // The zoom keys, and Ctrl with the wheel, anywhere in the window.
    void addWindowKeys();

    // Takes the settings as a whole, as the options dialog's Ok does: the page and the note
    // follow them.
    void change(const DisplaySettings& to);
    // Checks the Sections per page entry of the current number, and only that one.
    void checkParagraphsEntry();
    // The options dialog while it is open.
    Form* optionsDialog() const { return m_options; }

signals:
    // The display settings changed: the page and note text take them now.
    void changed();

private:
    void chooseParagraphs(int n);
    void choosePreset(int index);
    void zoom(Zoom step);
    void setFontSize(int points);
    void openOptions();

    Form& m_window;
    std::array<QAction*, MaxParagraphsPerPage + 1> m_paragraphs{};
    std::array<QAction*, FontPresetCount> m_presets{};
    QPointer<Form> m_options;
};

} // namespace orv
