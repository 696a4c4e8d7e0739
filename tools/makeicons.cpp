// Draws the program's icons into a hicolor icon theme folder: the scalable SVG and the PNGs of
// the sizes desktops look for, all from the drawing the splash uses.
#include "app/Emblem.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

bool writeSvg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray svg = orv::emblemSvg(256).toUtf8();
    return file.write(svg) == svg.size() && file.flush();
}

bool writePng(const QString& path, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    orv::paintEmblem(painter, side);
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: makeicons <hicolor folder>\n", stderr);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString name = QStringLiteral("bramwick");
    bool ok = root.mkpath(QStringLiteral("scalable/apps")) &&
              writeSvg(root.filePath(QStringLiteral("scalable/apps/") + name + ".svg"));
    for (const int side : {48, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        ok = ok && root.mkpath(folder) &&
             writePng(root.filePath(folder + QLatin1Char('/') + name + ".png"), side);
    }
    if (!ok) {
        std::fprintf(stderr, "makeicons: cannot write the icons under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
