// Pictures from the server decoded under their limits: the bytes' cap, the kind read from the bytes, and the
// size in the header checked before any pixel is decoded.
#include "AccountingUI/framework/Picture.h"

#include "AccountingKit/ServerError.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray encoded(QSize size, const char *format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The code raised, or none when the picture was decoded.
std::optional<QString> refusal(const QByteArray &bytes, qint64 maxBytes = 2'097'152) {
    try {
        const QImage image = ui::decodePicture(bytes, maxBytes);
        EXPECT_FALSE(image.isNull());
        return std::nullopt;
    } catch (const kit::ServerError &error) {
        return error.code;
    }
}

TEST(PictureTest, OnlyWholePicturesWithinTheLimitsAreDecoded) {
    const QByteArray png = encoded({40, 30}, "PNG");
    EXPECT_EQ(ui::decodePicture(png, 2'097'152).size(), QSize(40, 30));
    EXPECT_EQ(refusal(encoded({ui::pictureMaxSide, 2}, "PNG")), std::nullopt);

    const struct {
        const char *name;
        QByteArray bytes;
        qint64 maxBytes;
        const char16_t *code;
    } refused[] = {
        {"past the cap", png, png.size() - 1, u"client.fileTooLarge"},
        {"no picture", QByteArray("<html>not found</html>"), 2'097'152, u"client.fileUnreadable"},
        {"empty", QByteArray(), 2'097'152, u"client.fileUnreadable"},
        {"cut short", png.left(png.size() / 2), 2'097'152, u"client.fileUnreadable"},
        {"too wide", encoded({ui::pictureMaxSide + 1, 1}, "PNG"), 2'097'152, u"client.fileUnreadable"},
        {"too tall", encoded({1, ui::pictureMaxSide + 1}, "BMP"), 2'097'152, u"client.fileUnreadable"},
    };
    for (const auto &row : refused)
        EXPECT_EQ(refusal(row.bytes, row.maxBytes), QString::fromUtf16(row.code)) << row.name;
}

} // namespace
