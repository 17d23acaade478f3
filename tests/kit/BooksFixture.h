// A fixture for tests of the open company: the scripted server, a signed-in session ("sam", user "u1")
// and books of company "c1" in workspace "w1".
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "kit/AuthServer.h"
#include "support/Async.h"

#include <gtest/gtest.h>

namespace kit_testing {

class BooksFixture : public ::testing::Test {
protected:
    testing_support::LoopbackServer server;
    AuthServer auth{server};
    std::shared_ptr<kit::Session> session;

    void SetUp() override {
        session = testing_support::run(
            kit::Session::login(server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
        server.clear();
    }

    std::shared_ptr<kit::CompanyBooks>
    books(std::optional<Components::Schemas::FiscalYearInfo> open = std::nullopt,
          QList<QString> permissions = {}) const {
        Components::Schemas::WorkspaceInfo workspace;
        workspace.id = QStringLiteral("w1");
        Components::Schemas::CompanyInfo company;
        company.id = QStringLiteral("c1");
        company.permissions = std::move(permissions);
        return std::make_shared<kit::CompanyBooks>(session, workspace, company, std::move(open));
    }
};

} // namespace kit_testing
