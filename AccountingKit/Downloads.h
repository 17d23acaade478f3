// What the books read into memory, each under a cap: downloads, and the files a user picks to send.
#pragma once

#include "AccountingKit/ServerError.h"
#include "core/Http.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QIODevice;

namespace kit {

// A cap as messages name it: in MiB, at most three significant digits ("20", "0.5").
QString megabytes(qint64 bytes);

// "client.fileTooLarge" with the cap as "size".
ServerError fileTooLarge(qint64 maxBytes);

// The whole body, at most `maxBytes`. Past the cap it raises "client.fileTooLarge" as soon as the declared
// length or the bytes read so far show it.
QCoro::Task<QByteArray> collectDownload(api::ByteStream stream, qint64 maxBytes);

// The rest of an open file or buffer (a read of 0 bytes is its end), at most `maxBytes`:
// "client.fileTooLarge" past the cap, and "client.fileUnreadable" when any read fails, so that part of a file
// never passes for the whole of it.
QByteArray readDevice(QIODevice &device, qint64 maxBytes);
// The same for the file at `path`, which must open for reading.
QByteArray readFile(const QString &path, qint64 maxBytes);

// A picture to store, where an empty body would remove the stored one and the books read pictures back
// under `maxBytes`: an empty picture is refused ("client.fileUnreadable"; only none removes), and one past
// the cap, which could never be shown again, is refused with "client.fileTooLarge". Nothing is sent then.
void checkPicture(const std::optional<QByteArray> &picture, qint64 maxBytes);

} // namespace kit
