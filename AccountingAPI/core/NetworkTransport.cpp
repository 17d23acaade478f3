#include "core/NetworkTransport.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QThread>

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

} // namespace

// The thread that carries a transport's requests, with the QNetworkAccessManager that lives on it. Qt's
// work for a request (making it, then delivering the reply's head, bytes and end) happens there; the
// sending thread hands the request over once and is woken when there is something to read.
class NetworkTransport::Network final : public QThread {
public:
    Network() {
        setObjectName(QStringLiteral("network"));
        mailbox.moveToThread(this);
        {
            const QMutexLocker locker(&runningLock());
            if (!stopsWithTheApplication) {
                stopsWithTheApplication = true;
                qAddPostRoutine(stopAll);
            }
            running().insert(this);
        }
        start();
    }
    ~Network() override {
        {
            const QMutexLocker locker(&runningLock());
            running().remove(this);
        }
        quit();
        wait();
    }

    // Runs `job` on the network thread, in the order posted.
    template <class Job> void post(Job job) {
        QMetaObject::invokeMethod(&mailbox, std::move(job), Qt::QueuedConnection);
    }

    QNetworkAccessManager *manager = nullptr; // the network thread's own, while it runs

protected:
    void run() override {
        QNetworkAccessManager own; // the replies still open are its children and go with it
        own.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager = &own;
        exec();
        manager = nullptr;
    }

private:
    // A request still on its way when the application object goes keeps its thread; the thread stops
    // then, before Qt's own state goes, rather than run on while the program exits.
    static QMutex &runningLock() {
        static QMutex lock;
        return lock;
    }
    static QSet<Network *> &running() {
        static QSet<Network *> networks;
        return networks;
    }
    static void stopAll() {
        const QMutexLocker locker(&runningLock());
        for (Network *network : std::as_const(running())) {
            network->quit();
            network->wait();
        }
        stopsWithTheApplication = false;
    }
    static inline bool stopsWithTheApplication = false;

    QObject mailbox; // lives on the network thread; jobs are posted to it
};

namespace {

constexpr qint64 queueBound = 256 * 1024; // bytes read ahead for the sending thread, at most

// A thread's receiver of wake-ups from the network thread.
QObject *homeMailbox() {
    static thread_local std::unique_ptr<QObject> mailbox;
    if (!mailbox)
        mailbox = std::make_unique<QObject>();
    return mailbox.get();
}

// One request's reply as the two threads share it. The network thread writes the head, the bytes and
// the end, and wakes the sending thread when it waits; the sending thread takes them. Both sides keep
// it alive; the fields under "the network thread's" are touched by it alone.
class Exchange final : public std::enable_shared_from_this<Exchange> {
public:
    enum class Want { head, bytes };

    Exchange(NetworkTransport::Network *carrier, QObject *home) : carrier(carrier), home(home) {}

    // Sending thread. Suspends until the head has come (or the reply ended), or until bytes are queued
    // (or the reply ended).
    struct Arrival {
        Exchange *exchange;
        Want want;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle) const {
            const QMutexLocker locker(&exchange->lock);
            if (exchange->ended || (want == Want::head ? exchange->headed : !exchange->chunks.isEmpty()))
                return false;
            exchange->waiting = handle;
            return true;
        }
        void await_resume() const noexcept {}
    };

    // Sending thread: whether the head came; the failure that ended the reply before it, thrown.
    bool hasHead() {
        const QMutexLocker locker(&lock);
        if (!headed && ended)
            throw *failure;
        return headed;
    }

    // Sending thread: the next queued chunk; the end (nothing) once the reply ended and its bytes are
    // all taken, or the failure that ended it, thrown; or, while neither has come, `wait` set. Asks the
    // network thread to read on when the queue, which had stopped it, has room again.
    std::optional<QByteArray> take(bool &wait) {
        QMutexLocker locker(&lock);
        wait = false;
        if (chunks.isEmpty()) {
            if (!ended)
                wait = true;
            else if (failure)
                throw *failure;
            return std::nullopt;
        }
        QByteArray chunk = chunks.takeFirst();
        queued -= chunk.size();
        if (stalled && queued <= queueBound / 2) {
            stalled = false;
            locker.unlock();
            carrier->post([self = shared_from_this()] { self->pull(); });
        }
        return chunk;
    }

    // Sending thread: nobody reads the reply any more; the network thread stops it if it still runs.
    void drop() {
        QMutexLocker locker(&lock);
        waiting = {};
        if (released)
            return;
        locker.unlock();
        carrier->post([self = shared_from_this()] { self->abandon(); });
    }

