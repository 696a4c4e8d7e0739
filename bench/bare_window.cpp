// The floor under the program's start: a bare window holding a plain text box of 4,000
// characters, about one page of the book, sized as the main window is. bench/startup.sh times it
// beside the program, each ending at its first paint.
#include "ui/FirstPaint.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList words = {QStringLiteral("light"), QStringLiteral("of"),
                               QStringLiteral("the"),   QStringLiteral("unity"),
                               QStringLiteral("dawn"),  QStringLiteral("servant")};
    QString text;
    for (int i = 0; text.size() < 4000; ++i) {
        text += words[i % words.size()];
        text += (i % 60 == 59) ? QStringLiteral("\n\n") : QStringLiteral(" ");
    }
    text.truncate(4000);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QPlainTextEdit(&window);
    box->setPlainText(text);
    layout->addWidget(box);
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(screen.x(), screen.y(), screen.width() * 98 / 100,
                       screen.height() * 95 / 100);
    orv::exitAfterFirstPaintIfAsked(box->viewport());
    window.show();
    return QApplication::exec();
}
