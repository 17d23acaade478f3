// A fixture for API tests: a loopback server, clients that talk to it through the real transport, and
// a table form for checking many operations at once (request sent, reply read).
#pragma once

#include "core/Client.h"
#include "core/NetworkTransport.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testing_support {

// The case name of an operation's output, once the call has ended.
template <class Output> class CaseOfTask final : public TaskOf<Output> {
public:
    using TaskOf<Output>::TaskOf;
    QString finish() override { return this->take().caseName(); }
};

// Calls one Client method and reports the case name of its output. Not a coroutine of its own: one
// coroutine (awaitAny) awaits the calls of every operation. The call keeps its own copy of the client.
template <class Input, class Output>
QCoro::Task<QString> caseOf(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                            Input input) {
    return awaitAny(std::make_unique<CaseOfTask<Output>>((client.*method)(std::move(input))));
}

// Calls one Client method and hands back its whole output.
template <class Input, class Output>
QCoro::Task<Output> outputOf(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                             Input input) {
    return (client.*method)(std::move(input));
}

// One row of an operation table: what to call, the request it must send, the reply to give it and the
// case that reply must map to.
struct OperationCase {
    std::string name;
    std::function<QCoro::Task<QString>(api::Client)> call;
    std::string method;
    std::string target;                  // raw path and query
    std::optional<std::string> jsonBody; // compared as JSON; absent: no body, no Content-Type
    ScriptedReply reply;
    std::string expectedCase;
    std::optional<std::string> accept = std::string("application/json");
    std::optional<std::string> rawBody = std::nullopt;     // compared byte for byte (uploads)
    std::optional<std::string> contentType = std::nullopt; // of a body other than JSON
};

using OperationCall = std::function<QCoro::Task<QString>(api::Client)>;

// A row with the common parts; `accepting` and `uploading` add the rarer ones.
OperationCase operationRow(std::string name, OperationCall call, std::string method, std::string target,
                           std::optional<std::string> jsonBody, ScriptedReply reply,
                           std::string expectedCase);
OperationCase accepting(OperationCase row, std::string accept);

// Makes rows whose targets all begin with one prefix: the path below which an area's operations lie.
class RowsUnder {
public:
    explicit RowsUnder(std::string prefix) : prefix(std::move(prefix)) {}
    OperationCase operator()(std::string name, OperationCall call, std::string method, std::string target,
                             std::optional<std::string> jsonBody, ScriptedReply reply,
                             std::string expectedCase) const {
        return operationRow(std::move(name), std::move(call), std::move(method), prefix + target,
                            std::move(jsonBody), std::move(reply), std::move(expectedCase));
    }

private:
    std::string prefix;
};
OperationCase uploading(OperationCase row, std::string bytes);

// True when both texts are JSON with equal values.
bool sameJson(const std::string &actual, const std::string &expected);

class ApiFixture : public ::testing::Test {
protected:
    LoopbackServer server;

    api::Client client(QList<std::shared_ptr<api::Middleware>> middlewares = {}) const {
        return api::Client(server.url(), api::Configuration{}, transport, std::move(middlewares));
    }

    // Runs every row against the server and checks request and case; failures name the row.
    void checkOperations(const std::vector<OperationCase> &rows);

    std::shared_ptr<api::NetworkTransport> transport = std::make_shared<api::NetworkTransport>(60);
};

} // namespace testing_support
