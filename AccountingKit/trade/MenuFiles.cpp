// The two files the menu exports for the shop's devices: the scale items and the price check file.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "invoices/Operations.h"
#include "items/Operations.h"

namespace kit {

namespace S = Components::Schemas;

QCoro::Task<QByteArray> CompanyBooks::scaleItemsFile() const {
    Operations::ScaleItemsFile::Input input{.path = path(), .query = {S::ReportFormat::csv, fileLanguage()}};
    return askFile(owner->client, &api::Client::scaleItemsFile, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::priceCheckFile() const {
    Operations::PriceCheckFile::Input input{.path = path(), .query = {S::ReportFormat::csv, fileLanguage()}};
    return askFile(owner->client, &api::Client::priceCheckFile, std::move(input));
}

} // namespace kit
