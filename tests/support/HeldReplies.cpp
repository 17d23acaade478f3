/*
 * Makes server threads wait at gates that the test's thread opens. AllHeld puts one gate before
 * the answers its predicate picks, through the server's hook, while HeldReplies gives single
 * requests a gate of their own through the reply's held function. Both rest on ServerGate, whose
 * mutex guards the open flag and the count of waiting threads.
 */
#include "support/HeldReplies.h"

#include <chrono>
#include <thread>

namespace testing_support {

void ServerGate::shut() {
    std::lock_guard lock(mutex);
    isOpen = false;
}

void ServerGate::open() {
    {
        std::lock_guard lock(mutex);
        isOpen = true;
    }
    opened.notify_all();
}

void ServerGate::pass() {
    std::unique_lock lock(mutex);
    ++waiting;
    // After ten seconds the answer goes on even if the gate is still shut, so a forgotten gate
    // delays a test but does not hang it.
    opened.wait_for(lock, std::chrono::seconds(10), [this] { return isOpen; });
    --waiting;
}

int ServerGate::held() {
    std::lock_guard lock(mutex);
    return waiting;
}

AllHeld::AllHeld(LoopbackServer &server, std::function<bool(const RecordedRequest &)> holds)
    : server(server) {
    server.beforeEachAnswer([this, holds = std::move(holds)](const RecordedRequest &request) {
        if (holding && holds(request))
            gate.pass();
    });
}

AllHeld::~AllHeld() {
    // Release comes first: removing the hook waits for the threads inside it, and those at a shut
    // gate would not leave.
    release();
    server.beforeEachAnswer(nullptr);
}

void AllHeld::hold() {
    holding = true;
    gate.shut();
}

void AllHeld::letGo() {
    gate.open();
    // A waiting answer leaves the gate once its thread wakes: shut again only after each has.
    for (int tries = 0; gate.held() > 0 && tries < 2000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (holding)
        gate.shut();
}

void AllHeld::release() {
    holding = false;
    gate.open();
}

void HeldReplies::answer(const std::string &path, std::string body) {
    std::lock_guard lock(mutex);
    bodies[path] = std::move(body);
}

std::shared_ptr<HeldReplies::Gate> HeldReplies::hold(const std::string &path) {
    auto gate = std::make_shared<Gate>();
    std::lock_guard lock(mutex);
    // Gates of one path form a queue: two holds catch the next two requests, in that order.
    gates[path].push_back(gate);
    return gate;
}

ScriptedReply heldAt(ScriptedReply answer, ServerGate &gate, std::atomic<bool> &reached) {
    // Both references are kept in the reply, so the gate and the flag must outlive its answer.
    answer.held = [&gate, &reached] {
        reached = true;
        gate.pass();
    };
    return answer;
}

std::optional<ScriptedReply> HeldReplies::reply(const RecordedRequest &request) {
    std::lock_guard lock(mutex);
    const auto body = bodies.find(request.path);
    // A path without an answer leaves its gates queued for a later request.
    if (body == bodies.end())
        return std::nullopt;
    ScriptedReply scripted = ScriptedReply::json(200, body->second);
    std::deque<std::shared_ptr<Gate>> &waiting = gates[request.path];
    if (!waiting.empty()) {
        std::shared_ptr<Gate> gate = waiting.front();
        waiting.pop_front();
        gate->reached = true;
        // The function shares ownership of the gate, which thus survives a test that drops its
        // pointer.
        scripted.held = [gate] {
            gate->pass();
            gate->sent = true;
        };
    }
    return scripted;
}

} // namespace testing_support
