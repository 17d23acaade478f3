/*
 * Accepts connections on one thread and serves each on a thread of its own, where requests are
 * read, recorded and answered one after another. The threads share one State: its mutex guards the
 * recorded requests, and its atomic flag ends their waits for input. The answer callback runs on
 * the connection threads, so calls to it may overlap when several connections are open.
 */
#include "support/RawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>

namespace testing_support {

struct RawServer::State {
    Answer answer;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping = false;
    std::thread acceptor;
    mutable std::mutex mutex;
    std::vector<std::thread> connections;
    std::vector<RawRequest> requests;

    // Waits for readable bytes, a tenth of a second at a time, until the server stops.
    bool readable(int fd) const {
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            // A hang-up or socket error also counts as ready; the read that follows reports it.
            if (ready > 0)
                return true;
            if (ready < 0)
                return false;
        }
        return false;
    }

    // Reads until `buffer` holds `size` bytes; false when the peer closes first.
    bool fill(int fd, std::string &buffer, size_t size) const {
        char chunk[65536];
        while (buffer.size() < size) {
            if (!readable(fd))
                return false;
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer.append(chunk, size_t(n));
        }
        return true;
    }

    // Header names ignore case, so the search runs on a lowered copy. The 17 skipped characters
    // are the line break (2) and "content-length:" (15); stoul passes over the space before the
    // digits. Without the header the body counts as empty.
    static size_t contentLength(const std::string &head) {
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        const size_t at = lower.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
    }

    void serve(int fd, int connection) {
        std::string buffer;
        for (int index = 0;; ++index) {
            size_t end;
            // Asking for one byte more than is held means waiting for whatever arrives next, until
            // the blank line ending the head is there.
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos)
                if (!fill(fd, buffer, buffer.size() + 1))
                    return close(fd);
            // Keeps the last header's line break but not the blank line: with the blank line found
            // at 40 and a length of 5, the head is 42 bytes and the whole request 49.
            const std::string head = buffer.substr(0, end + 2);
            const size_t total = end + 4 + contentLength(head);
            if (!fill(fd, buffer, total))
                return close(fd);
            RawRequest request;
            const size_t space = head.find(' ');
            request.method = head.substr(0, space);
            request.target = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
            request.body = buffer.substr(end + 4, total - end - 4);
            request.connection = connection;
            request.onConnection = index;
            // Bytes past this request belong to the next one on the connection and stay in the
            // buffer.
            buffer.erase(0, total);
            {
                // Recorded before the answer is made, so a client holding its reply finds the
                // request in the list. The lock ends here, so the callback may itself call
                // requests().
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            const std::optional<std::string> reply = answer(request);
            if (!reply)
                return close(fd);
            // A write may take only part of the reply, so the rest is sent in further rounds.
            for (size_t sent = 0; sent < reply->size();) {
                const ssize_t n = ::write(fd, reply->data() + sent, reply->size() - sent);
                if (n <= 0)
                    return close(fd);
                sent += size_t(n);
            }
        }
    }

    static void close(int fd) { ::close(fd); }
};

RawServer::RawServer(Answer answer) : state(std::make_unique<State>()) {
    State *s = state.get();
    s->answer = std::move(answer);
    s->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, which getsockname reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s->listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(s->listener, 16);
    socklen_t size = sizeof address;
    ::getsockname(s->listener, reinterpret_cast<sockaddr *>(&address), &size);
    s->port = ntohs(address.sin_port);
    s->acceptor = std::thread([s] {
        for (int connection = 0; s->readable(s->listener); ++connection) {
            const int fd = ::accept(s->listener, nullptr, nullptr);
            if (fd < 0)
                break;
            std::lock_guard lock(s->mutex);
            s->connections.emplace_back([s, fd, connection] { s->serve(fd, connection); });
        }
    });
}

RawServer::~RawServer() {
    state->stopping = true;
    // The acceptor goes first: once it has ended, nothing adds to the connection threads joined
    // below. Idle waits notice the flag within about 100 ms, but a callback still running holds
    // the destructor up.
    state->acceptor.join();
    ::close(state->listener);
    for (std::thread &t : state->connections)
        t.join();
}

QUrl RawServer::url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(state->port));
}

std::vector<RawRequest> RawServer::requests() const {
    std::lock_guard lock(state->mutex);
    return state->requests;
}

std::string RawServer::reply(int status, const std::string &contentType, const std::string &body) {
    return "HTTP/1.1 " + std::to_string(status) + " Reply\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace testing_support
