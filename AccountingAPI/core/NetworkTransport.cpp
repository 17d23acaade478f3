#include "core/NetworkTransport.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <utility>

namespace api {

namespace {

constexpr qint64 readBufferSize = 256 * 1024;
constexpr qint64 chunkSize = 64 * 1024;
// A reply that inflates its body cannot say how much it holds (it counts one byte while any is left):
// such a body is read in pieces of this size, Qt's own.
constexpr qint64 inflatedChunkSize = 16 * 1024;

bool failedInTransport(QNetworkReply::NetworkError error) {
    // Connection and proxy failures, or a reply cut short; Qt reports every error status too (400 as an
    // "invalid operation", 404 as "content not found"), and those are replies, not failures.
    const int code = int(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ProtocolFailure;
}

TransportError transportError(const QNetworkReply *reply) {
    using E = QNetworkReply::NetworkError;
    switch (reply->error()) {
    case E::ContentReSendError: // a write that Qt wanted to send again; see WriteOnce
        return TransportError(TransportError::Kind::unanswered,
                              QStringLiteral("the server closed the connection without answering"));
    case E::TimeoutError:
    case E::OperationCanceledError: // the transfer time-out aborts the reply; nothing else here does
        return TransportError(TransportError::Kind::timeout, reply->errorString());
    case E::ConnectionRefusedError:
    case E::RemoteHostClosedError:
    case E::HostNotFoundError:
    case E::NetworkSessionFailedError:
    case E::TemporaryNetworkFailureError:
    case E::UnknownNetworkError:
        return TransportError(TransportError::Kind::connection, reply->errorString());
    default:
        return TransportError(TransportError::Kind::other, reply->errorString());
    }
}

// The body of a write, as a device that cannot rewind. When a connection closes before any byte of the
// reply, Qt sends the request again on a new one; the server may already have stored the first, so for a
// write Qt must fail instead, which it does (ContentReSendError) when the upload cannot be reset.
class WriteOnce final : public QIODevice {
public:
    WriteOnce(QByteArray bytes, QObject *parent) : QIODevice(parent), bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return bytes.size() - position + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        if (position == bytes.size())
            return -1;
        const qint64 n = qMin(maxSize, bytes.size() - position);
        std::memcpy(data, bytes.constData() + position, size_t(n));
        position += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes;
    qint64 position = 0;
};

bool isWrite(const QByteArray &method) {
    return method == "POST" || method == "PATCH";
}

class ReplySource final : public ByteSource {
public:
    // The reply's signs of life (headers, bytes, the end, or its deletion) resume the coroutine that waits
    // for it, if one does; they are connected once for the whole reply. The connections hold the waiting
    // slot, not the source, so a finished reply is let go without cutting them.
    ReplySource(std::shared_ptr<QNetworkAccessManager> manager, QNetworkReply *reply)
        : manager(std::move(manager)), reply(reply), waiting(std::make_shared<Waiting>()) {
        const auto wake = [waiting = waiting] {
            if (const std::coroutine_handle<> handle = std::exchange(waiting->handle, {}))
                handle.resume();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, wake);
        QObject::connect(reply, &QIODevice::readyRead, reply, wake);
        QObject::connect(reply, &QNetworkReply::finished, reply, wake);
        QObject::connect(reply, &QObject::destroyed, reply, wake);
    }

    ~ReplySource() override {
        if (!reply)
            return;
        if (!reply->isFinished()) {
            reply->disconnect();
            // A reply that already reported an error (an error status) must not be aborted again;
            // deleting it stops the transfer all the same.
            if (reply->error() == QNetworkReply::NoError)
                reply->abort();
        }
        reply->deleteLater();
    }

    QCoro::Task<void> waitForHead() {
        while (reply && !reply->isFinished() &&
               !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            co_await Activity{this};
        if (!reply)
            throw TransportError(TransportError::Kind::cancelled, QStringLiteral("the request was dropped"));
        if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            throw transportError(reply);
    }

    QCoro::Task<std::optional<QByteArray>> next() override {
        while (true) {
            if (!reply)
                throw TransportError(TransportError::Kind::cancelled,
                                     QStringLiteral("the reply was dropped"));
            if (reply->bytesAvailable() > 0) {
                // As much as there is, up to a chunk: a body that arrived whole is handed over as Qt holds
                // it.
                const qint64 available = reply->bytesAvailable();
                QByteArray chunk =
                    reply->read(available > 1 ? qMin(available, chunkSize) : inflatedChunkSize);
                received += chunk.size();
                co_return chunk;
            }
            if (reply->isFinished()) {
                if (failedInTransport(reply->error()))
                    throw transportError(reply);
                // A body shorter than it said it would be was cut off, however the connection ended.
                if (const auto declared = length(); declared && received < *declared)
                    throw TransportError(
                        TransportError::Kind::connection,
                        QStringLiteral("the reply ended after %1 of %2 bytes").arg(received).arg(*declared));
                co_return std::nullopt;
            }
            co_await Activity{this};
        }
    }

    std::optional<qint64> length() const override {
        if (!reply)
            return std::nullopt;
        const QVariant header = reply->header(QNetworkRequest::ContentLengthHeader);
        if (header.isValid())
            return header.toLongLong();
        return std::nullopt;
    }

    bool hasBody(const QByteArray &method, int status) const {
        if (method == "HEAD" || status == 204 || status == 304 || (status >= 100 && status < 200))
            return false;
        // A declared length, 0 included, is a body: an empty file is an empty stream, not a missing one.
        if (length())
            return true;
        return !(reply->isFinished() && reply->bytesAvailable() == 0);
    }

    QNetworkReply *networkReply() const { return reply; }

private:
    struct Waiting {
        std::coroutine_handle<> handle;
    };

    // Suspends until the reply's next sign of life.
    struct Activity {
        ReplySource *source;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const noexcept {
            source->waiting->handle = handle;
        }
        void await_resume() const noexcept {}
    };

    std::shared_ptr<QNetworkAccessManager> manager; // outlives every reply it made
    QPointer<QNetworkReply> reply;
    std::shared_ptr<Waiting> waiting;
    qint64 received = 0;
};

} // namespace

NetworkTransport::NetworkTransport(int timeoutSeconds) : timeout(timeoutSeconds) {}

NetworkTransport::~NetworkTransport() = default;

namespace {
QUrl withoutQuery(const QUrl &baseUrl) {
    return baseUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// `base` is the server URL without query; `basePath` its path, encoded. The request's path is already
// escaped, so only it is parsed, not the whole address again.
QUrl joinedUrl(QUrl base, const QString &basePath, const QByteArray &requestPath) {
    const qsizetype query = requestPath.indexOf('?');
    const QByteArrayView path =
        query < 0 ? QByteArrayView(requestPath) : QByteArrayView(requestPath).first(query);
    base.setPath(basePath + QString::fromLatin1(path), QUrl::StrictMode);
    if (query >= 0)
        base.setQuery(QString::fromLatin1(QByteArrayView(requestPath).sliced(query + 1)), QUrl::StrictMode);
    return base;
}

bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The values of every field of the name up to `last`, joined; the value itself when only one.
QByteArray joinedValue(const QList<HttpFields::Field> &fields, qsizetype last) {
    const HttpFields::Field &field = fields.at(last);
    QByteArray value;
    for (qsizetype j = 0; j < last; ++j)
        if (sameName(fields.at(j).name, field.name))
            value += (value.isEmpty() ? QByteArray() : QByteArrayLiteral(", ")) + fields.at(j).value;
    return value.isEmpty() ? field.value : value + ", " + field.value;
}

constexpr QByteArrayView agentName = "User-Agent";

// The User-Agent the fields send, null when they send none.
QByteArray agentOf(const QList<HttpFields::Field> &fields) {
    for (qsizetype i = fields.size() - 1; i >= 0; --i)
        if (sameName(fields.at(i).name, agentName))
            return joinedValue(fields, i);
    return {};
}

// Qt keeps one value per name: repeated fields travel joined, as HTTP allows, where the last of them stands.
// The User-Agent is the prototype's already.
void setHeaders(QNetworkRequest &request, const QList<HttpFields::Field> &fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const HttpFields::Field &field = fields.at(i);
        if (sameName(field.name, agentName) ||
            std::any_of(fields.begin() + i + 1, fields.end(),
                        [&](const HttpFields::Field &later) { return sameName(field.name, later.name); }))
            continue;
        request.setRawHeader(field.name, joinedValue(fields, i));
    }
}
} // namespace

QUrl NetworkTransport::requestUrl(const QUrl &baseUrl, const QByteArray &requestPath) {
    const QUrl base = withoutQuery(baseUrl);
    return joinedUrl(base, base.path(QUrl::FullyEncoded), requestPath);
}

QCoro::Task<Reply> NetworkTransport::send(HttpRequest request, std::optional<ByteStream> body, QUrl baseUrl,
                                          QString operationId) {
    Q_UNUSED(operationId);
    if (!sharedManager) {
        sharedManager = std::shared_ptr<QNetworkAccessManager>(
            new QNetworkAccessManager, [](QNetworkAccessManager *m) { m->deleteLater(); });
        sharedManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    std::shared_ptr<QNetworkAccessManager> nam = sharedManager;

    // A client sends to one server: its URL is taken apart once, not for every request.
    if (baseUrl != lastBaseUrl) {
        lastBase = withoutQuery(baseUrl);
        lastBasePath = lastBase.path(QUrl::FullyEncoded);
        lastBaseUrl = baseUrl;
    }
    const QList<HttpFields::Field> &fields = request.headers.all();
    const QByteArray agent = agentOf(fields);
    if (!prototype || agent != prototypeAgent || agent.isNull() != prototypeAgent.isNull()) {
        prototype.emplace();
        prototype->setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
        prototype->setTransferTimeout(timeout * 1000);
        if (!agent.isNull())
            prototype->setRawHeader(agentName.toByteArray(), agent);
        prototypeAgent = agent;
    }
    QNetworkRequest networkRequest = *prototype;
    networkRequest.setUrl(joinedUrl(lastBase, lastBasePath, request.path));
    setHeaders(networkRequest, fields);

    QByteArray data;
    if (body) {
        // Request bodies sit in memory whole, so their length is known and they can be sent again.
        if (auto buffered = body->buffered())
            data = *buffered;
        else
            data = co_await body->collect();
    }
    QNetworkReply *networkReply = nullptr;
    if (isWrite(request.method)) {
        // Qt reads an unbuffered upload only when it knows the length; the device lives with the reply.
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *upload = new WriteOnce(std::move(data), nullptr);
        networkReply = nam->sendCustomRequest(networkRequest, request.method, upload);
        upload->setParent(networkReply);
    } else if (body || request.method == "PUT") {
        // A PUT without a body still says so ("Content-Length: 0"), or the server would wait for one.
        networkReply = nam->sendCustomRequest(networkRequest, request.method, data);
    } else if (request.method == "GET") {
        // Qt's own GET sends the same request without copying it to attach a method name.
        networkReply = nam->get(networkRequest);
    } else {
        networkReply = nam->sendCustomRequest(networkRequest, request.method);
    }
    networkReply->setReadBufferSize(readBufferSize);
    auto source = std::make_shared<ReplySource>(nam, networkReply);
    co_await source->waitForHead();

    Reply reply;
    reply.head.status = networkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto &[name, value] : networkReply->rawHeaderPairs())
        reply.head.headers.append(name, value);
    if (source->hasBody(request.method, reply.head.status))
        reply.body = ByteStream(source);
    co_return reply;
}

} // namespace api
