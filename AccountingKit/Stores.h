// The interfaces through which the journal, treasury voucher, cheque operation and item screens reach the
// open company. Each lists the members the company's core answers; the domain files add the rest.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingKit/drafts/OperationDraft.h"
#include "AccountingKit/drafts/Searches.h"
#include "accounts/Records.h"
#include "cheques/Records.h"
#include "company/Records.h"
#include "items/Records.h"
#include "journals/Records.h"
#include "records/Identity.h"
#include "records/Tables.h"
#include "stockreports/Records.h"
#include "treasury/Records.h"

#include <QByteArray>
#include <QMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace kit {

// What the journal, voucher and cheque screens all read of the open company.
class CompanyReference {
public:
    virtual ~CompanyReference() = default;
    virtual QList<Components::Schemas::AccountInfo> accounts() const = 0;
    virtual QList<Components::Schemas::BranchInfo> branches() const = 0;
    virtual QList<Components::Schemas::CostCentreInfo> costCentres() const = 0;
    virtual Components::Schemas::CompanyInfo company() const = 0;
    virtual QString userName() const = 0;
    virtual Day workingDay() const = 0;
    virtual QCoro::Task<void> refresh() = 0;
    // Exactly one of the company's permission keys, letter case included.
    bool can(const QString &key) const { return company().permissions.contains(key); }
};

class JournalStore : public virtual CompanyReference {
public:
    // Creates the entry when `over` is absent, otherwise updates the entry `over` as it was last read.
    virtual QCoro::Task<Components::Schemas::JournalView>
    saveJournal(Components::Schemas::JournalInput input,
                std::optional<Components::Schemas::JournalView> over) const = 0;
    virtual QCoro::Task<Components::Schemas::JournalView>
    approve(Components::Schemas::JournalView entry) const = 0;
    virtual QCoro::Task<Components::Schemas::JournalView>
    post(Components::Schemas::JournalView entry) const = 0;
    // Reversed on `on` when a day is given.
    virtual QCoro::Task<Components::Schemas::JournalView>
    voidJournal(Components::Schemas::JournalView entry, QString reason, std::optional<Day> on) const = 0;
    virtual QCoro::Task<Components::Schemas::JournalView> journal(QString journalId) const = 0;
    virtual QCoro::Task<Components::Schemas::JournalView> journal(Components::Schemas::JournalStep step,
                                                                  std::optional<QString> from) const = 0;
    virtual QCoro::Task<qint64> nextJournalNumber(Day on) const = 0;
    virtual QCoro::Task<QByteArray> journalFile(QString journalId,
                                                Components::Schemas::ReportFormat format) const = 0;
};

class VoucherStore : public virtual CompanyReference {
public:
    virtual std::optional<Components::Schemas::UserDefaultsInfo> mine() const = 0;
    // The accounts linked to the company's roles; a role without an account is not in the map.
    virtual QCoro::Task<QMap<Components::Schemas::DefaultAccountKey, QString>> accountLinks() const = 0;
    virtual QCoro::Task<Components::Schemas::AccountBalance> balance(QString accountId) const = 0;
    virtual QCoro::Task<QList<Components::Schemas::PartyBranchInfo>>
    partyBranches(QString accountId) const = 0;

    // Creates the voucher of `kind` when `over` is absent, otherwise updates the voucher `over` as it was
    // last read (the kind is then not sent).
    virtual QCoro::Task<Components::Schemas::VoucherView>
    save(Components::Schemas::VoucherInput input, Components::Schemas::VoucherKind kind,
         std::optional<Components::Schemas::VoucherView> over) const = 0;
    virtual QCoro::Task<Components::Schemas::VoucherView>
    approve(Components::Schemas::VoucherView voucher) const = 0;
    // Reversed on `on` when a day is given.
    virtual QCoro::Task<Components::Schemas::VoucherView>
    voidVoucher(Components::Schemas::VoucherView voucher, QString reason, std::optional<Day> on) const = 0;
    virtual QCoro::Task<Components::Schemas::VoucherView> voucher(QString voucherId) const = 0;
    // "notFound" when no voucher lies that way.
    virtual QCoro::Task<Components::Schemas::VoucherView> voucher(Components::Schemas::VoucherKind kind,
                                                                  Components::Schemas::TreasuryStep step,
                                                                  std::optional<QString> from) const = 0;
    virtual QCoro::Task<qint64> nextVoucherNumber(Components::Schemas::VoucherKind kind, Day on) const = 0;
    virtual QCoro::Task<QByteArray> voucherFile(QString voucherId, Components::Schemas::ReportFormat format,
                                                bool small) const = 0;
    virtual QCoro::Task<QByteArray> chequePaper(QString voucherId, ChequeChoices choices) const = 0;
};

