// An HTTP peer on 127.0.0.1 written over plain sockets, for what a real server library never does: read a
// whole request and close the connection without a word, or keep a connection open for the next request.
#pragma once

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RawRequest {
    std::string method;
    std::string target;
    std::string body;
    int connection = 0;   // connections in the order they were accepted, from 0
    int onConnection = 0; // requests on that connection, from 0
};

class RawServer {
public:
    // The bytes of the whole reply to send, or none to close the connection without answering.
    using Answer = std::function<std::optional<std::string>(const RawRequest &)>;

    explicit RawServer(Answer answer);
    ~RawServer();
    RawServer(const RawServer &) = delete;
    RawServer &operator=(const RawServer &) = delete;

    QUrl url() const;
    std::vector<RawRequest> requests() const;

    // A reply that keeps the connection open: the status line, Content-Length and the body.
    static std::string reply(int status, const std::string &contentType, const std::string &body);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace testing_support
