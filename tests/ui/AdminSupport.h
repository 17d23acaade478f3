// Files and records of the administration widget tests: a real one-page PDF, pictures, the attachments
// and audit entries as the server writes them.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <string>

namespace ui_testing {

QByteArray pdfBytes();

// A small picture of two colours, as PNG or JPEG.
QByteArray pictureBytes(const char *format = "PNG", QSize size = {320, 200});

// A photograph-like picture that no encoder can make small: noise, as PNG.
QByteArray noisePng(QSize size);

std::string attachmentJson(const std::string &id, const std::string &name, const std::string &kind,
                           qint64 bytes, const std::string &note = {});

} // namespace ui_testing
