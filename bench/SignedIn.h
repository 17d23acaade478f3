// What the benchmarks that drive a screen share: the open books of a signed-in user over the loopback
// server (sign-in and the user answered; every other request gets one reply, a refusal the screens take
// quietly unless told otherwise), and a main that runs the benchmarks in a shown offscreen application and
// prints the ratios.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Session.h"
#include "Main.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

namespace bench {

// What a benchmark answers itself, before the refusal every other request gets; none: the refusal.
using Answers =
    std::function<std::optional<testing_support::ScriptedReply>(const testing_support::RecordedRequest &)>;

struct SignedIn {
    testing_support::LoopbackServer server;
    std::shared_ptr<kit::CompanyBooks> books;

    // `permission`: the user's rights in the company, separated by commas.
    SignedIn(const QString &permission, testing_support::ScriptedReply otherwise, Answers answers = {}) {
        using testing_support::ScriptedReply;
        server.setHandler([otherwise, answers](const testing_support::RecordedRequest &request) {
            if (request.path == "/api/v1/auth/login")
                return ScriptedReply::json(
                    200, R"({"accessToken":"t1","expiresAt":"2999-01-01T00:00:00Z","refreshToken":"r1"})");
            if (request.path == "/api/v1/auth/me")
                return ScriptedReply::json(200,
                                           R"({"id":"u1","username":"sam","displayName":"Sam Carter",)"
                                           R"("language":"ar","isPlatformAdmin":false,"workspaces":[]})");
            if (answers)
                if (std::optional<ScriptedReply> reply = answers(request))
                    return *reply;
            return otherwise;
        });
        std::shared_ptr<kit::Session> session = testing_support::run(
            kit::Session::login(server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
        Components::Schemas::WorkspaceInfo workspace;
        workspace.id = QStringLiteral("w1");
        Components::Schemas::CompanyInfo company;
        company.id = QStringLiteral("c1");
        company.baseCurrency = QStringLiteral("JOD");
        company.permissions = permission.split(u',');
        books = std::make_shared<kit::CompanyBooks>(session, workspace, company, std::nullopt);
    }
};

// The books of the running benchmarks.
inline SignedIn *signedIn = nullptr;

// Runs the benchmarks with the books of a user who holds `permission`, then prints each ratio; the exit
// status is `bench::run`'s.
inline int
runSignedIn(int argc, char **argv, const QString &permission, std::vector<RatioReporter::Ratio> ratios,
            testing_support::ScriptedReply otherwise = testing_support::ScriptedReply::error(404, "notFound"),
            Answers answers = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SignedIn setup(permission, std::move(otherwise), std::move(answers));
    signedIn = &setup;
    const int status = run(argc, argv, std::move(ratios));
    signedIn = nullptr;
    return status;
}

// The same, printing `label` = `measured` / `baseline`.
inline int runSignedIn(
    int argc, char **argv, const QString &permission, const char *measured, const char *baseline,
    const char *label,
    testing_support::ScriptedReply otherwise = testing_support::ScriptedReply::error(404, "notFound")) {
    return runSignedIn(argc, argv, permission, {{measured, baseline, label}}, std::move(otherwise));
}

} // namespace bench
