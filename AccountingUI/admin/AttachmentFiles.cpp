/*
 * Turns attached files into local copies and local files into uploads. Outward, openAttachmentFile
 * builds a name with plainName, writes the bytes into a fresh temporary folder and hands the path
 * to the launcher. Inward, readUpload reads a path under a cap, passes the bytes through
 * shrinkIfLarge and checks the result against the attachment limit. The launcher function is the
 * one piece of state kept between calls.
 */
#include "AccountingUI/admin/AttachmentFiles.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/Texts.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

QString attachmentMoment(const QDateTime &at) {
    return QLocale::c().toString(at.toLocalTime(), u"dd/MM/yyyy HH:mm"_s);
}

QString kindExtension(S::AttachmentKind kind) {
    switch (kind) {
    case S::AttachmentKind::pdf:
        return u"pdf"_s;
    case S::AttachmentKind::png:
        return u"png"_s;
    case S::AttachmentKind::jpeg:
        return u"jpg"_s;
    case S::AttachmentKind::heic:
        return u"heic"_s;
    case S::AttachmentKind::tiff:
        return u"tiff"_s;
    }
    return u"bin"_s;
}

// A pdf stored as "a/b\..invoice.exe" is cut to "..invoice.exe", loses its dots and its old
// extension, and comes back as "invoice.pdf". Leading dots go first, so a dot found afterwards has
// a name before it.
QString plainName(const QString &stored, S::AttachmentKind kind) {
    QString name = stored.section(u'/', -1).section(u'\\', -1);
    name.removeIf(
        [](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    // Trimmed after the extension is cut, so that " .pdf", by then a single space, falls back to
    // "attachment".
    name = name.trimmed();
    if (name.isEmpty())
        name = u"attachment"_s;
    // Well within a file system's 255 bytes, whole characters kept.
    while (name.toUtf8().size() > 200)
        name.chop(1);
    return name + u'.' + kindExtension(kind);
}

std::function<bool(const QUrl &)> &attachmentLauncher() {
    static std::function<bool(const QUrl &)> launcher = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return launcher;
}

void openAttachmentFile(const QByteArray &bytes, const QString &stored, S::AttachmentKind kind) {
    const kit::ServerError unsaved(u"client.fileNotSaved"_s);
    // QTemporaryDir makes its folder for the owner alone (0700); it goes again unless the copy is written.
    QTemporaryDir folder(QDir::tempPath() + u"/accounting-XXXXXX"_s);
    if (!folder.isValid())
        throw unsaved;
    const QString path = folder.filePath(plainName(stored, kind));
    QFile file(path);
    // NewOnly refuses a path that already exists, so the bytes go into a file this call made.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw unsaved;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Writes are buffered, so a full disk may show no earlier than the flush. The throw then lets
    // the folder's destructor remove the partial copy.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        throw unsaved;
    }
    file.close();
    // The copy outlives the program: the application it opens in may read it later.
    folder.setAutoRemove(false);
    attachmentLauncher()(QUrl::fromLocalFile(path));
}

QByteArray shrinkIfLarge(const QByteArray &bytes) {
    if (bytes.size() <= kit::CompanyBooks::attachmentMaxBytes)
        return bytes;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(shrinkAllocationMegabytes);
    // Asked before decoding: bytes that no image reader recognises have no valid size and go back
    // as they came.
    const QSize size = reader.size();
    if (!size.isValid())
        return bytes;
    const int longer = std::max(size.width(), size.height());
    // 8000 x 6000 is read as 4000 x 3000; a picture already within the side limit keeps its
    // dimensions and is just encoded again.
    if (longer > shrunkMaxSide)
        reader.setScaledSize(size.scaled(shrunkMaxSide, shrunkMaxSide, Qt::KeepAspectRatio));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return bytes;
    // A turned picture may still be wider than allowed when the scaled size was read sideways.
    if (std::max(image.width(), image.height()) > shrunkMaxSide)
        image = image.scaled(shrunkMaxSide, shrunkMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(80);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)) || jpeg.isEmpty())
        return bytes;
    return jpeg;
}

Upload readUpload(const QString &path) {
    const QByteArray read = kit::readFile(path, attachmentReadMaxBytes);
    Upload upload{shrinkIfLarge(read), QFileInfo(path).fileName()};
    if (upload.bytes.size() > kit::CompanyBooks::attachmentMaxBytes)
        throw kit::fileTooLarge(kit::CompanyBooks::attachmentMaxBytes);
    // Different bytes mean the picture was encoded again, so the extension must follow:
    // "scan.2.png" is sent as "scan.2.jpg".
    if (upload.bytes != read)
        upload.name = QFileInfo(path).completeBaseName() + u".jpg"_s;
    return upload;
}

} // namespace ui
