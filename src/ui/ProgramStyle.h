#pragma once

#include <QProxyStyle>

namespace orv {

// The desktop's own style for every window of the program, with one change: the arrow of a menu
// bar too narrow for its entries is read from the style's own images as the PNG files they are.
// Asked for in the usual way, Qt makes every image plugin installed look at the files first,
// loading each plugin's library; the menu bar asks for the arrow as the main window is built, so
// that search stood in the way of the first page. A style that draws its arrow another way is
// left to do so.
class ProgramStyle : public QProxyStyle {
public:
    // Over the style of the given name (the desktop's, or one the reader chose with -style or
    // QT_STYLE_OVERRIDE).
    explicit ProgramStyle(const QString& base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    QIcon extensionArrow(bool horizontal, bool rightToLeft) const;
};

// Sets the program's style on the application; call once, before the first window is made.
void installProgramStyle();

} // namespace orv
