// A real HTTP server on 127.0.0.1 for tests: it records every request it receives and answers with
// scripted replies, so that requests travel through the real transport.
#pragma once

#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RecordedRequest {
    std::string method;
    std::string target; // raw path and query, as sent
    std::string path;   // raw path, before "?"
    std::string query;  // raw query, after "?", or empty
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> header(const std::string &name) const;
};

struct ScriptedReply {
    int status = 200;
    std::string body;
    // Content-Type. The server library adds "text/plain" to any body without one, so an absent type goes
    // out as an empty Content-Type field, which the client reads just as it reads a missing one.
    std::optional<std::string> contentType = std::string("application/json");
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;
    // Runs on the server's thread before the reply goes out, outside the server's lock, so that other
    // requests are answered meanwhile: a test holds a reply back until it lets it go.
    std::function<void()> held;
    // Sends the head and the first `dropAfter` bytes of the body, then closes the connection.
    std::optional<size_t> dropAfter;
    // With `dropAfter`: the length the head declares, the bytes being filler, so that a huge body can be
    // announced without being held in memory. Without it: a head that declares this length, and a body
    // that never comes (until the server stops, ten seconds at most).
    std::optional<size_t> declaredLength;
    // Sends the body with chunked transfer coding, in pieces of 64 KiB, with no length in the head.
    bool chunked = false;

    static ScriptedReply json(int status, std::string body);
    static ScriptedReply error(int status, const std::string &code);
    static ScriptedReply empty(int status);
    static ScriptedReply file(std::string contentType, std::string body);
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    QUrl url() const;
    int port() const;
    // Stops answering and waits for the request in hand; a fixture whose handler reads its own members calls
    // it in its destructor, before those members go. Stopping twice is harmless.
    void stop();

    // Replies are taken in order; once they run out, the handler answers (by default 404 "notFound").
    void enqueue(ScriptedReply reply);
    void setHandler(std::function<ScriptedReply(const RecordedRequest &)> handler);
    // Every answer goes out this much later, each on its own connection, the others answered meanwhile.
    void answerLate(int ms);
    // Runs on the server's thread as each answer is about to go out, outside the server's lock, so that a
    // test may hold every answer back at once (HeldReplies.h's AllHeld); none by default. Replaced, the hook
    // before it runs on no thread once this returns.
    void beforeEachAnswer(std::function<void(const RecordedRequest &)> hook);
    // How many requests came whose answer has not yet gone out.
    int answering() const;

    std::vector<RecordedRequest> requests() const;
    RecordedRequest lastRequest() const;
    size_t requestCount() const;
    void clear();

    // An address on which nothing listens: requests to it fail in transport.
    static QUrl refusedUrl();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace testing_support
