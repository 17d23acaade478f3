// Journal operations: the next number of a day; creating, fetching, changing, approving, posting and voiding
// an entry; its rendered file; the list, stepping and authors; attachments; the opening sheet and the
// reading of lines from an uploaded file.
#pragma once

#include "core/Operation.h"
#include "journals/Records.h"
#include "records/Shared.h"
#include "records/Tables.h"

#include <concepts>
#include <exception>
#include <string>
#include <utility>

namespace api::journals {

// Limits under which the books collect downloads. An attachment is at most 20 MiB; its download is
// collected under one byte more than that.
inline constexpr qint64 attachmentMaxBytes = 20'971'520;
inline constexpr qint64 attachmentDownloadMaxBytes = attachmentMaxBytes + 1;
// A file the server renders (an entry's file, the opening sheet): 200 MiB.
inline constexpr qint64 renderedFileMaxBytes = 209'715'200;

// A whole number that does not fit the 32-bit item it is meant for.
class Int32OutOfRange : public std::exception {
public:
    Int32OutOfRange(QString item, QString value);
    const char *what() const noexcept override { return text.c_str(); }
    QString item;
    QString value;

private:
    std::string text;
};

// `value` narrowed to a 32-bit item such as a list query's "page"; refused, never wrapped, when it does
// not fit.
template <std::integral T>
requires(!std::same_as<T, bool>) qint32 checkedInt32(const char *item, T value) {
    if (!std::in_range<qint32>(value))
        throw Int32OutOfRange(QString::fromLatin1(item), QString::number(value));
    return qint32(value);
}

} // namespace api::journals

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

struct JournalPath {
    QString workspaceId;
    QString companyId;
    QString journalId;
    API_FIELDS(JournalPath, workspaceId, companyId, journalId)
};

// An entry's attachments: the entry travels as `documentId`, as for the other documents' attachments.
struct JournalAttachmentsPath {
    QString workspaceId;
    QString companyId;
    QString documentId;
    API_FIELDS(JournalAttachmentsPath, workspaceId, companyId, documentId)
};

struct JournalAttachmentPath {
    QString workspaceId;
    QString companyId;
    QString documentId;
    QString attachmentId;
    API_FIELDS(JournalAttachmentPath, workspaceId, companyId, documentId, attachmentId)
};

struct NextJournalNumberQuery {
    QString date;
    API_FIELDS(NextJournalNumberQuery, date)
};

// The journal list's filter, in the order the items are sent; absent items are left out.
struct JournalListQuery {
    std::optional<qint32> number = std::nullopt;
    std::optional<qint32> year = std::nullopt;
    std::optional<qint32> month = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> authorId = std::nullopt;
    std::optional<QString> total = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<S::JournalStatus> status = std::nullopt;
    std::optional<QString> branchId = std::nullopt;
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    API_FIELDS(JournalListQuery, number, year, month, from, to, authorId, total, text, status, branchId, page,
               pageSize)
};

struct JournalStepQuery {
    S::JournalStep go{};
    std::optional<QString> from = std::nullopt;
    std::optional<QString> since = std::nullopt;
    std::optional<QString> until = std::nullopt;
    API_FIELDS(JournalStepQuery, go, from, since, until)
};

struct JournalFileQuery {
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(JournalFileQuery, format, language)
};

struct OpeningSheetQuery {
    S::FileLanguage language{};
    API_FIELDS(OpeningSheetQuery, language)
};

struct JournalAttachmentQuery {
    std::optional<QString> fileName = std::nullopt;
    std::optional<QString> note = std::nullopt;
    API_FIELDS(JournalAttachmentQuery, fileName, note)
};

} // namespace Operations

// One entry
API_OPERATION(NextJournalNumber, "nextJournalNumber", get,
              "/api/v1/workspaces/{}/companies/{}/journals/next-number", CompanyPath, NextJournalNumberQuery,
              NoBody, JsonOk<qint32>)
