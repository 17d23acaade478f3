// Answers of the loopback server a test holds back: the next request to a path waits at a gate the test
// opens, so that a reply lands when the test says, not after a fixed time. The answers are given on the
// server's thread, through a handler that keeps the whole (a shared pointer) alive.
#pragma once

#include "support/LoopbackServer.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace testing_support {

class HeldReplies {
public:
    struct Gate {
        std::atomic<bool> reached{false}; // the request is at the gate
        std::atomic<bool> open{false};
        std::atomic<bool> sent{false}; // the reply went out
    };

    // Requests to `path` (any method, any query) are answered with the JSON `body`.
    void answer(const std::string &path, std::string body);
    // The next request to `path` waits at the returned gate until it opens (five seconds at most).
    std::shared_ptr<Gate> hold(const std::string &path);
    // The reply to a request whose path was given an answer; none for any other.
    std::optional<ScriptedReply> reply(const RecordedRequest &request);

private:
    std::mutex mutex;
    std::map<std::string, std::string> bodies;
    std::map<std::string, std::deque<std::shared_ptr<Gate>>> gates;
};

} // namespace testing_support
