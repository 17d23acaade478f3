#include "Picture.h"

#include "AccountingKit/Downloads.h"

#include <QBuffer>
#include <QImageReader>

namespace ui {

QImage decodePicture(const QByteArray &bytes, qint64 maxBytes) {
    if (bytes.size() > maxBytes)
        throw kit::fileTooLarge(maxBytes);
    const kit::ServerError unreadable(QStringLiteral("client.fileUnreadable"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The kind is found from the bytes alone: a name or a server's content type proves nothing.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > pictureMaxSide || size.height() > pictureMaxSide)
        throw unreadable;
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.width() > pictureMaxSide ||
        image.height() > pictureMaxSide)
        throw unreadable;
    return image;
}

} // namespace ui
