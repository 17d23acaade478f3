// What the attachments sheet and the archive do with attached files outside the server: the size and time
// texts, a plain name of the program's choosing, opening a copy in its default application, and reading a
// file to send, large photos shrunk first.
#pragma once

#include "AccountingUI/framework/FilePanel.h" // sizeText
#include "records/Shared.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>

namespace ui {

// When a file was attached, as dd/MM/yyyy HH:mm in this machine's zone.
QString attachmentMoment(const QDateTime &at);

// The extension of a kind, without the dot.
QString kindExtension(Components::Schemas::AttachmentKind kind);
// The name a copy is written and offered under: the stored name's last part, without control characters,
// leading dots or its own extension, then the kind's extension. A name the server stored never decides
// where a file goes or which program opens it.
QString plainName(const QString &stored, Components::Schemas::AttachmentKind kind);

// Writes the bytes into a folder of their own that only this user can enter (the file readable by the user
// alone) under plainName, then opens it in its default application. The copies stay after the program ends.
// Raises "client.fileNotSaved" when the folder or the file cannot be written.
void openAttachmentFile(const QByteArray &bytes, const QString &stored,
                        Components::Schemas::AttachmentKind kind);
// Where a written copy is opened; tests replace it.
std::function<bool(const QUrl &)> &attachmentLauncher();

// The most a file to attach may be read to: well above the attachment limit, so that a large photo can be
// read whole and shrunk.
inline constexpr qint64 attachmentReadMaxBytes = 256LL * 1024 * 1024;
// The longer side of a shrunk picture, and the memory its decoder may take.
inline constexpr int shrunkMaxSide = 4000;
inline constexpr int shrinkAllocationMegabytes = 512;

// Bytes within the attachment limit come back as they are; a larger picture comes back as a JPEG of at most
// shrunkMaxSide pixels on its longer side, upright, at quality 80; anything else comes back unchanged.
QByteArray shrinkIfLarge(const QByteArray &bytes);

struct Upload {
    QByteArray bytes;
    QString name;
};
// Reads the file at `path` for sending: through the capped reader, shrunk when large (then named after the
// file with ".jpg"), refused with "client.fileTooLarge" when still past the attachment limit.
Upload readUpload(const QString &path);

} // namespace ui
