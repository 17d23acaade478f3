// What the new-company form fills in, and how far a creation has come.
#pragma once

#include "AccountingKit/Formats.h"
#include "records/Identity.h"
#include "workspace/Records.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <memory>
#include <optional>

namespace kit {

class CompanyBooks;
class Session;

struct NewCompany {
    QString code;
    QString nameAr;
    QString nameEn;    // empty: none
    QString taxNumber; // empty: none
    QString phone;     // empty: none
    QString currency = QStringLiteral("JOD");
    std::optional<Day> from; // the first fiscal year
    std::optional<Day> to;
    bool hasReadyChart = true;

    // The calendar year of `today`.
    NewCompany(QString code, const Day &today);

    bool operator==(const NewCompany &) const = default;
};

// The names of the main store a new company gets.
struct StoreNames {
    QString nameAr;
    QString nameEn;
};

// Kept by the caller between attempts, so that a repeated creation goes on from where the last one stopped
// and never creates the company twice.
struct CompanyMade {
    // The new company's books: without a fiscal year once the company exists, with it once it is known.
    std::shared_ptr<CompanyBooks> books;
    // A create request went out; its answer may have been lost.
    bool sent = false;
};

// The workspace's currencies, whether or not one of its companies is open.
QCoro::Task<QList<Components::Schemas::CurrencyInfo>>
currencies(std::shared_ptr<Session> session, Components::Schemas::WorkspaceInfo workspace);

// Creates the company, its first fiscal year (when the server made none), fills its card, adds the
// ready-made chart and, once it has a branch and no store, its main store; `made` says how far an earlier
// attempt came, and ends with the new company's books. Without a period: "client.dateInvalid", before
// anything is sent.
QCoro::Task<void> create(std::shared_ptr<Session> session, NewCompany company, StoreNames store,
                         Components::Schemas::WorkspaceInfo workspace, std::shared_ptr<CompanyMade> made);

} // namespace kit
