#include "support/LoopbackServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace testing_support {

// Names match without regard to case and the first match wins. A missing header gives nullopt,
// which differs from one with an empty value.
std::optional<std::string> RecordedRequest::header(const std::string &name) const {
    for (const auto &[key, value] : headers)
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(a) == std::tolower(b);
            }))
            return value;
    return std::nullopt;
}

ScriptedReply ScriptedReply::json(int status, std::string body) {
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

ScriptedReply ScriptedReply::error(int status, const std::string &code) {
    return json(status, "{\"code\":\"" + code + "\",\"args\":{}}");
}

ScriptedReply ScriptedReply::empty(int status) {
    ScriptedReply r;
    r.status = status;
    // With no type set, the server adds no Content-Type header to the empty body.
    r.contentType.reset();
    return r;
}

ScriptedReply ScriptedReply::file(std::string contentType, std::string body) {
    ScriptedReply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

namespace {

// Counts a thread out of what it was counted into as it leaves, however it leaves.
struct Leaving {
    std::atomic<int> &count;
    ~Leaving() { --count; }
};

} // namespace

struct LoopbackServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping = false; // ends bodies held back on purpose
    std::atomic<int> lateMs = 0;
    mutable std::mutex mutex;
    std::vector<RecordedRequest> requests;
    std::deque<ScriptedReply> queue;
    std::function<ScriptedReply(const RecordedRequest &)> handler;
    std::function<void(const RecordedRequest &)> beforeAnswer;
    std::atomic<int> inHand = 0;
    // The threads running the hook they took, counted as they take it under the lock.
    std::atomic<int> inHook = 0;

    // Queued replies go first, then the handler, then a 404. With two replies queued and no
    // handler, a third request gets the 404.
    ScriptedReply next(const RecordedRequest &request) {
        std::function<ScriptedReply(const RecordedRequest &)> h;
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            if (!queue.empty()) {
                ScriptedReply r = std::move(queue.front());
                queue.pop_front();
                return r;
            }
            // The handler is copied under the lock and called outside it, so it may itself call
            // enqueue or requests, which take the same mutex.
            h = handler;
        }
        if (h)
            return h(request);
        return ScriptedReply::error(404, "notFound");
    }
};

