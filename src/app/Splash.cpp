#include "app/Splash.h"

#include "app/Emblem.h"
#include "base/Title.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace orv {

namespace {

// The artwork: the program's emblem on a white field.
class Artwork : public QWidget {
public:
    explicit Artwork(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("picSplash"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintSplashArtwork(p, size());
    }
};

} // namespace

Splash::Splash()
    : Form(QStringLiteral("frmSplash"), nullptr,
           Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
               Qt::BypassWindowManagerHint) {
    // Shown for a moment, above everything, outside the task bar: put on the screen by the window
    // system itself, so that it paints at once rather than when a window manager gets to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setShowInTaskbar(false);
    setFixedSize(twipsToPixelsX(4635), twipsToPixelsY(1815));
    // A raised button under the picture shows only as a border around it; it does nothing.
    auto* frame = new QPushButton(client());
    frame->setObjectName(QStringLiteral("cmdSplash"));
    frame->setFocusPolicy(Qt::NoFocus);
    placeTwips(frame, 0, 0, 4635, 1815);
    auto* picture = new Artwork(client());
    placeTwips(picture, 105, 105, 4425, 1590);
    lblTitle = new QLabel(picture);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(programFont(QStringLiteral("MS Sans Serif"), 18));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = lblTitle->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFF, 0x80, 0x80)); // &H008080FF
    lblTitle->setPalette(palette);
    placeTwips(lblTitle, 1500, 500, 2800, 600);

    centerForm();
    lblTitle->setText(bookTitle());
}

} // namespace orv
