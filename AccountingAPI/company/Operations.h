// Company setup operations: the audit log, the company card and settings, the logo, members, the
// attachment archive, users' defaults and branches.
#pragma once

#include "company/Records.h"
#include "core/Operation.h"
#include "records/Identity.h"
#include "records/Tables.h"

namespace api::company {

// Limit under which the books collect the company logo: 2 MiB.
inline constexpr qint64 logoMaxBytes = 2'097'152;

} // namespace api::company

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// A user of the company: a member whose roles, or whose defaults, are set.
struct CompanyUserPath {
    QString workspaceId;
    QString companyId;
    QString userId;
    API_FIELDS(CompanyUserPath, workspaceId, companyId, userId)
};

struct ArchivedAttachmentPath {
    QString workspaceId;
    QString companyId;
    QString attachmentId;
    API_FIELDS(ArchivedAttachmentPath, workspaceId, companyId, attachmentId)
};

struct BranchPath {
    QString workspaceId;
    QString companyId;
    QString branchId;
    API_FIELDS(BranchPath, workspaceId, companyId, branchId)
};

// The audit log's filter, in the order the items are sent; absent items are left out. `before` is the
// paging key: the `id` of the last entry already held.
struct AuditQuery {
    std::optional<QString> entityId = std::nullopt;
    std::optional<QString> userId = std::nullopt;
    std::optional<QString> entityType = std::nullopt;
    std::optional<QString> verb = std::nullopt;
    std::optional<QDateTime> from = std::nullopt;
    std::optional<QDateTime> to = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<QString> requestId = std::nullopt;
    std::optional<qint64> before = std::nullopt;
    API_FIELDS(AuditQuery, entityId, userId, entityType, verb, from, to, text, requestId, before)
};

// The same filter but the paging key, then the time zone, the format and the language of the file.
struct AuditFileQuery {
    std::optional<QString> entityId = std::nullopt;
    std::optional<QString> userId = std::nullopt;
    std::optional<QString> entityType = std::nullopt;
    std::optional<QString> verb = std::nullopt;
    std::optional<QDateTime> from = std::nullopt;
    std::optional<QDateTime> to = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<QString> requestId = std::nullopt;
    std::optional<QString> zone = std::nullopt;
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(AuditFileQuery, entityId, userId, entityType, verb, from, to, text, requestId, zone, format,
               language)
};

// Days travel as ISO texts.
struct AttachmentSearchQuery {
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> documentType = std::nullopt;
    std::optional<QString> number = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<bool> removed = std::nullopt;
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    API_FIELDS(AttachmentSearchQuery, from, to, documentType, number, accountId, text, removed, page,
               pageSize)
};

} // namespace Operations

// Audit log
API_OPERATION(ListAudit, "listAudit", get, "/api/v1/workspaces/{}/companies/{}/audit", CompanyPath,
              AuditQuery, NoBody, JsonOk<QList<S::AuditInfo>>)
API_OPERATION(ListAuditUsers, "listAuditUsers", get, "/api/v1/workspaces/{}/companies/{}/audit/users",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::AuditUser>>)
API_OPERATION(AuditFile, "auditFile", get, "/api/v1/workspaces/{}/companies/{}/audit/file", CompanyPath,
              AuditFileQuery, NoBody, FileOk)

// Settings and card
API_OPERATION(UpdateCompanySettings, "updateCompanySettings", put,
              "/api/v1/workspaces/{}/companies/{}/settings", CompanyPath, NoQuery,
              JsonBody<S::CompanySettings>, JsonOk<S::CompanyInfo>)
API_OPERATION(CompanyCard, "companyCard", get, "/api/v1/workspaces/{}/companies/{}/card", CompanyPath,
              NoQuery, NoBody, JsonOk<S::CompanyCard>)
API_OPERATION(SaveCompanyCard, "saveCompanyCard", put, "/api/v1/workspaces/{}/companies/{}/card", CompanyPath,
              NoQuery, JsonBody<S::CompanyCard>, JsonOk<S::CompanyCard>)

// Logo: a byte stream both ways; a company without one answers 404 without a body.
API_OPERATION(CompanyLogo, "companyLogo", get, "/api/v1/workspaces/{}/companies/{}/logo", CompanyPath,
              NoQuery, NoBody, PictureOk)
API_OPERATION(SaveCompanyLogo, "saveCompanyLogo", put, "/api/v1/workspaces/{}/companies/{}/logo", CompanyPath,
              NoQuery, BinaryBody, NoContentReply)

// Members
API_OPERATION(ListMembers, "listMembers", get, "/api/v1/workspaces/{}/companies/{}/members", CompanyPath,
              NoQuery, NoBody, JsonOk<QList<S::MemberInfo>>)
API_OPERATION(SetMember, "setMember", put, "/api/v1/workspaces/{}/companies/{}/members/{}", CompanyUserPath,
              NoQuery, JsonBody<S::MemberInput>, NoContentReply)

// Attachment archive
API_OPERATION(SearchAttachments, "searchAttachments", get, "/api/v1/workspaces/{}/companies/{}/attachments",
              CompanyPath, AttachmentSearchQuery, NoBody, JsonOk<S::AttachmentArchive>)
API_OPERATION(OpenAttachment, "openAttachment", get, "/api/v1/workspaces/{}/companies/{}/attachments/{}/file",
              ArchivedAttachmentPath, NoQuery, NoBody, AttachmentOk)

// Users' defaults
API_OPERATION(ListUserDefaults, "listUserDefaults", get, "/api/v1/workspaces/{}/companies/{}/user-defaults",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::UserDefaultsInfo>>)
API_OPERATION(MyDefaults, "myDefaults", get, "/api/v1/workspaces/{}/companies/{}/user-defaults/mine",
              CompanyPath, NoQuery, NoBody, JsonOk<S::UserDefaultsInfo>)
API_OPERATION(SetUserDefaults, "setUserDefaults", put, "/api/v1/workspaces/{}/companies/{}/user-defaults/{}",
              CompanyUserPath, NoQuery, JsonBody<S::UserDefaultsInput>, NoContentReply)

// Branches
API_OPERATION(ListBranches, "listBranches", get, "/api/v1/workspaces/{}/companies/{}/branches", CompanyPath,
              NoQuery, NoBody, JsonOk<QList<S::BranchInfo>>)
API_OPERATION(CreateBranch, "createBranch", post, "/api/v1/workspaces/{}/companies/{}/branches", CompanyPath,
              NoQuery, JsonBody<S::BranchInput>, JsonOk<S::BranchInfo>)
API_OPERATION(UpdateBranch, "updateBranch", put, "/api/v1/workspaces/{}/companies/{}/branches/{}", BranchPath,
              NoQuery, JsonBody<S::BranchInput>, JsonOk<S::BranchInfo>)
