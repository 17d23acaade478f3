// The records of journal entries: an entry as the server holds it and as the client saves it, the bodies
// that change, approve, post and void a saved entry, one row and one page of the journal list, the
// authors of entries, and the lines read from an uploaded file.
//
// They hold data only: balance, allowed status changes and current versions are the server's business.
// Optional fields start absent, so that initialisers may leave them out.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"
#include "records/Tables.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(JournalStatus, draft, approved, posted, voided)
API_ENUM(EntryKind, standard, opening, yearClosing)
// Entries step the same four ways as invoices.
using JournalStep = InvoiceStep;

struct JournalLineInput {
    QString accountId;
    QString debit;
    QString credit;
    std::optional<QString> description = std::nullopt;
    std::optional<QString> currency = std::nullopt;
    std::optional<QString> exchangeRate = std::nullopt;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    API_FIELDS(JournalLineInput, accountId, debit, credit, description, currency, exchangeRate, branchId,
               costCentreId)
};

struct JournalInput {
    QString date;
    QString branchId;
    QList<JournalLineInput> lines;
    std::optional<QString> description = std::nullopt;
    std::optional<EntryKind> kind = std::nullopt;
    std::optional<QString> clientRequestId = std::nullopt;
    std::optional<qint32> number = std::nullopt;
    API_FIELDS(JournalInput, date, branchId, lines, description, kind, clientRequestId, number)
};

// The new contents travel whole under "journal", beside the version that was edited.
struct JournalUpdate {
    qint32 version = 0;
    JournalInput journal;
    API_FIELDS(JournalUpdate, version, journal)
};

struct VersionRequest {
    qint32 version = 0;
    API_FIELDS(VersionRequest, version)
};

struct VoidRequest {
    qint32 version = 0;
    QString reason;
    std::optional<QString> reversalDate = std::nullopt;
    API_FIELDS(VoidRequest, version, reason, reversalDate)
};

struct JournalLineView {
    qint32 lineNo = 0;
    QString accountId;
    QString accountCode;
    QString accountNameAr;
    std::optional<QString> accountNameEn = std::nullopt;
    QString branchId;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<QString> description = std::nullopt;
    QString currency;
    QString exchangeRate;
    QString debit;
    QString credit;
    QString baseDebit;
    QString baseCredit;
    API_FIELDS(JournalLineView, lineNo, accountId, accountCode, accountNameAr, accountNameEn, branchId,
               costCentreId, description, currency, exchangeRate, debit, credit, baseDebit, baseCredit)
};

struct JournalView {
    QString id;
    qint32 version = 0;
    JournalStatus status{};
    EntryKind kind{};
    QString date;
    qint32 number = 0;
    QString numberText;
    QString branchId;
    std::optional<QString> description = std::nullopt;
    QString total;
    std::optional<QString> voidReason = std::nullopt;
    QString author;
    QDateTime createdAt;
    std::optional<QDateTime> postedAt = std::nullopt;
    std::optional<QDateTime> voidedAt = std::nullopt;
    QList<JournalLineView> lines;
    API_FIELDS(JournalView, id, version, status, kind, date, number, numberText, branchId, description, total,
               voidReason, author, createdAt, postedAt, voidedAt, lines)
};

struct JournalSummary {
    QString id;
    JournalStatus status{};
    EntryKind kind{};
    QString date;
    qint32 number = 0;
    QString numberText;
    QString branchId;
    std::optional<QString> description = std::nullopt;
    QString total;
    QString author;
    API_FIELDS(JournalSummary, id, status, kind, date, number, numberText, branchId, description, total,
               author)
};

struct JournalPage {
    qint32 totalCount = 0;
    QList<JournalSummary> items;
    API_FIELDS(JournalPage, totalCount, items)
};

struct Author {
    QString id;
    QString name;
    API_FIELDS(Author, id, name)
};

struct JournalFileLine {
    QString accountId;
    QString debit;
    QString credit;
    std::optional<QString> description = std::nullopt;
    API_FIELDS(JournalFileLine, accountId, debit, credit, description)
};

struct JournalLinesFile {
    QList<JournalFileLine> lines;
    QList<RowError> errors;
    API_FIELDS(JournalLinesFile, lines, errors)
};

} // namespace Components::Schemas
