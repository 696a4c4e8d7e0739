#include "ui/ProgramStyle.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace orv {

namespace {

// The styles whose arrow lies in Qt's common images.
bool usesCommonImages(const QStyle* style) {
    const QString name = style ? style->name() : QString();
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

} // namespace

ProgramStyle::ProgramStyle(const QString& base) : QProxyStyle(base) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const {
    const bool horizontal = which == SP_ToolBarHorizontalExtensionButton;
    if ((horizontal || which == SP_ToolBarVerticalExtensionButton) &&
        usesCommonImages(baseStyle())) {
        // As the common style decides it: by the option, else by the application.
        const Qt::LayoutDirection direction =
            option ? option->direction : QGuiApplication::layoutDirection();
        const QIcon arrow = extensionArrow(horizontal, direction == Qt::RightToLeft);
        if (!arrow.isNull())
            return arrow;
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

QIcon ProgramStyle::extensionArrow(bool horizontal, bool rightToLeft) const {
    const QString stem = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-") +
                         (horizontal ? QStringLiteral("h-") : QStringLiteral("v-")) +
                         (horizontal && rightToLeft ? QStringLiteral("rtl-") : QString());
    QIcon icon;
    static constexpr int across[] = {8, 16, 32};
    static constexpr int upright[] = {5, 10, 20};
    for (const int side : horizontal ? across : upright) {
        QImageReader reader(stem + QString::number(side) + QStringLiteral(".png"), "png");
        reader.setAutoDetectImageFormat(false); // the file is a PNG: ask no plugin
        const QImage image = reader.read();
        if (image.isNull())
            return {}; // another Qt keeps its images elsewhere: the style's own way then
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void installProgramStyle() {
    // The style the application chose for itself, honouring the reader's choice.
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

} // namespace orv
