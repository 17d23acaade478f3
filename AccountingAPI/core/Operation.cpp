/*
 * Turns an operation's method, content types and Accept list into request text, and guards access
 * to what a reply holds. The named types of a content set feed both the parsing of a type and the
 * default Accept list, which is built once, shared by new inputs and recognised again by its data
 * pointer when the header is written. On the reply side, asking a file body for the wrong kind
 * throws an exception that carries the body along.
 */
#include "core/Operation.h"

#include "core/Coding.h"

namespace api {

// Output::caseName() indexes this by the variant's index, so the order must match the first eight
// alternatives of Output::Value: index 3 is NotFound, hence "notFound".
const char *const errorCaseNames[8] = {"badRequest",      "unauthorized",       "forbidden",
                                       "notFound",        "conflict",           "unprocessableContent",
                                       "tooManyRequests", "internalServerError"};

const char *methodText(Method method) {
    switch (method) {
    case Method::get:
        return "GET";
    case Method::post:
        return "POST";
    case Method::put:
        return "PUT";
    case Method::delete_:
        return "DELETE";
    }
    return "GET";
}

// The order here becomes the order of the default Accept header; the binary set gives
// "application/json, application/octet-stream".
const QList<QString> &namedContentTypes(ContentSet set) {
    static const QList<QString> json{QString::fromLatin1(jsonType)};
    static const QList<QString> files{QString::fromLatin1(jsonType), QString::fromLatin1(pdfType),
                                      QString::fromLatin1(xlsxType), QString::fromLatin1(csvType)};
    static const QList<QString> binary{QString::fromLatin1(jsonType), QString::fromLatin1(binaryType)};
    switch (set) {
    case ContentSet::files:
        return files;
    case ContentSet::binary:
        return binary;
    case ContentSet::json:
        break;
    }
    return json;
}

QString acceptEntryText(const QString &contentType, int quality) {
    if (quality >= 1000)
        return contentType;
    // Negative qualities count as 0. The remainder is padded to three digits, so 50 gives
    // "q=0.050" and not "q=0.50".
    const int q = std::max(0, quality);
    return QStringLiteral("%1; q=%2.%3")
        .arg(contentType)
        .arg(q / 1000)
        .arg(q % 1000, 3, 10, QLatin1Char('0'));
}

template <ContentSet Set>
AcceptableContentType<Set> AcceptableContentType<Set>::fromRawValue(const QString &text) {
    // Only the comparison ignores case: in the files set "Text/CSV" becomes "text/csv", while an
    // unmatched "Image/PNG" keeps its capitals.
    const QString lower = text.toLower();
    for (const QString &named : namedContentTypes(Set))
        if (named == lower)
            return AcceptableContentType(named);
    return AcceptableContentType(text);
}

template <ContentSet Set> QList<AcceptableContentType<Set>> AcceptableContentType<Set>::allCases() {
    QList<AcceptableContentType> all;
    for (const QString &named : namedContentTypes(Set))
        all.append(AcceptableContentType(named));
    return all;
}

template <ContentSet Set> const QList<AcceptEntry<Set>> &sharedDefaultAccept() {
    static const QList<AcceptEntry<Set>> shared = [] {
        QList<AcceptEntry<Set>> list;
        for (const auto &type : AcceptableContentType<Set>::allCases())
            list.append({type, 1000});
        return list;
    }();
    return shared;
}

template <ContentSet Set> QByteArray acceptHeaderOf(const QList<AcceptEntry<Set>> &accept) {
    QStringList parts;
    for (const auto &entry : accept)
        parts.append(entry.text());
    return parts.join(QStringLiteral(", ")).toUtf8();
}

template <ContentSet Set> QByteArray Headers<Set>::acceptHeader() const {
    static const QByteArray defaultHeader = acceptHeaderOf(sharedDefaultAccept<Set>());
    // An untouched list still shares its data with the default, so comparing pointers is enough.
    // Changing the list detaches it; one that is equal but detached is merely joined again, to the
    // same text.
    if (accept.constData() == sharedDefaultAccept<Set>().constData())
        return defaultHeader;
    return acceptHeaderOf(accept);
}

// These must stay below the template definitions above, since an explicit instantiation covers
// only members already defined. The header's extern declarations rely on them at link time.
API_CONTENT_SET_TEMPLATES(template, ContentSet::json)
API_CONTENT_SET_TEMPLATES(template, ContentSet::files)
API_CONTENT_SET_TEMPLATES(template, ContentSet::binary)

QString FileBody::contentType() const {
    switch (fileKind) {
    case Kind::pdf:
        return QString::fromLatin1(pdfType);
    case Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet:
        return QString::fromLatin1(xlsxType);
    case Kind::csv:
        return QString::fromLatin1(csvType);
    }
    return {};
}

const ByteStream &FileBody::expect(Kind kind) const {
    if (kind != fileKind) {
        // Built only to name the wanted content type; the stream is not read.
        const FileBody wanted(kind, body);
        throw UnexpectedResponseBody(wanted.contentType(), *this);
    }
    return body;
}

const ByteStream &FileBody::pdf() const {
    return expect(Kind::pdf);
}
const ByteStream &FileBody::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet() const {
    return expect(Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet);
}
const ByteStream &FileBody::csv() const {
    return expect(Kind::csv);
}

// The message is built from the members, as the parameters have been moved from by then; this
// needs text to stay declared last.
UnexpectedResponseStatus::UnexpectedResponseStatus(QString expected, QString received, std::any r)
    : expectedStatus(std::move(expected)), receivedCase(std::move(received)), response(std::move(r)),
      text(QStringLiteral("expected the case %1, received %2")
               .arg(expectedStatus, receivedCase)
               .toStdString()) {}

UnexpectedResponseBody::UnexpectedResponseBody(QString expected, FileBody b)
    : expectedContentType(std::move(expected)), body(std::move(b)),
      text(QStringLiteral("expected a body of %1, received %2")
               .arg(expectedContentType, body.contentType())
               .toStdString()) {}

// The whole JSON object is the map: {"a":"b"} is read as one entry of additionalProperties, and
// writeJson puts it back without a wrapping key.
ArgsPayload ArgsPayload::readJson(const JsonNode &value, const CodingContext &context) {
    return {Json<QMap<QString, QString>>::read(value, context)};
}

QJsonValue ArgsPayload::writeJson(const CodingContext &context) const {
    return Json<QMap<QString, QString>>::write(additionalProperties, context);
}

} // namespace api
