// A scripted server for the kit tests: sign-in hands out numbered tokens, renewal hands out the next pair,
// and a request carrying a token that is not a live one meets "auth.sessionExpired". Each sign-in is a
// session of its own, as on the server: a second one (the lock's password check) leaves the first signed in,
// its logout ends itself alone, and a renewal replaces the token of the session it renews.
#pragma once

#include "auth/Operations.h"
#include "core/Client.h"
#include "support/LoopbackServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace kit_testing {

using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

// Reads the signed-in user through a client, the simplest request that carries a token.
inline QCoro::Task<Components::Schemas::Me> readMe(api::Client client) {
    Operations::Me::Input input;
    const Operations::Me::Output output = co_await client.me(std::move(input));
    co_return output.ok().body.json;
}

inline const std::string meJson = R"({"id":"u1","username":"sam","displayName":"Sam Carter","language":"ar",)"
                                  R"("isPlatformAdmin":false,"workspaces":[]})";

class AuthServer {
public:
    explicit AuthServer(testing_support::LoopbackServer &server) : server(server) {
        server.setHandler([this](const RecordedRequest &request) { return answer(request); });
    }

    // The answer to requests that carry the current token; by default the signed-in user.
    void onAuthorised(std::function<ScriptedReply(const RecordedRequest &)> handler) {
        std::lock_guard lock(mutex);
        authorised = std::move(handler);
    }
    // The answer to a refresh request; by default (and whenever the handler gives none) the next pair of
    // tokens.
    void onRefresh(std::function<std::optional<ScriptedReply>()> handler) {
        std::lock_guard lock(mutex);
        refreshReply = std::move(handler);
    }
    void setRefreshDelay(int ms) {
        std::lock_guard lock(mutex);
        refreshDelayMs = ms;
    }
    // Makes every live access token stale, as if it had expired on the server.
    void expire() {
        std::lock_guard lock(mutex);
        live.clear();
    }

    int refreshCount() const { return count("/api/v1/auth/refresh"); }
    int count(const std::string &path) const {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    static std::string tokens(int n) {
        return R"({"accessToken":")" + token(n) +
               R"(","expiresAt":"2001-01-01T00:00:00Z","refreshToken":"r)" + std::to_string(n) + R"("})";
    }
    static std::string token(int n) { return 'a' + std::to_string(n); }

private:
    ScriptedReply answer(const RecordedRequest &request) {
        std::lock_guard lock(mutex);
        if (request.path == "/api/v1/auth/login")
            return issue();
        if (request.path == "/api/v1/auth/refresh") {
            std::optional<ScriptedReply> scripted = refreshReply ? refreshReply() : std::nullopt;
            if (!scripted)
                live.erase(tokenRenewedBy(request));
            ScriptedReply reply = scripted ? *scripted : issue();
            reply.delayMs = refreshDelayMs;
            return reply;
        }
        const std::string bearer = request.header("Authorization").value_or(std::string());
        const std::string carried = bearer.rfind("Bearer ", 0) == 0 ? bearer.substr(7) : std::string();
        if (!live.contains(carried))
            return ScriptedReply::error(401, "auth.sessionExpired");
        if (request.path == "/api/v1/auth/logout")
            live.erase(carried);
        if (authorised)
            return authorised(request);
        if (request.path == "/api/v1/auth/logout")
            return ScriptedReply::empty(204);
        return ScriptedReply::json(200, meJson);
    }

    ScriptedReply issue() {
        live.insert(token(++issued));
        return ScriptedReply::json(200, tokens(issued));
    }

    // The access token handed out with the refresh token the renewal sends ("r3" came with "a3").
    static std::string tokenRenewedBy(const RecordedRequest &request) {
        const std::string refresh = QJsonDocument::fromJson(QByteArray::fromStdString(request.body))
                                        .object()
                                        .value(QStringLiteral("refreshToken"))
                                        .toString()
                                        .toStdString();
        return refresh.rfind('r', 0) == 0 ? 'a' + refresh.substr(1) : std::string();
    }

    testing_support::LoopbackServer &server;
    mutable std::mutex mutex;
    int issued = 0;
    std::set<std::string> live; // the access tokens of the sessions signed in
    int refreshDelayMs = 0;
    std::function<ScriptedReply(const RecordedRequest &)> authorised;
    std::function<std::optional<ScriptedReply>()> refreshReply;
};

} // namespace kit_testing
