/*
 * Fills a struct of raw pointers to a window's controls and menu entries, looking each one up by
 * type and object name. Controls are sought under the client area, menus and actions in the whole
 * window. The lookups run once, in the constructor, so the result is a snapshot that owns nothing;
 * a name that is not found, or belongs to an object of another type, leaves a null pointer.
 */
#include "support/MainControls.h"

namespace orv::test {

namespace {

// The window's own controls lie under its client area, ahead of any dialog's of the same name.
template <class T> T* control(Form& window, const QString& name) {
    return window.client()->findChild<T*>(name);
}

// Searches the whole window, not just its client area. T and N are deduced from the array passed
// in, so the field's declared size decides how many names are asked for: mnuFile, with five
// elements, gives indexes 0 to 4.
template <class T, size_t N> void entries(Form& window, std::array<T*, N>& into, const char* base) {
    for (size_t i = 0; i < N; ++i)
        into[i] = window.findChild<T*>(arrayName(base, static_cast<int>(i)));
}

template <class T, size_t N>
void controlArray(Form& window, std::array<T*, N>& into, const char* base) {
    for (size_t i = 0; i < N; ++i)
        into[i] = control<T>(window, arrayName(base, static_cast<int>(i)));
}

} // namespace

MainControls::MainControls(Form& window) {
    famHidden = control<QGroupBox>(window, QStringLiteral("famHidden"));
    txtMain = control<TextBox>(window, QStringLiteral("txtMain"));
    cmdBar = control<MouseButton>(window, QStringLiteral("cmdBar"));
    txtNote = control<TextBox>(window, QStringLiteral("txtNote"));
    famTextToLookFor = control<QGroupBox>(window, QStringLiteral("famTextToLookFor"));
    txtFind = control<LineBox>(window, QStringLiteral("txtFind"));
    controlArray(window, optFind, "optFind");
    controlArray(window, cmdFind, "cmdFind");
    famMove = control<QGroupBox>(window, QStringLiteral("famMove"));
    datMain = control<DataControl>(window, QStringLiteral("datMain"));
    hsbMain = control<QScrollBar>(window, QStringLiteral("hsbMain"));
    cmdLocate = control<QPushButton>(window, QStringLiteral("cmdLocate"));
    famQuery = control<QGroupBox>(window, QStringLiteral("famQuery"));
    controlArray(window, cmdQuery, "cmdQuery");
    famGoTo = control<QGroupBox>(window, QStringLiteral("famGoTo"));
    cmbGoto = control<QComboBox>(window, QStringLiteral("cmbGoto"));
    cmdGoTo = control<QPushButton>(window, QStringLiteral("cmdGoTo"));

    // mnuMain holds QMenu pointers and the arrays after it QAction pointers, so the same call
    // matches the menus here and actions below.
    entries(window, mnuMain, "mnuMain");
    entries(window, mnuFile, "mnuFile");
    entries(window, mnuEdit, "mnuEdit");
    entries(window, mnuView, "mnuView");
    entries(window, mnuPara, "mnuPara");
    entries(window, mnuFont, "mnuFont");
    entries(window, mnuTools, "mnuTools");
    entries(window, mnuBookMark, "mnuBookMark");
    entries(window, mnuHelp, "mnuHelp");
    mnuExportNotes = window.findChild<QAction*>(QStringLiteral("mnuExportNotes"));
    mnuPrintNotes = window.findChild<QAction*>(QStringLiteral("mnuPrintNotes"));
    actZoomIn = window.findChild<QAction*>(QStringLiteral("actZoomIn"));
    actZoomOut = window.findChild<QAction*>(QStringLiteral("actZoomOut"));
    actZoomNormal = window.findChild<QAction*>(QStringLiteral("actZoomNormal"));
}

} // namespace orv::test
