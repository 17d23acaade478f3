/*
 * Builds the test files in memory and the attachment record as JSON text. The file makers paint or
 * fill a picture or page and write it through a QBuffer into the byte array they return, so
 * nothing touches the disk. The functions share no state and can be called in any order.
 */
#include "ui/AdminSupport.h"

namespace ui_testing {

QByteArray pdfBytes() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(28);
    painter.setFont(font);
    painter.drawText(QRect(40, 40, 500, 120), Qt::AlignLeft, QStringLiteral("Invoice 7 - 250.000 JOD"));
    painter.drawRect(40, 200, 500, 300);
    // Ending the painter finishes the PDF; without it the bytes returned would lack the document's
    // end.
    painter.end();
    return bytes;
}

QByteArray pictureBytes(const char *format, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 120, 140));
    QPainter painter(&image);
    // For 320 by 200 the inner block starts at 80, 50 and measures 160 by 100.
    painter.fillRect(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2), QColor(240, 170, 40));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray noisePng(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 0 asks for the strongest PNG compression, and noise still stays large.
    image.save(&buffer, "PNG", 0);
    return bytes;
}

std::string attachmentJson(const std::string &id, const std::string &name, const std::string &kind,
                           qint64 bytes, const std::string &note) {
    return R"({"id":")" + id + R"(","fileName":")" + name + R"(","kind":")" + kind + R"(","bytes":)" +
           std::to_string(bytes) + R"(,"sha256":"x",)" +
           (note.empty() ? "" : R"("note":")" + note + R"(",)") +
           R"("addedAt":"2026-03-05T09:30:00Z","addedBy":"Sam Carter"})";
}

} // namespace ui_testing
