// Renders the artwork sources (*.svg) into the pictures the module ships, and the program's icon
// into a Windows icon file with every size the host needs. Built and run by render.sh.
//   render_art picture <in.svg> <out.png|out.jpeg> <width> <height>
//   render_art icon <in.svg> <out.ico>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {
// Ends the whole program with status 1 when the SVG cannot be read, so callers need not check the
// image. The drawing is stretched to the full width and height, so a ratio other than its own
// distorts it.
QImage render(const QString& svg, int width, int height)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(svg));
        std::exit(1);
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; without this fill, whatever the drawing leaves bare
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

// Low byte first whatever the machine's own byte order, as the icon format wants: 256 is written
// as 00 01.
void put16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, int value)
{
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

// An .ico of PNG-compressed 32-bit images, one per size.
int writeIcon(const QString& svg, const QString& path)
{
    const int sizes[] = {16, 20, 24, 30, 32, 40, 48, 64, 72, 96, 128, 256};
    QList<QByteArray> images;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Each size is drawn afresh from the vector source, not scaled from a larger bitmap.
        render(svg, size, size).convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
        images.append(png);
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<int>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: with 12 sizes, at
    // 6 + 192 = 198.
    int offset = 6 + 16 * static_cast<int>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        // Width and height have one byte each, so 256 does not fit; the format writes it as 0.
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(0));
        out.append(char(0));
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<int>(images[i].size()));
        put32(out, offset);
        offset += static_cast<int>(images[i].size());
    }
    for (const QByteArray& png : images) {
        out.append(png);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("icon")) {
        return writeIcon(args[2], args[3]);
    }
    if (args.size() == 6 && args[1] == QStringLiteral("picture")) {
        // A width or height that is not a number reads as 0, which gives a null image; saving it
        // fails and the status is 1.
        QImage image = render(args[2], args[4].toInt(), args[5].toInt());
        const bool jpeg =
            args[3].endsWith(QStringLiteral(".jpeg")) || args[3].endsWith(QStringLiteral(".jpg"));
        if (jpeg) {
            // JPEG has no alpha channel, so it is dropped before saving.
            image = image.convertToFormat(QImage::Format_RGB32);
        }
        return image.save(args[3], jpeg ? "JPEG" : "PNG", jpeg ? 86 : -1) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: render_art picture <in.svg> <out> <w> <h> | icon <in.svg> <out.ico>\n");
    return 2;
}
