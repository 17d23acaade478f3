// Answers of the loopback server a test holds back: a reply waits at a gate the test opens, so that it
// lands when the test says, not after a fixed time. The answers are given on the server's thread.
#pragma once

#include "support/LoopbackServer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace testing_support {

// Holds the replies that pass through it while it is shut, ten seconds at most: a test lets its server's
// `held` call `pass()`, and opens the gate when the answer may land.
class ServerGate {
public:
    explicit ServerGate(bool open = true) : isOpen(open) {}

    void shut();
    void open();
    // On the server's thread: waits while the gate is shut.
    void pass();
    // How many answers wait at the gate.
    int held();

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen;
    int waiting = 0;
};

// `answer`, held at `gate` once its request reaches the server; `reached` tells that it came.
ScriptedReply heldAt(ScriptedReply answer, ServerGate &gate, std::atomic<bool> &reached);

// Every answer of the server that `holds` picks waits while the test holds them: input given while the reads
// are on their way meets the screen as a quick user's does; let go, the answers waiting land, and the ones
// that come later wait again until the next let-go, or go at once after the release.
class AllHeld {
public:
    AllHeld(LoopbackServer &server, std::function<bool(const RecordedRequest &)> holds);
    ~AllHeld();
    AllHeld(const AllHeld &) = delete;
    AllHeld &operator=(const AllHeld &) = delete;

    void hold();
    // The answers waiting go out (each has left the gate when it returns); those that come later wait.
    void letGo();
    // No answer waits from now on.
    void release();
    // How many answers wait.
    int waiting() { return gate.held(); }

private:
    LoopbackServer &server;
    ServerGate gate{true};
    std::atomic<bool> holding = false;
};

class HeldReplies {
public:
    // Shut until the test opens it.
    struct Gate : ServerGate {
        Gate() : ServerGate(false) {}
        std::atomic<bool> reached{false}; // the request is at the gate
        std::atomic<bool> sent{false};    // the reply went out
    };

    // Requests to `path` (any method, any query) are answered with the JSON `body`.
    void answer(const std::string &path, std::string body);
    // The next request to `path` waits at the returned gate until it opens.
    std::shared_ptr<Gate> hold(const std::string &path);
    // The reply to a request whose path was given an answer; none for any other.
    std::optional<ScriptedReply> reply(const RecordedRequest &request);

private:
    std::mutex mutex;
    std::map<std::string, std::string> bodies;
    std::map<std::string, std::deque<std::shared_ptr<Gate>>> gates;
};

} // namespace testing_support
