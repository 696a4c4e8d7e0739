#pragma once

#include "about/HelpPart.h"
#include "book/DataControl.h"
#include "book/NavigationPart.h"
#include "book/PageFlags.h"
#include "bookmarks/BookmarkPart.h"
#include "feast/FeastPart.h"
#include "notes/NotePart.h"
#include "output/DisplayPart.h"
#include "output/OutputPart.h"
#include "search/FindPart.h"
#include "search/HeadersPart.h"
#include "search/QueryPart.h"
#include "ui/Form.h"
#include "ui/MouseButton.h"
#include "ui/Names.h"
#include "ui/TextBox.h"

#include <array>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace orv::test {

// The main window's controls and menu entries, found by their object names the way a screen
// reader or a test tool finds them: the window keeps them in its parts, not in fields.
struct MainControls {
    explicit MainControls(Form& window);

    QGroupBox* famHidden = nullptr;
    TextBox* txtMain = nullptr;
    MouseButton* cmdBar = nullptr;
    TextBox* txtNote = nullptr;
    QGroupBox* famTextToLookFor = nullptr;
    LineBox* txtFind = nullptr;
    std::array<QRadioButton*, 2> optFind{};
    std::array<QPushButton*, 4> cmdFind{};
    QGroupBox* famMove = nullptr;
    DataControl* datMain = nullptr;
    QScrollBar* hsbMain = nullptr;
    QPushButton* cmdLocate = nullptr;
    QGroupBox* famQuery = nullptr;
    std::array<QPushButton*, 2> cmdQuery{};
    QGroupBox* famGoTo = nullptr;
    QComboBox* cmbGoto = nullptr;
    QPushButton* cmdGoTo = nullptr;

    std::array<QMenu*, 6> mnuMain{};
    std::array<QAction*, 5> mnuFile{};
    std::array<QAction*, 1> mnuEdit{};
    std::array<QAction*, 6> mnuView{};
    std::array<QAction*, 11> mnuPara{};
    std::array<QAction*, 5> mnuFont{};
    std::array<QAction*, 7> mnuTools{};
    std::array<QAction*, 12> mnuBookMark{};
    std::array<QAction*, 3> mnuHelp{};
    QAction* mnuExportNotes = nullptr;
    QAction* mnuPrintNotes = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actZoomNormal = nullptr;
};

inline MainControls controls(Form& window) {
    return MainControls(window);
}

// One part of the main window, for what a test asks of it beyond its controls (the window it
// opened, a clock to run on).
template <class Part> Part& part(Form& window) {
    Part* found = window.findChild<Part*>(QString(), Qt::FindDirectChildrenOnly);
    if (!found)
        qFatal("the main window holds no part of the type asked for");
    return *found;
}

} // namespace orv::test
