// Journal entries: saving, approving, posting and voiding, fetching and stepping, numbering, the list with
// its search, and an entry's rendered file.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "journals/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Converts the 32-bit number of the reply to the qint64 that the books use for journal numbers. It
// has no error filter of its own; nextJournalNumber() adds it.
QCoro::Task<qint64> numberOn(api::Client client, Operations::NextJournalNumber::Input input) {
    const qint32 number = co_await okBody(client, &api::Client::nextJournalNumber, std::move(input));
    co_return qint64(number);
}

// Only the criteria that are set go into the query, so an empty search sends just the page and its
// size. Throws ServerError when a number does not fit 32 bits.
Operations::JournalListQuery listQuery(const JournalSearch &search, qint64 page) {
    Operations::JournalListQuery query;
    // The search holds 64-bit numbers but the query takes 32-bit ones: 3000000000 is above
    // 2147483647 and is refused, not wrapped to a negative number.
    if (search.number)
        query.number = int32Item("number", *search.number);
    if (search.year)
        query.year = int32Item("year", *search.year);
    if (search.month)
        query.month = int32Item("month", *search.month);
    if (search.date) {
        // A day's search asks for that one day.
        query.from = search.date->iso();
        query.to = search.date->iso();
    }
    if (search.author)
        query.authorId = search.author->id;
    // Needs no check, as decimalText passes an unset total on as unset.
    query.total = decimalText(search.total);
    if (!search.text.isEmpty())
        query.text = search.text;
    query.page = int32Item("page", page);
    query.pageSize = journalPageSize;
    return query;
}

} // namespace

// Creates without `over`. Otherwise only the id and version are taken from `over`, and the content
// comes from `entry` alone. The saved entry comes back with the version that the next change has
// to name.
QCoro::Task<S::JournalView> CompanyBooks::saveJournal(S::JournalInput entry,
                                                      std::optional<S::JournalView> over) const {
    if (!over) {
        Operations::CreateJournal::Input input{.path = path(), .body = {std::move(entry)}};
        return askOk(owner->client, &api::Client::createJournal, std::move(input));
    }
    Operations::UpdateJournal::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                           .body = {{over->version, std::move(entry)}}};
    return askOk(owner->client, &api::Client::updateJournal, std::move(input));
}

// Sends only the entry's id and version, so unsaved edits in `entry` are not part of the approval.
// Continue with the returned view, not with the one passed in.
QCoro::Task<S::JournalView> CompanyBooks::approve(S::JournalView entry) const {
    Operations::ApproveJournal::Input input{.path = {openWorkspace.id, path().companyId, entry.id},
                                            .body = {{entry.version}}};
    return askOk(owner->client, &api::Client::approveJournal, std::move(input));
}

// As with approve(), the content of `entry` is not sent; edits have to go through saveJournal()
// first.
QCoro::Task<S::JournalView> CompanyBooks::post(S::JournalView entry) const {
    Operations::PostJournal::Input input{.path = {openWorkspace.id, path().companyId, entry.id},
                                         .body = {{entry.version}}};
    return askOk(owner->client, &api::Client::postJournal, std::move(input));
}

QCoro::Task<S::JournalView> CompanyBooks::voidJournal(S::JournalView entry, QString reason,
                                                      std::optional<Day> on) const {
    // The version ties the voiding to the entry as it was read. Without a day `reversalDate` stays
    // unset; no default is filled in here.
    S::VoidRequest request{.version = entry.version, .reason = std::move(reason)};
    if (on)
        request.reversalDate = on->iso();
    Operations::VoidJournal::Input input{.path = {openWorkspace.id, path().companyId, entry.id},
                                         .body = {std::move(request)}};
    return askOk(owner->client, &api::Client::voidJournal, std::move(input));
}

QCoro::Task<S::JournalView> CompanyBooks::journal(QString journalId) const {
    Operations::GetJournal::Input input{.path = {openWorkspace.id, path().companyId, std::move(journalId)}};
    return askOk(owner->client, &api::Client::getJournal, std::move(input));
}

// Steps through the entries, starting from the id in `from` if there is one. The overload above
// fetches one entry by its id instead.
QCoro::Task<S::JournalView> CompanyBooks::journal(S::JournalStep step, std::optional<QString> from) const {
    Operations::StepJournal::Input input{.path = path(), .query = {step, std::move(from)}};
    // With a year open, its first and last day are sent as bounds for the step. Without one both
    // stay unset and the request names no period.
    if (openYear) {
        input.query.since = openYear->startDate;
        input.query.until = openYear->endDate;
    }
    return askOk(owner->client, &api::Client::stepJournal, std::move(input));
}

// Asks for the number on the given day and sends nothing else, so ask again when the entry's day
// changes.
QCoro::Task<qint64> CompanyBooks::nextJournalNumber(Day on) const {
    Operations::NextJournalNumber::Input input{.path = path(), .query = {on.iso()}};
    return calling(numberOn(owner->client, std::move(input)));
}

QCoro::Task<QList<S::Author>> CompanyBooks::journalAuthors() const {
    Operations::ListJournalAuthors::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listJournalAuthors, std::move(input));
}

// This relies on the function being a coroutine. Written as a plain function that returns askOk's
// task, it would let the error from listQuery out at the call, before there is a task to hold it.
QCoro::Task<S::JournalPage> CompanyBooks::journals(JournalSearch search, qint64 page) const {
    // A number past 32 bits fails the call, as a refusal would, rather than the caller.
    Operations::ListJournals::Input input{.path = path(), .query = listQuery(search, page)};
    QCoro::Task<S::JournalPage> call = askOk(owner->client, &api::Client::listJournals, std::move(input));
    S::JournalPage found = co_await std::move(call);
    co_return found;
}

// Takes the id rather than a view, so the file shows the entry as the server holds it, without
// unsaved edits. The bytes are collected under the rendered-file limit.
QCoro::Task<QByteArray> CompanyBooks::journalFile(QString journalId, S::ReportFormat format) const {
    Operations::JournalFile::Input input{.path = {openWorkspace.id, path().companyId, std::move(journalId)},
                                         .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::journalFile, std::move(input));
}

// Takes no format, unlike the other files here; the language is the only choice sent.
QCoro::Task<QByteArray> CompanyBooks::openingSheet() const {
    Operations::OpeningSheet::Input input{.path = path(), .query = {fileLanguage()}};
    return askFile(owner->client, &api::Client::openingSheet, std::move(input));
}

// The bytes are moved into the request's stream. The lines found come back to the caller as the
// reply, and no list is reloaded.
QCoro::Task<S::JournalLinesFile> CompanyBooks::readJournalLines(QByteArray file) const {
    Operations::ReadJournalLines::Input input{.path = path(),
                                              .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::readJournalLines, std::move(input));
}

} // namespace kit
