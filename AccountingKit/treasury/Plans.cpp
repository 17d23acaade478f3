// Instalment plans: fetching and stepping, the proposed schedule, saving and deleting, the printed plan,
// the plans file and the import, and the four plan reports as tables and files.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "plans/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Keeps an absent value absent, so that a missing bound is not sent as 0. The name passed along
// identifies the value to int32Item.
std::optional<qint32> int32Of(const char *item, const std::optional<qint64> &value) {
    if (!value)
        return std::nullopt;
    return int32Item(item, *value);
}

// The account is never sent; the finished plans and the order always are.
Operations::PlanReportFilter reportFilter(const PlanReportOptions &options) {
    // The two ends of a range are separate fields, so a range may be open on one side: with only
    // `date.from` given, `to` receives an absent value.
    Operations::PlanReportFilter filter;
    filter.from = isoOf(options.date.from);
    filter.to = isoOf(options.date.to);
    filter.numberFrom = int32Of("numberFrom", options.numberFrom);
    filter.numberTo = int32Of("numberTo", options.numberTo);
    filter.amountFrom = decimalText(options.amount.from);
    filter.amountTo = decimalText(options.amount.to);
    filter.guaranteeFrom = decimalText(options.guarantee.from);
    filter.guaranteeTo = decimalText(options.guarantee.to);
    // The two free texts pass through nonEmpty, while numbers, amounts and days have converters of
    // their own.
    filter.chequeNumber = drafts::nonEmpty(options.chequeNumber);
    filter.chequeFrom = isoOf(options.cheque.from);
    filter.chequeTo = isoOf(options.cheque.to);
    filter.startFrom = isoOf(options.start.from);
    filter.startTo = isoOf(options.start.to);
    filter.dueFrom = isoOf(options.due.from);
    filter.dueTo = isoOf(options.due.to);
    filter.paidFrom = isoOf(options.paid.from);
    filter.paidTo = isoOf(options.paid.to);
    filter.text = drafts::nonEmpty(options.text);
    filter.showFinished = options.showFinished;
    filter.sort = options.sort;
    return filter;
}

// Maps the type that a reply declared to the format used in the rest of the books. The switch has
// no default, so a compiler that checks enum switches can point out a kind added later.
S::ReportFormat formatOf(api::FileBody::Kind kind) {
    switch (kind) {
    case api::FileBody::Kind::pdf:
        return S::ReportFormat::pdf;
    case api::FileBody::Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet:
        return S::ReportFormat::xlsx;
    case api::FileBody::Kind::csv:
        return S::ReportFormat::csv;
    }
    // Needed because an enum variable can hold a value outside its named ones; without this return
    // the function would then end without a result.
    return S::ReportFormat::pdf;
}

// The file and the type its reply declared.
QCoro::Task<ServedFile> printedPlan(api::Client client, Operations::PrintPaymentPlan::Input input) {
    // Calls the client directly rather than through okBody, since the declared type of the body is
    // needed as well as its bytes.
    const Operations::PrintPaymentPlan::Output output = co_await client.printPaymentPlan(std::move(input));
    // Kept in a named variable because it is used on both sides of the wait: its stream before the
    // download and its kind after it.
    const api::FileBody body = output.ok().body;
    // The download is given the limit for rendered files, so the length of the reply alone does
    // not decide how much is collected in memory.
    QByteArray bytes = co_await collectDownload(body.stream(), api::journals::renderedFileMaxBytes);
    co_return ServedFile{std::move(bytes), formatOf(body.kind())};
}

// `count` and `amount` are both optional and go out as given. This side does not check that
// exactly one is present and does not work out any instalment itself.
QCoro::Task<QList<S::PlanLine>> proposedSchedule(api::Client client, api::CompanyPath path, Decimal total,
                                                 Day from, std::optional<qint64> count,
                                                 std::optional<QString> amount) {
    Operations::SchedulePayments::Input input{
        .path = std::move(path),
        .query = {Amount::api(total), from.iso(), int32Of("count", count), std::move(amount)}};
    QList<S::PlanLine> lines = co_await okBody(client, &api::Client::schedulePayments, std::move(input));
    co_return lines;
}

// Table and file share reportFilter, so the same options select the same plans in both.
QCoro::Task<S::TableView> reportTable(api::Client client, Operations::PlanReportPath path,
                                      PlanReportOptions options) {
    Operations::PlanReport::Input input{.path = std::move(path),
                                        .query = {reportFilter(options), fileLanguage()}};
    S::TableView table = co_await okBody(client, &api::Client::planReport, std::move(input));
    co_return table;
}

