/*
 * Signs in one session against the loopback server on construction, then builds company books over
 * that session with the permissions, admin flag and fiscal year the caller asks for. Each call
 * makes a new books object, so sets with different rights can stand side by side on one sign-in.
 */
#include "ui/FrameSupport.h"

namespace ui_testing {

OpenBooks::OpenBooks() {
    session = testing_support::run(
        kit::Session::login(server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
    server.clear();
}

std::shared_ptr<kit::CompanyBooks> OpenBooks::books(QList<QString> permissions, bool admin,
                                                    bool withYear) const {
    Components::Schemas::WorkspaceInfo workspace;
    workspace.id = QStringLiteral("w1");
    workspace.isAdmin = admin;
    Components::Schemas::CompanyInfo company;
    company.id = QStringLiteral("c1");
    company.nameAr = QStringLiteral("شركة النور للتجارة");
    company.nameEn = QStringLiteral("Al Noor Trading");
    company.permissions = std::move(permissions);
    // Stays empty when withYear is false: the books then have no year at all, not one with blank
    // fields.
    std::optional<Components::Schemas::FiscalYearInfo> year;
    if (withYear) {
        year.emplace();
        year->id = QStringLiteral("y1");
        year->name = QStringLiteral("2025");
        year->startDate = QStringLiteral("2025-01-01");
        year->endDate = QStringLiteral("2025-12-31");
    }
    return std::make_shared<kit::CompanyBooks>(session, workspace, company, year);
}

OpenBooks::~OpenBooks() = default;

} // namespace ui_testing
