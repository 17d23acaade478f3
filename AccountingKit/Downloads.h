// Downloads the books read into memory, each under a cap.
#pragma once

#include "core/Http.h"

#include <qcoro/qcorotask.h>

namespace kit {

// The whole body, at most `maxBytes`. Past the cap it raises "client.fileTooLarge" with the cap in whole
// MiB as "size", as soon as the declared length or the bytes read so far show it.
QCoro::Task<QByteArray> collectDownload(api::ByteStream stream, qint64 maxBytes);

} // namespace kit
