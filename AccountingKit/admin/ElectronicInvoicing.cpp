// Electronic invoicing: the company's registration with the tax authority's service, the invoices of a
// period with their electronic state, sending one, and the total of one day read and sent.
#include "AccountingKit/CompanyBooks.h"

#include "AccountingKit/Texts.h"
#include "invoices/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Takes the client and the path by value, so the coroutine's frame owns them while it is
// suspended; a reference could dangle once the caller has returned. It exists to unwrap the
// answer: callers get the registration itself, and an empty one passes through as empty.
QCoro::Task<std::optional<S::TaxRegistrationView>> readRegistration(api::Client client,
                                                                    api::CompanyPath path) {
    Operations::TaxRegistration::Input input{.path = std::move(path)};
    const S::TaxRegistrationAnswer answer =
        co_await okBody(client, &api::Client::taxRegistration, std::move(input));
    co_return answer.registration;
}

} // namespace

// The member is a plain function, not a coroutine: the client and path() are read at the call, and
// the task is handed back for the caller to await.
QCoro::Task<std::optional<S::TaxRegistrationView>> CompanyBooks::taxRegistration() const {
    return calling(readRegistration(owner->client, path()));
}

QCoro::Task<S::TaxRegistrationView> CompanyBooks::save(S::TaxRegistrationInput registration) const {
    Operations::SaveTaxRegistration::Input input{.path = path(), .body = {std::move(registration)}};
    return calling(okBody(owner->client, &api::Client::saveTaxRegistration, std::move(input)));
}

QCoro::Task<QList<S::ElectronicRow>> CompanyBooks::electronicInvoices(Day from, Day to,
                                                                      bool onlyUnsent) const {
    // The query is filled by position, so the values must keep the order in which the generated
    // struct declares its fields; swapping the two day texts would still compile.
    Operations::ListElectronicInvoices::Input input{.path = path(),
                                                    .query = {from.iso(), to.iso(), onlyUnsent}};
    return calling(okBody(owner->client, &api::Client::listElectronicInvoices, std::move(input)));
}

QCoro::Task<S::ElectronicView> CompanyBooks::sendElectronic(QString invoiceId) const {
    Operations::SendElectronicInvoice::Input input{.path = path(), .body = {{std::move(invoiceId)}}};
    return calling(okBody(owner->client, &api::Client::sendElectronicInvoice, std::move(input)));
}

QCoro::Task<S::DayTotal> CompanyBooks::electronicTotal(Day day) const {
    // Any language but English asks for Arabic. The setting is read at the call, so a total
    // already fetched keeps its language until it is requested again.
    const S::FileLanguage language =
        Texts::shared().language() == Language::en ? S::FileLanguage::en : S::FileLanguage::ar;
    Operations::ElectronicDayTotal::Input input{.path = path(), .query = {day.iso(), language}};
    return calling(okBody(owner->client, &api::Client::electronicDayTotal, std::move(input)));
}

QCoro::Task<S::ElectronicView> CompanyBooks::sendElectronicTotal(Day day) const {
    // Only the day travels, not the figures electronicTotal() returned for it.
    Operations::SendElectronicDayTotal::Input input{.path = path(), .body = {{day.iso()}}};
    return calling(okBody(owner->client, &api::Client::sendElectronicDayTotal, std::move(input)));
}

} // namespace kit