LoopbackServer::LoopbackServer() : state(std::make_unique<State>()) {
    // The callbacks capture this plain pointer. It stays valid because the destructor stops the
    // server and joins its thread before the state goes.
    State *s = state.get();
    // One request per connection: stopping then never waits for an idle keep-alive connection.
    s->server.set_keep_alive_max_count(1);
    s->server.set_payload_max_length(64 * 1024 * 1024);
    const auto handle = [s](const httplib::Request &req, httplib::Response &res) {
        RecordedRequest recorded;
        recorded.method = req.method;
        recorded.target = req.target;
        const auto question = req.target.find('?');
        // Without a question mark the whole target is the path. The target /a?b=1 splits into /a
        // and b=1.
        recorded.path = req.target.substr(0, question);
        recorded.query = question == std::string::npos ? std::string() : req.target.substr(question + 1);
        for (const auto &[key, value] : req.headers)
            recorded.headers.emplace_back(key, value);
        recorded.body = req.body;

        // The count covers the delay, the hook and the hold, but not bodies sent by a content
        // provider, which runs after this function returns.
        ++s->inHand;
        const Leaving answered{s->inHand};
        ScriptedReply reply = s->next(recorded);
        // The two delays add up: 20 ms of the reply and 30 ms for the server make 50.
        if (const int late = reply.delayMs + s->lateMs; late > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(late));
        std::function<void(const RecordedRequest &)> before;
        {
            std::lock_guard lock(s->mutex);
            // The hook is taken and counted under one lock, so beforeEachAnswer, which swaps it
            // under the same lock, cannot miss a thread that holds the old one.
            before = s->beforeAnswer;
            if (before)
                ++s->inHook;
        }
        if (before) {
            const Leaving left{s->inHook};
            before(recorded);
        }
        if (reply.held)
            reply.held();
        res.status = reply.status;
        for (const auto &[key, value] : reply.headers)
            res.set_header(key, value);
        const std::string type = reply.contentType.value_or(std::string());
        // A body that breaks off: abcdef with dropAfter 3 announces 6 bytes and sends abc. If
        // declaredLength is 100, it announces 100 and sends xxx.
        if (reply.dropAfter) {
            const std::string body = reply.declaredLength ? std::string(*reply.dropAfter, 'x') : reply.body;
            const size_t declared = reply.declaredLength.value_or(body.size());
            const size_t keep = std::min(*reply.dropAfter, body.size());
            res.set_content_provider(declared, type,
                                     [body, keep](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset < keep)
                                             sink.write(body.data() + offset, keep - offset);
                                         // The call that writes returns true; the next one starts
                                         // at keep and returns false, which ends the connection
                                         // before the announced length is reached.
                                         return offset < keep;
                                     });
        } else if (reply.declaredLength) {
            res.set_content_provider(*reply.declaredLength, type, [s](size_t, size_t, httplib::DataSink &) {
                // The length is announced but no byte follows. The wait lasts about 10 seconds
                // (1000 times 10 ms) or until stop sets the flag, and then the connection ends.
                for (int waited = 0; waited < 1000 && !s->stopping; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return false;
            });
        } else if (reply.chunked) {
            // The provider runs after this function has returned, so it shares ownership of the
            // body.
            auto body = std::make_shared<std::string>(std::move(reply.body));
            res.set_chunked_content_provider(type, [body](size_t offset, httplib::DataSink &sink) {
                if (offset < body->size())
                    sink.write(body->data() + offset, std::min<size_t>(64 * 1024, body->size() - offset));
                else
                    sink.done();
                return true;
            });
        } else if (!reply.body.empty()) {
            res.body = reply.body;
            res.set_header("Content-Type", type);
        } else if (reply.contentType && reply.status != 204) {
            // An empty body still names its type, unless the reply has none or the status is 204.
            res.set_header("Content-Type", type);
        }
    };
    const std::string any = ".*";
    s->server.Get(any, handle);
    s->server.Post(any, handle);
    s->server.Put(any, handle);
    s->server.Delete(any, handle);
    s->server.Patch(any, handle);
    s->server.Options(any, handle);
    // Binding happens before the thread starts, so the port is known once the constructor returns.
    s->port = s->server.bind_to_any_port("127.0.0.1");
    s->thread = std::thread([s] { s->server.listen_after_bind(); });
    // Stopping a server that does not run yet has no effect, and the join in stop would then wait
    // for a loop that goes on.
    while (!s->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    stop();
}

void LoopbackServer::stop() {
    // The flag goes up first, so that bodies held back end at their next look instead of delaying
    // the join.
    state->stopping = true;
    state->server.stop();
    // The check lets the destructor call stop again after a test has done so.
    if (state->thread.joinable())
        state->thread.join();
}

QUrl LoopbackServer::url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(state->port));
}
int LoopbackServer::port() const {
    return state->port;
}

void LoopbackServer::enqueue(ScriptedReply reply) {
    std::lock_guard lock(state->mutex);
    state->queue.push_back(std::move(reply));
}

void LoopbackServer::setHandler(std::function<ScriptedReply(const RecordedRequest &)> handler) {
    std::lock_guard lock(state->mutex);
    state->handler = std::move(handler);
}

void LoopbackServer::answerLate(int ms) {
    // This holds for every answer that has not yet worked out its delay, until it is set back to
    // 0.
    state->lateMs = ms;
}

// Once it returns no thread runs the hook it replaced, which may read what goes next (AllHeld's gate, as it
// goes): the threads that took it are waited for, a thread woken by the gate on its way out of it among them.
void LoopbackServer::beforeEachAnswer(std::function<void(const RecordedRequest &)> hook) {
    {
        std::lock_guard lock(state->mutex);
        state->beforeAnswer = std::move(hook);
    }
    // Called from inside a hook, this would wait for its own thread until the tries run out.
    for (int tries = 0; state->inHook > 0 && tries < 5000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int LoopbackServer::answering() const {
    return state->inHand;
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(state->mutex);
    return state->requests;
}

RecordedRequest LoopbackServer::lastRequest() const {
    std::lock_guard lock(state->mutex);
    // Before the first request, and after clear, this is a record with empty fields.
    return state->requests.empty() ? RecordedRequest{} : state->requests.back();
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(state->mutex);
    return state->requests.size();
}

void LoopbackServer::clear() {
    std::lock_guard lock(state->mutex);
    // The handler, the hook and the added delay stay in place; only requests and queued replies
    // go.
    state->requests.clear();
    state->queue.clear();
}

QUrl LoopbackServer::refusedUrl() {
    // A port bound without listening refuses every connection. The socket stays bound while the process
    // runs: a port let go could be handed to another test's server, here or in a test run beside this one.
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname then reads back.
        address.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
        return int(ntohs(address.sin_port));
    }();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

} // namespace testing_support
