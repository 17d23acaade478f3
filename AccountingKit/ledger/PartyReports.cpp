// The party reports: balances on a day, movements over a period, and the statements of every chosen party
// as one file.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "reports/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Which parties, filled once from the options; the movements leave the amount out. No party report takes
// the reporting currency.
Operations::PartyCriteria criteria(const ReportFilter &filter, const PartyOptions &options, bool withAmount) {
    Operations::PartyCriteria parties;
    parties.branchId = filter.branchId;
    parties.costCentreId = filter.costCentreId;
    parties.side = options.side;
    parties._type = options.type;
    // moreThan is a plain Decimal and so always has a value; this flag alone decides whether it is
    // sent. When the flag is false, the item keeps its default and a limit left in the options has
    // no effect.
    if (withAmount)
        parties.moreThan = Amount::api(options.moreThan);
    parties.order = options.order;
    parties.salesmanId = options.salesmanId;
    parties.city = options.city;
    parties.governorate = options.governorate;
    parties.groupId = options.groupId;
    parties.statusId = options.statusId;
    return parties;
}

// Only the last day of the filter counts: for a period from 1 January to 31 March the balances are
// asked for 31 March, and the first day is dropped.
Operations::PartyBalancesQuery balancesQuery(const ReportFilter &filter, const PartyOptions &options) {
    return {filter.to.iso(), criteria(filter, options, true)};
}

// Serves two reports that differ in the amount limit: the statements pass true for withAmount, the
// movements pass false. A change to the shared criteria reaches both, and the balances too.
Operations::PartyMovementsQuery periodQuery(const ReportFilter &filter, const PartyOptions &options,
                                            bool withAmount) {
    return {filter.from.iso(), filter.to.iso(), criteria(filter, options, withAmount)};
}

} // namespace

// None of the party queries narrows a number to 32 bits, so the methods here stay plain functions
// that return the task they get.
QCoro::Task<S::PartyBalances> CompanyBooks::partyBalances(ReportFilter filter, PartyOptions options) const {
    Operations::PartyBalances::Input input{.path = path(), .query = balancesQuery(filter, options)};
    return askOk(owner->client, &api::Client::partyBalances, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::partyBalancesFile(ReportFilter filter, PartyOptions options,
                                                        S::ReportFormat format) const {
    // The ages choice goes with the file only; partyBalances sends the same criteria without it,
    // so changing that option does not alter the table's request.
    Operations::PartyBalancesFile::Input input{
        .path = path(), .query = {balancesQuery(filter, options), options.ages, format, fileLanguage()}};
    return askFile(owner->client, &api::Client::partyBalancesFile, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::partyStatementsFile(ReportFilter filter, PartyOptions options) const {
    // There is no format to choose here, so the query holds the period, the ages and the language.
    // The amount limit is included, unlike in the movements over the same period.
    Operations::PartyStatementsFile::Input input{
        .path = path(), .query = {periodQuery(filter, options, true), options.ages, fileLanguage()}};
    return askFile(owner->client, &api::Client::partyStatementsFile, std::move(input));
}

QCoro::Task<S::PartyMovements> CompanyBooks::partyMovements(ReportFilter filter, PartyOptions options) const {
    Operations::PartyMovements::Input input{.path = path(), .query = periodQuery(filter, options, false)};
    return askOk(owner->client, &api::Client::partyMovements, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::partyMovementsFile(ReportFilter filter, PartyOptions options,
                                                         S::ReportFormat format) const {
    // Passes false as partyMovements does. The two must agree, or the file would be limited by an
    // amount that the table ignores.
    Operations::PartyMovementsFile::Input input{
        .path = path(), .query = {periodQuery(filter, options, false), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::partyMovementsFile, std::move(input));
}

} // namespace kit
