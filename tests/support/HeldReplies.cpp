#include "support/HeldReplies.h"

#include <chrono>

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
    opened.wait_for(lock, std::chrono::seconds(10), [this] { return isOpen; });
    --waiting;
}

int ServerGate::held() {
    std::lock_guard lock(mutex);
    return waiting;
}

void HeldReplies::answer(const std::string &path, std::string body) {
    std::lock_guard lock(mutex);
    bodies[path] = std::move(body);
}

std::shared_ptr<HeldReplies::Gate> HeldReplies::hold(const std::string &path) {
    auto gate = std::make_shared<Gate>();
    std::lock_guard lock(mutex);
    gates[path].push_back(gate);
    return gate;
}

ScriptedReply heldAt(ScriptedReply answer, ServerGate &gate, std::atomic<bool> &reached) {
    answer.held = [&gate, &reached] {
        reached = true;
        gate.pass();
    };
    return answer;
}

std::optional<ScriptedReply> HeldReplies::reply(const RecordedRequest &request) {
    std::lock_guard lock(mutex);
    const auto body = bodies.find(request.path);
    if (body == bodies.end())
        return std::nullopt;
    ScriptedReply scripted = ScriptedReply::json(200, body->second);
    std::deque<std::shared_ptr<Gate>> &waiting = gates[request.path];
    if (!waiting.empty()) {
        std::shared_ptr<Gate> gate = waiting.front();
        waiting.pop_front();
        gate->reached = true;
        scripted.held = [gate] {
            gate->pass();
            gate->sent = true;
        };
    }
    return scripted;
}

} // namespace testing_support