class ChequeStore : public virtual CompanyReference {
public:
    // Every cheque of the search, each once.
    virtual QCoro::Task<QList<Components::Schemas::ChequeView>> cheques(ChequeSearch search) const = 0;
    // Creates the operation when `over` is absent, otherwise updates the operation `over` as it was last
    // read.
    virtual QCoro::Task<Components::Schemas::OperationView>
    save(Components::Schemas::OperationInput input,
         std::optional<Components::Schemas::OperationView> over) const = 0;
    virtual QCoro::Task<Components::Schemas::OperationView>
    approve(Components::Schemas::OperationView operation) const = 0;
    // Reversed on `on` when a day is given.
    virtual QCoro::Task<Components::Schemas::OperationView>
    voidOperation(Components::Schemas::OperationView operation, QString reason,
                  std::optional<Day> on) const = 0;
    virtual QCoro::Task<Components::Schemas::OperationView> operation(QString operationId) const = 0;
    // "notFound" when no operation lies that way; clearing deposits are stepped through as deposits.
    virtual QCoro::Task<Components::Schemas::OperationView>
    operation(ChequeWork work, Components::Schemas::TreasuryStep step, std::optional<QString> from) const = 0;
    virtual QCoro::Task<qint64> nextOperationNumber(ChequeWork work, Day on) const = 0;
    virtual QCoro::Task<QByteArray> operationFile(QString operationId,
                                                  Components::Schemas::ReportFormat format) const = 0;
};

class ItemStore {
public:
    virtual ~ItemStore() = default;
    virtual QList<Components::Schemas::AccountInfo> accounts() const = 0;
    virtual bool can(const QString &key) const = 0;
    virtual QCoro::Task<QList<Components::Schemas::ItemListInfo>> itemLists() const = 0;
    virtual QCoro::Task<Components::Schemas::ItemListInfo>
    addToList(Components::Schemas::ItemListKind kind, Components::Schemas::ItemListInput entry) const = 0;
    virtual QCoro::Task<Components::Schemas::ItemView> item(QString itemId) const = 0;
    virtual QCoro::Task<Components::Schemas::ItemView> item(Components::Schemas::ItemStep step,
                                                            std::optional<QString> from) const = 0;
    virtual QCoro::Task<QString> nextItemCode() const = 0;
    virtual QCoro::Task<Components::Schemas::ItemView>
    save(Components::Schemas::ItemInput item, std::optional<Components::Schemas::ItemView> over) const = 0;
    virtual QCoro::Task<void> deleteItem(QString itemId) const = 0;
    virtual QCoro::Task<QByteArray> itemsFile(Components::Schemas::ReportFormat format) const = 0;
    // How much of the item there is, in all and in each store.
    virtual QCoro::Task<Components::Schemas::ItemStock> itemStock(QString itemId) const = 0;
    virtual QCoro::Task<QList<Components::Schemas::StoreInfo>> stores() const = 0;
    // None when the item has no picture.
    virtual QCoro::Task<std::optional<QByteArray>> picture(QString itemId) const = 0;
    virtual QCoro::Task<void> savePicture(std::optional<QByteArray> picture, QString itemId) const = 0;
    virtual QCoro::Task<qint64> discount(QString listId, Decimal percent) const = 0;
};


} // namespace kit
