// The fixed assets of the open company: the register, its file and the depreciation entry of the selected
// assets, and the asset cards.
#include "AccountingKit/BooksCache.h"
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "assets/Operations.h"

namespace kit {

namespace S = Components::Schemas;
namespace Ops = Operations;

namespace {

// The report, its file and the depreciation entry all build their criteria here, so one search and
// one day select by the same criteria in all three. A criterion added here reaches them all.
Ops::AssetRegisterQuery registerQuery(const AssetSearch &search, const Day &day) {
    Ops::AssetRegisterQuery query;
    // Only the two codes pass through Digits::latin; name, supplier and employee go on as they
    // were typed.
    query.codeFrom = drafts::typedOrAbsent(Digits::latin(search.codeFrom));
    query.codeTo = drafts::typedOrAbsent(Digits::latin(search.codeTo));
    query.name = drafts::typedOrAbsent(search.name);
    query.supplier = drafts::typedOrAbsent(search.supplier);
    query.employee = drafts::typedOrAbsent(search.employee);
    query.isSold = search.isSold;
    // The purchase period is sent with both ends or not at all.
    if (search.bought) {
        query.boughtFrom = search.bought->from.iso();
        query.boughtTo = search.bought->to.iso();
    }
    query.sort = search.sort;
    query.day = day.iso();
    return query;
}

// The depreciation of the month as an unsaved entry of the first active branch; the server's lines in its
// order, each on the cached account of its id (none when the chart lacks it).
JournalDraft depreciationDraft(const S::Depreciation &depreciation, const Day &on,
                               const CompanyBooks::Cache &cache) {
    // Points into the cache, so it is good only as long as `cache` is. The first active branch in
    // the cache's order wins: with A inactive and B and C active, the entry goes to B.
    const S::BranchInfo *branch = nullptr;
    for (const S::BranchInfo &candidate : cache.branches)
        if (candidate.isActive) {
            branch = &candidate;
            break;
        }
    // An entry without a branch could only be refused when saved, after the user has worked on it.
    if (!branch)
        throw ServerError(QStringLiteral("client.noActiveBranch"));
    JournalDraft draft(on, branch->id);
    // The month has no leading zero: a day in March 2025 gives "3/2025".
    const QString month = QString::number(on.month()) + u'/' + QString::number(on.year());
    draft.description = Texts::shared()(u"asset.journalText", {{QStringLiteral("month"), month}});
    // Whatever lines a new draft starts with are dropped, so that the entry holds the server's
    // lines and nothing else.
    draft.lines.clear();
    for (const S::DepreciationLine &line : depreciation.lines) {
        JournalDraft::Line entry;
        entry.account = drafts::withId(cache.accounts, std::optional<QString>(line.accountId));
        // Each line repeats the description of the entry itself.
        entry.description = draft.description;
        entry.debit = Amount::api(line.debit);
        entry.credit = Amount::api(line.credit);
        draft.lines.append(std::move(entry));
    }
    return draft;
}

// The cache is held by its own shared pointer, so it stays alive across the await even if the
// books let go of theirs meanwhile. A bare reference could dangle by the time the answer arrives.
QCoro::Task<JournalDraft> depreciationOf(api::Client client, Ops::AssetJournal::Input input, Day on,
                                         std::shared_ptr<const CompanyBooks::Cache> cache) {
    const S::Depreciation depreciation =
        co_await okBody(client, &api::Client::assetJournal, std::move(input));
    // The branch is looked for only after the server has answered, so a company with no active
    // branch fails the task at this point, not before the request.
    co_return depreciationDraft(depreciation, on, *cache);
}

} // namespace

QCoro::Task<S::AssetReport> CompanyBooks::assets(AssetSearch search, Day until) const {
    Ops::AssetReport::Input input{.path = path(), .query = registerQuery(search, until)};
    return askOk(owner->client, &api::Client::assetReport, std::move(input));
}

// Sends the criteria of assets() plus a format and the file language, so the file follows the same
// search and day as the register on screen.
QCoro::Task<TypedFile> CompanyBooks::assetsFile(AssetSearch search, Day until, S::ReportFormat format) const {
    Ops::AssetReportFile::Input input{.path = path(),
                                      .query = {registerQuery(search, until), format, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::assetReportFile, std::move(input)));
}

// The day `of` serves twice: as the day of the query and as the date of the entry. The result is
// an unsaved draft; storing it is a separate step for the caller.
QCoro::Task<JournalDraft> CompanyBooks::depreciation(AssetSearch search, Day of) const {
    Ops::AssetJournal::Input input{.path = path(), .query = registerQuery(search, of)};
    return calling(depreciationOf(owner->client, std::move(input), of, cache));
}

QCoro::Task<S::AssetView> CompanyBooks::asset(QString assetId, Day until) const {
    // The path is read once, and both of its ids are taken from that one value.
    const api::CompanyPath open = path();
    Ops::GetAsset::Input input{.path = {open.workspaceId, open.companyId, std::move(assetId)},
                               .query = {until.iso()}};
    return askOk(owner->client, &api::Client::getAsset, std::move(input));
}

// Moves by `go` from the asset `from`, which may be absent. As with a fetch by id, `until` travels
// along.
QCoro::Task<S::AssetView> CompanyBooks::asset(S::AssetStep go, std::optional<QString> from, Day until) const {
    Ops::StepAsset::Input input{.path = path(), .query = {go, std::move(from), until.iso()}};
    return askOk(owner->client, &api::Client::stepAsset, std::move(input));
}

// The presence of `over` decides between creating and updating. Both send `until` in the query, as
// the fetches do, since both answer with an asset view.
QCoro::Task<S::AssetView> CompanyBooks::save(S::AssetCard card, std::optional<S::AssetView> over,
                                             Day until) const {
    const api::CompanyPath open = path();
    if (!over) {
        Ops::CreateAsset::Input input{.path = open, .query = {until.iso()}, .body = {std::move(card)}};
        return askOk(owner->client, &api::Client::createAsset, std::move(input));
    }
    // The card holds only the new content; which asset it replaces, and at which version, comes
    // from `over`.
    Ops::UpdateAsset::Input input{.path = {open.workspaceId, open.companyId, over->id},
                                  .query = {until.iso()},
                                  .body = {{over->version, std::move(card)}}};
    return askOk(owner->client, &api::Client::updateAsset, std::move(input));
}

// Only the id is sent, with no version, so unlike an update this request does not say which state
// of the asset the user was looking at.
QCoro::Task<void> CompanyBooks::deleteAsset(QString assetId) const {
    const api::CompanyPath open = path();
    Ops::DeleteAsset::Input input{.path = {open.workspaceId, open.companyId, std::move(assetId)}};
    return askNoContent(owner->client, &api::Client::deleteAsset, std::move(input));
}

// With `checkOnly` the same complete file is sent; the flag is the only difference from a real
// import.
QCoro::Task<S::ImportResult> CompanyBooks::importAssets(QByteArray file, bool checkOnly) const {
    Ops::ImportAssets::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importAssets, std::move(input));
}

} // namespace kit