    // Network thread: sends the request.
    void start(const QNetworkRequest &request, const QByteArray &method, const QByteArray &data,
               bool hasBody);

    // The head and what it says, written once before `headed` is set, read only after.
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<qint64> declaredLength;

    // Sending thread, after the head: whether anything came after it.
    bool endedEmpty() {
        const QMutexLocker locker(&lock);
        return ended && received == 0;
    }

private:
    // Network thread: takes in whatever the reply says, then wakes the sending thread once Qt has
    // delivered all it had (a small reply's head, bytes and end come as events in a row).
    void update() {
        if (!reply)
            return;
        if (!headed && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            headers = reply->rawHeaderPairs();
            if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader); length.isValid())
                declaredLength = length.toLongLong();
            const QMutexLocker locker(&lock);
            headed = true;
        }
        pull();
    }

    // Network thread: reads what the reply holds into the queue, up to its bound, and ends the exchange
    // once the reply finished and everything is read.
    void pull() {
        if (!reply)
            return;
        qint64 room;
        bool head;
        {
            const QMutexLocker locker(&lock);
            head = headed;
            room = queueBound - queued;
        }
        if (!head) {
            // No head and finished: the request failed.
            if (reply->isFinished()) {
                end(transportError(reply));
                scheduleWake();
            }
            return;
        }
        QList<QByteArray> read;
        qint64 count = 0;
        while (count < room && reply->bytesAvailable() > 0) {
            const qint64 available = reply->bytesAvailable();
            // As much as there is, up to a chunk: a body that arrived whole is handed over as Qt holds it.
            QByteArray chunk = reply->read(available > 1 ? qMin(available, chunkSize) : inflatedChunkSize);
            if (chunk.isEmpty())
                break;
            count += chunk.size();
            read.append(std::move(chunk));
        }
        const bool drained = reply->bytesAvailable() <= 0;
        {
            const QMutexLocker locker(&lock);
            chunks.append(std::move(read));
            queued += count;
            received += count;
            stalled = !drained;
        }
        if (drained && reply->isFinished()) {
            if (failedInTransport(reply->error()))
                end(transportError(reply));
            // A body shorter than it said it would be was cut off, however the connection ended.
            else if (declaredLength && received < *declaredLength)
                end(TransportError(TransportError::Kind::connection,
                                   QStringLiteral("the reply ended after %1 of %2 bytes")
                                       .arg(received)
                                       .arg(*declaredLength)));
            else
                end(std::nullopt);
        }
        scheduleWake();
    }

    // Network thread: the reply is over; it goes now, its bytes being in the queue.
    void end(std::optional<TransportError> error) {
        reply->disconnect();
        reply->deleteLater();
        reply = nullptr;
        const QMutexLocker locker(&lock);
        failure = std::move(error);
        ended = released = true;
    }

    // Network thread: stops a reply nobody reads.
    void abandon() {
        if (!reply)
            return;
        reply->disconnect();
        // A reply that already reported an error (an error status) must not be aborted again; deleting
        // it stops the transfer all the same.
        if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
            reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }

    // Network thread: the reply was deleted before its end (with the network thread's manager).
    void lost() {
        reply = nullptr;
        {
            const QMutexLocker locker(&lock);
            if (ended)
                return;
            failure = TransportError(TransportError::Kind::cancelled,
                                     headed ? QStringLiteral("the reply was dropped")
                                            : QStringLiteral("the request was dropped"));
            ended = released = true;
        }
        wake();
    }

    void scheduleWake() {
        if (wakeScheduled)
            return;
        wakeScheduled = true;
        carrier->post([self = shared_from_this()] {
            self->wakeScheduled = false;
            self->wake();
        });
    }

    // Network thread: resumes the waiting coroutine on its own thread.
    void wake() {
        {
            const QMutexLocker locker(&lock);
            if (!waiting || wakeSent)
                return;
            wakeSent = true;
        }
        QMetaObject::invokeMethod(
            home, [self = shared_from_this()] { self->resume(); }, Qt::QueuedConnection);
    }

    // Sending thread.
    void resume() {
        std::coroutine_handle<> handle;
        {
            const QMutexLocker locker(&lock);
            wakeSent = false;
            handle = std::exchange(waiting, {});
        }
        if (handle)
            handle.resume();
    }

    NetworkTransport::Network *const carrier; // runs while either side holds the exchange
    QObject *const home;                      // the sending thread's mailbox

    QMutex lock;
    // Under the lock.
    bool headed = false;
    bool ended = false;    // the reply finished and all its bytes are queued, or it failed
    bool released = false; // the network thread let the reply go
    bool stalled = false;  // the queue is full and the reply holds more
    std::optional<TransportError> failure;
    QList<QByteArray> chunks;
    qint64 queued = 0;
    qint64 received = 0;
    std::coroutine_handle<> waiting;
    bool wakeSent = false;

    // The network thread's.
    QNetworkReply *reply = nullptr;
    bool wakeScheduled = false;
};

