#include "app/Splash.h"

#include "app/Module.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <cmath>
#include <numbers>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace orv {

namespace {

// The artwork: a white field with a nine-pointed star of thin rays and a soft horizon.
class Artwork : public QWidget {
public:
    explicit Artwork(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("picSplash"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        QLinearGradient horizon(0, height() * 0.55, 0, height());
        horizon.setColorAt(0, QColor(255, 255, 255));
        horizon.setColorAt(1, QColor(222, 230, 248));
        p.fillRect(QRectF(0, height() * 0.55, width(), height() * 0.45), horizon);

        const QPointF centre(height() * 0.55, height() * 0.5);
        const double outer = height() * 0.42;
        const double inner = outer * 0.45;
        QPainterPath star;
        for (int i = 0; i < 18; ++i) {
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 9;
            const double r = (i % 2 == 0) ? outer : inner;
            const QPointF pt(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        QRadialGradient glow(centre, outer);
        glow.setColorAt(0, QColor(255, 236, 200));
        glow.setColorAt(1, QColor(240, 180, 120));
        p.setPen(QPen(QColor(190, 120, 70), 1.2));
        p.setBrush(glow);
        p.drawPath(star);
        p.setPen(QPen(QColor(200, 160, 120, 120), 1));
        for (int i = 0; i < 36; ++i) {
            const double angle = i * std::numbers::pi / 18;
            p.drawLine(QPointF(centre.x() + outer * 1.05 * std::cos(angle),
                               centre.y() + outer * 1.05 * std::sin(angle)),
                       QPointF(centre.x() + outer * 1.25 * std::cos(angle),
                               centre.y() + outer * 1.25 * std::sin(angle)));
        }
    }
};

} // namespace

Splash::Splash()
    : Form(QStringLiteral("frmSplash"), nullptr,
           Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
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
