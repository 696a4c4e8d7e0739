// Placement of the main window's controls from its inner size and the note pane's settings.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "base/Module.h"
#include "book/NavigationPart.h"
#include "notes/NotePart.h"
#include "search/FindPart.h"
#include "search/QueryPart.h"
#include "search/ResultsPart.h"
#include "ui/MouseButton.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <algorithm>
#include <QGroupBox>
#include <QLabel>

namespace orv {

namespace {
constexpr int Minimum = 1000; // twips, in both directions
constexpr int Offstage = -20000;
constexpr int QueryLineHeight = 300; // twips: one line of the window's font and a gap
constexpr int ResultsWidth = 4500;   // twips, at most half the window

// Each placement is a step of its own: a rejected one (a negative size) is skipped.
void setTop(QWidget* w, int top) {
    moveTwips(w, geometryTwips(w).x(), top);
}
void setLeft(QWidget* w, int left) {
    moveTwips(w, left, geometryTwips(w).y());
}
void setWidth(QWidget* w, int width) {
    const QRect g = geometryTwips(w);
    placeTwips(w, g.x(), g.y(), width, g.height());
}
void setHeight(QWidget* w, int height) {
    const QRect g = geometryTwips(w);
    placeTwips(w, g.x(), g.y(), g.width(), height);
}
} // namespace

void MainWindow::resizeHandling() {
    if (isMinimized())
        return;
    // The limit is on the outer size, frame and title included. The window system stops a drag
    // at the minimum size, which covers the inner part only: keep it at the limit less the frame,
    // whose size is known once the window is shown.
    const QRect outer = frameGeometry();
    const QSize frame = outer.size() - size();
    const QSize least(std::max(1, twipsToPixelsX(Minimum) - frame.width()),
                      std::max(1, twipsToPixelsY(Minimum) - frame.height()));
    if (minimumSize() != least)
        setMinimumSize(least);
    const int widthShort = twipsToPixelsX(Minimum) - outer.width();
    const int heightShort = twipsToPixelsY(Minimum) - outer.height();
    if (widthShort > 0 || heightShort > 0) {
        // Resizing re-enters this handling with the corrected size.
        resize(width() + std::max(widthShort, 0), height() + std::max(heightShort, 0));
        return;
    }
    layoutMainWindow();
}

void MainWindow::layoutMainWindow() {
    if (isMinimized())
        return;
    const DisplaySettings& d = mod().display;
    QWidget* famHidden = m_page->area();
    TextBox* txtMain = &m_page->text();
    MouseButton* cmdBar = m_notes->bar();
    TextBox* txtNote = m_notes->pane();
    QWidget* famTextToLookFor = m_find->frame();
    QWidget* famMove = m_navigation->moveFrame();
    QWidget* famQuery = m_query->frame();
    QWidget* famGoTo = m_navigation->sectionFrame();
    const int H = scaleHeight();
    const int W = scaleWidth();
    const int B = geometryTwips(famTextToLookFor).height();
    const int S = geometryTwips(cmdBar).height();
    const int N = d.noteHeight;

    const int rowTop = H - B - 50;
    setTop(famTextToLookFor, rowTop);
    setTop(famMove, rowTop);
    setTop(famQuery, geometryTwips(famMove).y());
    setTop(famGoTo, geometryTwips(famMove).y());

    setLeft(famHidden, 0);
    setTop(famHidden, 0);
    // The results pane, when shown, takes its width from the reading area's right.
    const int R = m_results->isShown() ? std::min(ResultsWidth, W / 2) : 0;
    setWidth(famHidden, W - R);
    setHeight(famHidden, H - B - 100);
    if (R > 0)
        placeTwips(m_results->frame(), W - R, 0, R, H - B - 100);
    const int hiddenWidth = geometryTwips(famHidden).width();
    const int hiddenHeight = geometryTwips(famHidden).height();

    setLeft(txtMain, 50);
    setWidth(txtMain, hiddenWidth - 100);
    setTop(txtMain, 150);
    const QRect main = geometryTwips(txtMain);
    const int inset = main.y() * 3 / 2;
    // While a query is in force its line takes the top of the page text's place; without one
    // the page text stands where it always has.
    int queryLine = 0;
    if (QLabel* lblQuery = m_query->queryLine(); lblQuery && !lblQuery->isHidden()) {
        queryLine = QueryLineHeight;
        placeTwips(lblQuery, main.x(), main.y(), main.width(), queryLine - 45);
        setTop(txtMain, main.y() + queryLine);
    }

    if (d.viewNote) {
        setHeight(txtNote, N);
        setHeight(txtMain, hiddenHeight - inset - N - S - queryLine);
        const QRect text = geometryTwips(txtMain);
        placeTwips(txtNote, text.x(), text.y() + text.height() + S, text.width(),
                   geometryTwips(txtNote).height());
        placeTwips(cmdBar, text.x(), geometryTwips(txtNote).y() - S, text.width(), S);
        txtNote->setFocusPolicy(Qt::StrongFocus);
    } else {
        setHeight(txtNote, N);
        setHeight(txtMain, hiddenHeight - inset - queryLine);
        setLeft(txtNote, Offstage);
        setLeft(cmdBar, Offstage);
        // Out of view, the pane must not take keys the reader cannot see land in a note.
        if (txtNote->hasFocus())
            txtMain->setFocus();
        txtNote->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace orv
