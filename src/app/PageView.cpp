// The page view: every move of the main cursor ends in the reposition handler, which shows the
// page that begins at the current record.
#include "app/MainWindow.h"

#include "base/Module.h"
#include "base/Title.h"
#include "book/DataControl.h"
#include "book/PageComposer.h"
#include "output/CommonDialog.h"
#include "ui/Fonts.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/TextBox.h"

namespace orv {

void MainWindow::reposition() {
    Module& m = mod();
    RecordCursor& cursor = datMain->cursor();
    if (cursor.noMatch()) {
        // The seeker reads the miss from the cursor and tries the next page.
        if (m.seekingPage)
            return;
        inform(QStringLiteral("No more text found with your attributes."));
    }
    if (cursor.eof() && cursor.bof()) {
        if (cursor.isWholeTable()) {
            // The book itself holds no section: there is nothing to put back.
            txtMain->showValue(QString());
            setWindowTitle(bookTitle());
            return;
        }
        inform(QStringLiteral(
            "There were no paragraphs with the text you chose. Try other text, or less text."));
        cursor.setWholeTable();
        cursor.refresh();
        return;
    }
    if (!m.rendering)
        showPage();
}

void MainWindow::showPage() {
    Module& m = mod();
    if (m.rendering)
        return;
    RecordCursor& cursor = datMain->cursor();
    if (!cursor.current())
        return;
    {
        Hourglass hourglass;
        FlagGuard rendering(m.rendering);
        const ComposedPage page = composePage(cursor, m.display.paragraphsPerPage);
        txtMain->showValue(page.text);
        updateCaption(page.firstPage, page.lastPage);
    }
    const QString find = txtFind->text();
    if (find.size() > 1) {
        const int at = indexOfIgnoringCase(txtMain->text(), find);
        // A match at the very first character is left unselected.
        if (at > 0) {
            txtMain->setFocus();
            txtMain->select(at, static_cast<int>(find.size()));
        }
    }
}

void MainWindow::updateCaption(int firstPage, const QString& lastPage) {
    const Record* current = datMain->cursor().current();
    if (!current)
        return;
    setWindowTitle(pageCaption(*current, firstPage, lastPage, mod().queryActive));
}

void MainWindow::applyFontAndColors() {
    const DisplaySettings& d = mod().display;
    for (TextBox* box : {txtMain, txtNote}) {
        QFont f = box->font();
        f.setBold(d.fontBold != 0);
        f.setPointSize(d.fontSize);
        // A face missing here is shown in the nearest one; the stored name stays as it is.
        f.setFamily(installedFace(d.fontName));
        f.setItalic(d.fontItalic != 0);
        box->setFont(f);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, colorFromValue(d.foreColor));
        p.setColor(QPalette::Base, colorFromValue(d.backColor));
        box->setPalette(p);
    }
}

void MainWindow::applyDisplaySettings() {
    applyFontAndColors();
    showPage();
}

} // namespace orv
