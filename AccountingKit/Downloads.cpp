#include "AccountingKit/Downloads.h"

#include "AccountingKit/ServerError.h"

namespace kit {

QCoro::Task<QByteArray> collectDownload(api::ByteStream stream, qint64 maxBytes) {
    try {
        QByteArray bytes = co_await stream.collect(maxBytes);
        co_return bytes;
    } catch (const api::TooManyBytes &) {
        throw ServerError(QStringLiteral("client.fileTooLarge"),
                          {{QStringLiteral("size"), QString::number(maxBytes / (1024 * 1024))}});
    }
}

} // namespace kit