// Differs from reportTable in the format, which stands between filter and language, and in the
// reply, which is read as bytes.
QCoro::Task<QByteArray> reportFile(api::Client client, Operations::PlanReportPath path,
                                   PlanReportOptions options, S::ReportFormat format) {
    Operations::PlanReportFile::Input input{.path = std::move(path),
                                            .query = {reportFilter(options), format, fileLanguage()}};
    QByteArray bytes = co_await fileBytes(client, &api::Client::planReportFile, std::move(input));
    co_return bytes;
}

} // namespace

QCoro::Task<S::PaymentPlanView> CompanyBooks::paymentPlan(QString planId) const {
    Operations::GetPaymentPlan::Input input{.path = {openWorkspace.id, path().companyId, std::move(planId)}};
    return askOk(owner->client, &api::Client::getPaymentPlan, std::move(input));
}

// The kind is part of the request, so the step is asked for among plans of that kind; an absent
// `from` is passed on as absent.
QCoro::Task<S::PaymentPlanView> CompanyBooks::paymentPlan(S::PlanKind kind, S::PlanStep step,
                                                          std::optional<QString> from) const {
    Operations::StepPaymentPlan::Input input{.path = path(), .query = {kind, step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepPaymentPlan, std::move(input));
}

// Gives back proposed lines only and saves nothing: they become part of a plan when the caller
// puts them into a PaymentPlanInput and calls `save`.
QCoro::Task<QList<S::PlanLine>> CompanyBooks::schedule(Decimal total, Day from, std::optional<qint64> count,
                                                       std::optional<QString> amount) const {
    return calling(
        proposedSchedule(owner->client, path(), std::move(total), std::move(from), count, std::move(amount)));
}

// `kind` matters only for a new plan. When `over` is given it is not sent, so passing another kind
// with an existing plan has no effect on the request.
QCoro::Task<S::PaymentPlanView> CompanyBooks::save(S::PaymentPlanInput plan, S::PlanKind kind,
                                                   std::optional<S::PaymentPlanView> over) const {
    if (!over) {
        Operations::CreatePaymentPlan::Input input{
            .path = path(), .query = {kind}, .body = {std::move(plan)}};
        return askOk(owner->client, &api::Client::createPaymentPlan, std::move(input));
    }
    // The path names the plan by the id of `over`, and the body carries that view's version before
    // the new content.
    Operations::UpdatePaymentPlan::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                               .body = {{over->version, std::move(plan)}}};
    return askOk(owner->client, &api::Client::updatePaymentPlan, std::move(input));
}

// Only the plan's id is sent, so the request does not tell which version the user was looking at.
QCoro::Task<void> CompanyBooks::deletePaymentPlan(QString planId) const {
    Operations::DeletePaymentPlan::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(planId)}};
    return askNoContent(owner->client, &api::Client::deletePaymentPlan, std::move(input));
}

// There is no format to choose: the server decides the type, and the result carries it next to the
// bytes so that the caller can open or name the file accordingly.
QCoro::Task<ServedFile> CompanyBooks::paymentPlanPage(QString planId) const {
    Operations::PrintPaymentPlan::Input input{.path = {openWorkspace.id, path().companyId, std::move(planId)},
                                              .query = {fileLanguage()}};
    return calling(printedPlan(owner->client, std::move(input)));
}

// The format is fixed to xlsx, so the caller passes only the kind of plans and can rely on the
// type it asked for.
QCoro::Task<QByteArray> CompanyBooks::paymentPlansFile(S::PlanKind kind) const {
    Operations::PaymentPlansFile::Input input{.path = path(),
                                              .query = {kind, S::ReportFormat::xlsx, fileLanguage()}};
    return askFile(owner->client, &api::Client::paymentPlansFile, std::move(input));
}

// `checkOnly` is just a flag in the query. A check and a real import upload the same bytes through
// the same operation, so a caller that does both needs to keep its own copy of the file.
QCoro::Task<S::ImportResult> CompanyBooks::importPaymentPlans(S::PlanKind kind, QByteArray file,
                                                              bool checkOnly) const {
    Operations::ImportPaymentPlans::Input input{
        .path = path(), .query = {kind, checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importPaymentPlans, std::move(input));
}

// The report is chosen by the path and the filters by the query, so the same options can be used
// again for another report. The options are moved into the coroutine, where they are turned into
// the query.
QCoro::Task<S::TableView> CompanyBooks::planReport(S::PlanReport report, PlanReportOptions options) const {
    return calling(
        reportTable(owner->client, {openWorkspace.id, path().companyId, report}, std::move(options)));
}

QCoro::Task<QByteArray> CompanyBooks::planReportFile(S::PlanReport report, PlanReportOptions options,
                                                     S::ReportFormat format) const {
    // The braces build the same three-part path as in planReport; the format is passed separately
    // because it belongs to the query.
    return calling(
        reportFile(owner->client, {openWorkspace.id, path().companyId, report}, std::move(options), format));
}

} // namespace kit
