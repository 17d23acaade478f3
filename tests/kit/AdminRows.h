// What the administration books' tests share: the workspace's path, the attachment families and log entries.
#pragma once

#include "AccountingKit/admin/NewCompany.h"
#include "kit/LedgerFixture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace admin_testing {

using namespace testing_support;
using namespace kit_testing;
using namespace Qt::Literals::StringLiterals;

using Books = std::shared_ptr<kit::CompanyBooks>;
const std::string workspaceBase = "/api/v1/workspaces/w1";

// Each kind of document and the collection its attachments live under.
const std::vector<std::pair<kit::AttachedDocument, std::string>> families = {
    {kit::AttachedDocument::journal, "/journals"},
    {kit::AttachedDocument::voucher, "/vouchers"},
    {kit::AttachedDocument::invoice, "/invoices"},
    {kit::AttachedDocument::stockVoucher, "/stock/vouchers"},
};

inline S::AuditInfo entry(qint64 id, QDateTime at) {
    S::AuditInfo e;
    e.id = id;
    e.at = std::move(at);
    return e;
}

} // namespace admin_testing