API_OPERATION(CreateJournal, "createJournal", post, "/api/v1/workspaces/{}/companies/{}/journals",
              CompanyPath, NoQuery, JsonBody<S::JournalInput>, JsonOk<S::JournalView>)
API_OPERATION(GetJournal, "getJournal", get, "/api/v1/workspaces/{}/companies/{}/journals/{}", JournalPath,
              NoQuery, NoBody, JsonOk<S::JournalView>)
API_OPERATION(UpdateJournal, "updateJournal", put, "/api/v1/workspaces/{}/companies/{}/journals/{}",
              JournalPath, NoQuery, JsonBody<S::JournalUpdate>, JsonOk<S::JournalView>)

// Approval, posting and voiding
API_OPERATION(ApproveJournal, "approveJournal", post,
              "/api/v1/workspaces/{}/companies/{}/journals/{}/approve", JournalPath, NoQuery,
              JsonBody<S::VersionRequest>, JsonOk<S::JournalView>)
API_OPERATION(PostJournal, "postJournal", post, "/api/v1/workspaces/{}/companies/{}/journals/{}/post",
              JournalPath, NoQuery, JsonBody<S::VersionRequest>, JsonOk<S::JournalView>)
API_OPERATION(VoidJournal, "voidJournal", post, "/api/v1/workspaces/{}/companies/{}/journals/{}/void",
              JournalPath, NoQuery, JsonBody<S::VoidRequest>, JsonOk<S::JournalView>)

// The rendered file of one entry
API_OPERATION(JournalFile, "journalFile", get, "/api/v1/workspaces/{}/companies/{}/journals/{}/file",
              JournalPath, JournalFileQuery, NoBody, FileOk)

// The list and browsing
API_OPERATION(ListJournals, "listJournals", get, "/api/v1/workspaces/{}/companies/{}/journals", CompanyPath,
              JournalListQuery, NoBody, JsonOk<S::JournalPage>)
API_OPERATION(StepJournal, "stepJournal", get, "/api/v1/workspaces/{}/companies/{}/journals/step",
              CompanyPath, JournalStepQuery, NoBody, JsonOk<S::JournalView>)
API_OPERATION(ListJournalAuthors, "listJournalAuthors", get,
              "/api/v1/workspaces/{}/companies/{}/journals/authors", CompanyPath, NoQuery, NoBody,
              JsonOk<QList<S::Author>>)

// Attachments
API_OPERATION(ListJournalAttachments, "listJournalAttachments", get,
              "/api/v1/workspaces/{}/companies/{}/journals/{}/attachments", JournalAttachmentsPath, NoQuery,
              NoBody, JsonOk<QList<S::AttachmentView>>)
API_OPERATION(AddJournalAttachment, "addJournalAttachment", post,
              "/api/v1/workspaces/{}/companies/{}/journals/{}/attachments", JournalAttachmentsPath,
              JournalAttachmentQuery, BinaryBody, JsonOk<S::AttachmentView>)
API_OPERATION(GetJournalAttachment, "getJournalAttachment", get,
              "/api/v1/workspaces/{}/companies/{}/journals/{}/attachments/{}/file", JournalAttachmentPath,
              NoQuery, NoBody, AttachmentOk)
API_OPERATION(RemoveJournalAttachment, "removeJournalAttachment", delete_,
              "/api/v1/workspaces/{}/companies/{}/journals/{}/attachments/{}", JournalAttachmentPath, NoQuery,
              NoBody, NoContentReply)

// Sheets
API_OPERATION(OpeningSheet, "openingSheet", get, "/api/v1/workspaces/{}/companies/{}/journals/opening-sheet",
              CompanyPath, OpeningSheetQuery, NoBody, FileOk)
API_OPERATION(ReadJournalLines, "readJournalLines", post,
              "/api/v1/workspaces/{}/companies/{}/journals/read-lines", CompanyPath, NoQuery, BinaryBody,
              JsonOk<S::JournalLinesFile>)
