/*
 * Reads downloads, devices and files into memory under a byte cap, and turns overruns and read
 * failures into ServerErrors with client codes. Files go through the device reader, so both obey
 * the same rules, and every overrun is reported by the same helper, which names the cap in MiB.
 * Pictures about to be sent are checked against a cap by their length alone.
 */
#include "AccountingKit/Downloads.h"

#include <QFile>
#include <QLocale>

namespace kit {

QString megabytes(qint64 bytes) {
    return QLocale::c().toString(double(bytes) / (1024 * 1024), 'g', 3);
}

ServerError fileTooLarge(qint64 maxBytes) {
    return ServerError(QStringLiteral("client.fileTooLarge"),
                       {{QStringLiteral("size"), megabytes(maxBytes)}});
}

// Only the overrun is translated; any other exception from the stream passes through unchanged.
QCoro::Task<QByteArray> collectDownload(api::ByteStream stream, qint64 maxBytes) {
    try {
        QByteArray bytes = co_await stream.collect(maxBytes);
        co_return bytes;
    } catch (const api::TooManyBytes &) {
        throw fileTooLarge(maxBytes);
    }
}

QByteArray readDevice(QIODevice &device, qint64 maxBytes) {
    const auto unreadable = [] { return ServerError(QStringLiteral("client.fileUnreadable")); };
    if (!device.isReadable())
        throw unreadable();
    // An early refusal before anything is read. It is skipped for sequential devices, whose size()
    // does not tell the full length; the loop enforces the cap for them.
    if (!device.isSequential() && device.size() - device.pos() > maxBytes)
        throw fileTooLarge(maxBytes);
    constexpr qint64 chunk = 64 * 1024;
    QByteArray bytes;
    while (true) {
        // One byte past the cap at most: a file that grows while it is read is refused too.
        const qint64 wanted = std::min(chunk, maxBytes + 1 - bytes.size());
        const qsizetype start = bytes.size();
        bytes.resize(start + wanted);
        const qint64 read = device.read(bytes.data() + start, wanted);
        if (read < 0)
            throw unreadable();
        bytes.resize(start + read);
        if (bytes.size() > maxBytes)
            throw fileTooLarge(maxBytes);
        if (read == 0)
            break;
    }
    // A file reports a failed read through its error even when some bytes came first.
    if (const auto *file = qobject_cast<QFileDevice *>(&device);
        file && file->error() != QFileDevice::NoError)
        throw unreadable();
    return bytes;
}

QByteArray readFile(const QString &path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ServerError(QStringLiteral("client.fileUnreadable"));
    return readDevice(file, maxBytes);
}

// No picture passes, as that is a request to remove the stored one.
void checkPicture(const std::optional<QByteArray> &picture, qint64 maxBytes) {
    if (!picture)
        return;
    if (picture->isEmpty())
        throw ServerError(QStringLiteral("client.fileUnreadable"));
    if (picture->size() > maxBytes)
        throw fileTooLarge(maxBytes);
}

} // namespace kit
