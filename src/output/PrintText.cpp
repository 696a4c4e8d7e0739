/*
 * Lays text out in the fixed page box and prints it through the CommonDialog it is handed.
 * pagesOfBlocks measures blocks and packs them into page texts, printTexts sends texts as one job,
 * and drawPrintLayout wraps and draws each page afresh. Measuring and drawing therefore have to
 * agree on font, wrap mode, box size and device, or a page packed full could lose its last lines.
 */
#include "output/PrintText.h"

#include "output/CommonDialog.h"
#include "output/PrintLayout.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"

#include <algorithm>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <vector>

namespace orv {

void drawPrintLayout(QPainter& painter, const QString& text) {
    QPaintDevice* device = painter.device();
    // A twip is 1/1440 inch: at 600 dpi the window's 11400 twips become 4750 device units.
    const double perTwipX = device->logicalDpiX() / 1440.0;
    const double perTwipY = device->logicalDpiY() / 1440.0;
    const QSizeF window(PrintLayout::WindowWidth * perTwipX, PrintLayout::WindowHeight * perTwipY);
    // The smallest value wins, so that both sides fit: a device 4275 units wide against a window
    // of 4750 gives 0.9, if the height allows as much.
    const double fit =
        std::min({1.0, device->width() / window.width(), device->height() / window.height()});

    // The scale is undone at the end; otherwise it would shrink the next page drawn with this
    // painter once more.
    painter.save();
    painter.scale(fit, fit);
    painter.fillRect(QRectF(QPointF(0, 0), window), Qt::white);
    const QRectF box(PrintLayout::BoxLeft * perTwipX, PrintLayout::BoxTop * perTwipY,
                     PrintLayout::BoxWidth * perTwipX, PrintLayout::BoxHeight * perTwipY);
    const QFont font(programFont(PrintLayout::fontName(), PrintLayout::FontPoints, true), device);
    painter.setFont(font);
    painter.setPen(Qt::black);

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double y = 0;
    for (const QString& line : printLines(text)) {
        QTextLayout layout(line, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        int fitted = 0;
        bool full = false;
        // The width is set first, because the text is broken and the line's height known only
        // then. A line that does not fit stays in the layout but is not counted in fitted, so it
        // is not drawn.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(box.width());
            // Only whole lines that fit in the box are printed.
            if (y + l.height() > box.height()) {
                full = true;
                break;
            }
            l.setPosition(QPointF(0, y));
            y += l.height();
            ++fitted;
        }
        layout.endLayout();
        for (int i = 0; i < fitted; ++i)
            layout.lineAt(i).draw(&painter, box.topLeft());
        if (full)
            break;
    }
    painter.restore();
}

namespace {

// A line of the text as the box wraps it.
struct PrintedLine {
    QString text;
    double height = 0;
};

// The lines a line of the text wraps into in the box, with their heights.
std::vector<PrintedLine> wrappedLines(const QString& line, const QFont& font, QPaintDevice* device,
                                      double width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(line, font, device);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<PrintedLine> lines;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        lines.push_back({line.mid(l.textStart(), l.textLength()), l.height()});
    }
    layout.endLayout();
    return lines;
}

} // namespace

QStringList pagesOfBlocks(QPaintDevice* device, const QStringList& blocks) {
    // The shrink factor of drawPrintLayout is left out here: it scales box and text alike, so the
    // line breaks do not depend on it.
    const double perTwipX = device->logicalDpiX() / 1440.0;
    const double perTwipY = device->logicalDpiY() / 1440.0;
    const double width = PrintLayout::BoxWidth * perTwipX;
    const double height = PrintLayout::BoxHeight * perTwipY;
    const QFont font(programFont(PrintLayout::fontName(), PrintLayout::FontPoints, true), device);
    const std::vector<PrintedLine> empty = wrappedLines(QString(), font, device, width);
    const double emptyLine =
        empty.empty() ? QFontMetricsF(font, device).height() : empty.front().height;

    QStringList pages;
    QStringList page;
    double used = 0;
    // Adds nothing for a page without lines, so an empty list of blocks gives no pages at all.
    const auto endPage = [&] {
        if (!page.isEmpty())
            pages << page.join(QStringLiteral("\r\n"));
        page.clear();
        used = 0;
    };
    for (const QString& block : blocks) {
        // The whole block is wrapped and measured before any of it is placed. If a page held 30
        // equal lines and 20 were used, a block of 9 would fit with its empty line, while one of
        // 10 would make 31 and move to the next page.
        std::vector<PrintedLine> lines;
        double blockHeight = 0;
        for (const QString& line : printLines(block))
            for (PrintedLine& wrapped : wrappedLines(line, font, device, width)) {
                blockHeight += wrapped.height;
                lines.push_back(std::move(wrapped));
            }
        // A block starts a page of its own unless it fits, with the empty line before it, in
        // what is left of this one.
        if (!page.isEmpty() && used + emptyLine + blockHeight > height)
            endPage();
        // Asked again because endPage may just have emptied the page: a fresh page starts without
        // an empty line.
        if (!page.isEmpty()) {
            page << QString();
            used += emptyLine;
        }
        for (const PrintedLine& line : lines) {
            if (!page.isEmpty() && used + line.height > height)
                endPage();
            page << line.text;
            used += line.height;
        }
    }
    endPage();
    return pages;
}

void setUpPrinter(CommonDialog& cdlPrint) {
    QPrinter& printer = cdlPrint.printer();
    printer.setCopyCount(cdlPrint.copies);
    printer.setPageOrientation(QPageLayout::Portrait);
}

bool printText(CommonDialog& cdlPrint, const QString& text, QString* error) {
    return printTexts(cdlPrint, QStringList{text}, error);
}

bool printTexts(CommonDialog& cdlPrint, const QStringList& texts, QString* error) {
    setUpPrinter(cdlPrint);
    QPrinter& printer = cdlPrint.printer();
    // A print server makes the copies itself; into a file each copy is a page of its own.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    return cdlPrint.printPage(
        [&](QPainter& painter) {
            // The painter starts on the first page, so newPage comes before each later one. Texts
            // A and B in two copies made here print as A, A, B, B, with three calls.
            bool first = true;
            for (const QString& text : texts) {
                for (int copy = 0; copy < copies; ++copy) {
                    // A page the printer refuses fails the print, which then stops.
                    if (!first && !cdlPrint.newPage())
                        return;
                    first = false;
                    drawPrintLayout(painter, text);
                }
            }
        },
        error);
}

bool printTextsOrSay(CommonDialog& cdlPrint, const QStringList& texts, const QString& notPrinted) {
    QString error;
    if (printTexts(cdlPrint, texts, &error))
        return true;
    Messages::current().show(Messages::Icon::Exclamation,
                             notPrinted + QStringLiteral("\r\n\r\n") + error);
    return false;
}

} // namespace orv
