/*
 * Keeps header fields as an ordered list searched by name without regard to letter case, and
 * serves bodies as chunks that end with an empty optional. A body made from memory hands out its
 * bytes as one chunk, while `collect` joins the chunks of any source under an optional limit.
 */
#include "core/Http.h"

namespace api {

// Values compare exactly, so "ETag: a" equals "etag: a" but not "ETag: A".
bool HttpFields::Field::operator==(const Field &other) const {
    return name.compare(other.name, Qt::CaseInsensitive) == 0 && value == other.value;
}

// With repeated fields, the first one added wins.
std::optional<QByteArray> HttpFields::value(QByteArrayView name) const {
    for (const Field &f : fields)
        if (QByteArrayView(f.name).compare(name, Qt::CaseInsensitive) == 0)
            return f.value;
    return std::nullopt;
}

namespace {
// A request or a reply has a handful of fields: room for them at once rather than growing field by field.
constexpr qsizetype usualFieldCount = 8;
} // namespace

// A replaced field moves to the end of the list.
void HttpFields::set(const QByteArray &name, const QByteArray &value) {
    remove(name);
    append(name, value);
}

void HttpFields::append(const QByteArray &name, const QByteArray &value) {
    if (fields.capacity() == 0)
        fields.reserve(usualFieldCount);
    fields.append({name, value});
}

void HttpFields::remove(QByteArrayView name) {
    fields.removeIf(
        [&](const Field &f) { return QByteArrayView(f.name).compare(name, Qt::CaseInsensitive) == 0; });
}

namespace {
class DataSource final : public ByteSource {
public:
    explicit DataSource(QByteArray bytes) : bytes(std::move(bytes)) {}
    QCoro::Task<std::optional<QByteArray>> next() override {
        if (consumed)
            co_return std::nullopt;
        consumed = true;
        co_return bytes;
    }
    std::optional<qint64> length() const override { return bytes.size(); }
    // Ignores `consumed`, so the bytes stay available after `next` has handed them out.
    std::optional<QByteArray> buffered() const override { return bytes; }

private:
    QByteArray bytes;
    bool consumed = false;
};
} // namespace

ByteStream ByteStream::fromData(QByteArray bytes) {
    return ByteStream(std::make_shared<DataSource>(std::move(bytes)));
}

QCoro::Task<QByteArray> ByteStream::collect(std::optional<qint64> maxBytes) const {
    if (maxBytes && length() && *length() > *maxBytes)
        throw TooManyBytes(*maxBytes);
    // Holds the source across suspensions, as the handle may be gone before the body ends.
    std::shared_ptr<ByteSource> keep = source;
    QByteArray all;
    while (true) {
        std::optional<QByteArray> chunk = co_await keep->next();
        if (!chunk)
            break;
        // Checked before appending: with a limit of 10 and 6 bytes held, a chunk of 5 throws.
        if (maxBytes && all.size() + chunk->size() > *maxBytes)
            throw TooManyBytes(*maxBytes);
        all.append(*chunk);
    }
    co_return all;
}

// `text` is built from `message`, which is declared before it, and keeps the pointer from `what()`
// valid.
TransportError::TransportError(Kind k, QString m)
    : kind(k), message(std::move(m)), text(message.toStdString()) {}

} // namespace api
