// Pictures come from the server (items, agreements, a company's logo) and are untrusted bytes: they are
// decoded here under limits of their own before anything shows them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace ui {

// The largest picture shown, in pixels each way; also what bounds the decoder's memory.
inline constexpr int pictureMaxSide = 4096;

// The decoded picture. Raises kit::ServerError "client.fileTooLarge" past `maxBytes` (before decoding)
// and "client.fileUnreadable" for bytes that are no picture of a known kind, or one whose header gives
// more than `pictureMaxSide` pixels either way (checked before any pixel is decoded).
QImage decodePicture(const QByteArray &bytes, qint64 maxBytes);

} // namespace ui
