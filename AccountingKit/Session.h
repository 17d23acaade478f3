// The signed-in user on one server: the API clients through which every request of that user travels,
// the user record read at sign-in and the server address.
#pragma once

#include "AccountingKit/Calling.h"
#include "AccountingKit/Login.h"
#include "core/Client.h"
#include "fiscal/Records.h"
#include "records/Identity.h"

#include <QUrl>

#include <memory>

namespace kit {

class Session {
public:
    // Signs in and builds the connection. A plain http:// address is accepted only for a loopback host:
    // anywhere else the password would travel in the clear ("client.insecureServer", before anything is
    // sent).
    static QCoro::Task<std::shared_ptr<Session>> login(QUrl server, QString username, QString password);

    // Every ordinary request: 60 s, Device, Login, ErrorMiddleware.
    const api::Client client;
    // The slow operations (backups, restoring, the stock costing method): the same, with 3600 s.
    const api::Client patientClient;
    const Components::Schemas::Me me;
    const QUrl server;

    // Signs in once more with this user's name and `password`, then logs that second session out; raises
    // what makes the sign-in fail. This session is not touched.
    QCoro::Task<void> check(QString password) const;
    // Never raises. The tokens are forgotten locally whatever the server answers.
    QCoro::Task<void> logout();
    QCoro::Task<QList<Components::Schemas::CompanyInfo>>
    companies(Components::Schemas::WorkspaceInfo workspace) const;
    // Latest year first.
    QCoro::Task<QList<Components::Schemas::FiscalYearInfo>>
    years(Components::Schemas::CompanyInfo company, Components::Schemas::WorkspaceInfo workspace) const;
    QCoro::Task<QList<Components::Schemas::DeletionWorkspace>> deletionPlan() const;
    QCoro::Task<void> deleteMyAccount(QString password, QList<QString> archive,
                                      QList<Components::Schemas::AdminTransfer> transfers) const;
    QCoro::Task<void> changePassword(QString current, QString replacement) const;

    // True while the session holds tokens; false after logging out or a refused renewal.
    bool signedIn() const { return keeper->hasTokens(); }

    // Whether `server` may be used at all: https anywhere, http only on a loopback host.
    static bool acceptsServer(const QUrl &server);

private:
    Session(api::Client client, api::Client patientClient, Components::Schemas::Me me, QUrl server,
            std::shared_ptr<Login> keeper);
    static QCoro::Task<std::shared_ptr<Session>> signIn(QUrl server, QString username, QString password);

    std::shared_ptr<Login> keeper;
};

} // namespace kit