void Exchange::start(const QNetworkRequest &request, const QByteArray &method, const QByteArray &data,
                     bool hasBody) {
    QNetworkAccessManager &manager = *carrier->manager;
    if (isWrite(method)) {
        // Qt reads an unbuffered upload only when it knows the length; the device lives with the reply.
        QNetworkRequest write = request;
        write.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
        write.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *upload = new WriteOnce(data, nullptr);
        reply = manager.sendCustomRequest(write, method, upload);
        upload->setParent(reply);
    } else if (hasBody || method == "PUT") {
        // A PUT without a body still says so ("Content-Length: 0"), or the server would wait for one.
        reply = manager.sendCustomRequest(request, method, data);
    } else if (method == "GET") {
        // Qt's own GET sends the same request without copying it to attach a method name.
        reply = manager.get(request);
    } else {
        reply = manager.sendCustomRequest(request, method);
    }
    reply->setReadBufferSize(readBufferSize);
    // The reply's signs of life (the head, bytes, the end); each takes in what it can.
    const auto update = [self = shared_from_this()] { self->update(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, update);
    QObject::connect(reply, &QIODevice::readyRead, reply, update);
    QObject::connect(reply, &QNetworkReply::finished, reply, update);
    QObject::connect(reply, &QObject::destroyed, reply, [self = shared_from_this()] { self->lost(); });
}

// The sending thread's side of a reply's body.
class ReplySource final : public ByteSource {
public:
    ReplySource(std::shared_ptr<NetworkTransport::Network> network, std::shared_ptr<Exchange> exchange)
        : network(std::move(network)), exchange(std::move(exchange)) {}
    ~ReplySource() override { exchange->drop(); }

    QCoro::Task<std::optional<QByteArray>> next() override {
        while (true) {
            bool wait = false;
            std::optional<QByteArray> chunk = exchange->take(wait);
            if (!wait)
                co_return chunk;
            co_await Exchange::Arrival{exchange.get(), Exchange::Want::bytes};
        }
    }

    std::optional<qint64> length() const override { return exchange->declaredLength; }

private:
    std::shared_ptr<NetworkTransport::Network> network; // runs while the body is read
    std::shared_ptr<Exchange> exchange;
};

// Drops an exchange whose reply nobody reads: one that has no body, or whose sending was given up.
struct Unread {
    std::shared_ptr<Exchange> exchange;
    ~Unread() {
        if (exchange)
            exchange->drop();
    }
};

bool hasBody(const QByteArray &method, int status, Exchange &exchange) {
    if (method == "HEAD" || status == 204 || status == 304 || (status >= 100 && status < 200))
        return false;
    // A declared length, 0 included, is a body: an empty file is an empty stream, not a missing one.
    if (exchange.declaredLength)
        return true;
    return !exchange.endedEmpty();
}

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
    if (!network)
        network = std::make_shared<Network>();
    const std::shared_ptr<Network> carrier = network;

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
    const bool withBody = body.has_value();
    const QByteArray method = request.method;
    Unread unread{std::make_shared<Exchange>(carrier.get(), homeMailbox())};
    carrier->post([exchange = unread.exchange, networkRequest = std::move(networkRequest), method,
                   data = std::move(data),
                   withBody] { exchange->start(networkRequest, method, data, withBody); });
    while (!unread.exchange->hasHead())
        co_await Exchange::Arrival{unread.exchange.get(), Exchange::Want::head};

    Reply reply;
    reply.head.status = unread.exchange->status;
    for (const auto &[name, value] : std::as_const(unread.exchange->headers))
        reply.head.headers.append(name, value);
    if (hasBody(method, reply.head.status, *unread.exchange))
        reply.body = ByteStream(std::make_shared<ReplySource>(carrier, std::move(unread.exchange)));
    co_return reply;
}

} // namespace api
