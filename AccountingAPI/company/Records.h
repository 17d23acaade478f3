// The records of company setup: the audit log's users, the company card and settings, members, the
// attachment archive, users' defaults and branches.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

// Audit log

struct AuditUser {
    QString userId;
    QString userName;
    qint32 count = 0;
    QDateTime lastAt;
    API_FIELDS(AuditUser, userId, userName, count, lastAt)
};

// Company card and settings

struct CompanyCard {
    QString nameAr;
    bool requireApproval = false;
    QList<QString> letterheadAr;
    QList<QString> letterheadEn;
    bool cashByDefault = false;
    QString defaultTaxPercent;
    bool printsAddress = false;
    bool printsTime = false;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> taxNumber = std::nullopt;
    std::optional<QString> invoiceNotes = std::nullopt;
    std::optional<QString> statementNotes = std::nullopt;
    std::optional<bool> hasLogo = std::nullopt;       // the server's; sent back as read
    std::optional<bool> printsBalance = std::nullopt; // absent reads as off
    API_FIELDS(CompanyCard, nameAr, requireApproval, letterheadAr, letterheadEn, cashByDefault,
               defaultTaxPercent, printsAddress, printsTime, nameEn, phone, taxNumber, invoiceNotes,
               statementNotes, hasLogo, printsBalance)
};

struct CompanySettings {
    QString nameAr;
    bool requireApproval = false;
    std::optional<QString> nameEn = std::nullopt;
    API_FIELDS(CompanySettings, nameAr, requireApproval, nameEn)
};

// Members

struct MemberInfo {
    QString userId;
    QList<QString> roleIds;
    API_FIELDS(MemberInfo, userId, roleIds)
};

// The complete list of roles; an empty list is sent as an empty array.
struct MemberInput {
    QList<QString> roleIds;
    API_FIELDS(MemberInput, roleIds)
};

// Attachment archive

struct ArchivedAttachment {
    AttachmentView attachment;
    QString documentType;
    QString documentId;
    QString documentNumber;
    QString documentDate;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> accountCode = std::nullopt;
    std::optional<QString> accountName = std::nullopt;
    std::optional<QString> accountNameEn = std::nullopt;
    API_FIELDS(ArchivedAttachment, attachment, documentType, documentId, documentNumber, documentDate,
               accountId, accountCode, accountName, accountNameEn)
};

struct AttachmentArchive {
    QList<ArchivedAttachment> items;
    qint32 total = 0; // over all pages
    API_FIELDS(AttachmentArchive, items, total)
};

// Users' defaults

struct UserDefaultsInfo {
    QString userId;
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> cashAccountId = std::nullopt;
    API_FIELDS(UserDefaultsInfo, userId, storeId, cashAccountId)
};

// The user is named by the path; an absent default is left out.
struct UserDefaultsInput {
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> cashAccountId = std::nullopt;
    API_FIELDS(UserDefaultsInput, storeId, cashAccountId)
};

// Branches

struct BranchInfo {
    QString id;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    bool isActive = false;
    API_FIELDS(BranchInfo, id, code, nameAr, nameEn, isActive)
};

// No identifier and no version: the branch to change is named by the path.
struct BranchInput {
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<bool> isActive = std::nullopt;
    API_FIELDS(BranchInput, code, nameAr, nameEn, isActive)
};

} // namespace Components::Schemas
