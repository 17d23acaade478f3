// The records of the chart of accounts: accounts, their details and balances, the account lists, party
// branches, places, merging, cost centres and default accounts.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

// AccountInfo carries a class in every row while AccountInput may leave it out, so after a create
// without one the class is read from the reply.
API_ENUM(AccountClass, assets, liabilities, capital, income, tradingCosts, expenses, fixedAssets)
API_ENUM(AccountListKind, governorate, area, bank, accountGroup, balanceStatus)
// `null` is an ordinary visiting day whose wire text is "null"; a JSON null means no day at all.
API_ENUM(DayOfWeek, sunday, monday, tuesday, wednesday, thursday, friday, saturday, null)
API_ENUM(DefaultAccountKey, mainCash, branchCash, creditCards, chequesInSafe, postDatedCheques,
         chequesUnderCollection, salesTax, salesLocal, salesExport, purchasesLocal, purchasesImport,
         salesReturnsLocal, salesReturnsExport, purchaseReturnsLocal, purchaseReturnsImport, incomeTax,
         tradingExpenses, revenues, banks, profitAndLoss, receivables, payables, expenses1, expenses2,
         expenses3, expenses4, expenses5, expenses6, currentAssets, currentLiabilities, openingStock,
         closingStock, exchangeDifferences)

struct AccountInfo {
    QString id;
    // The accounts come as a flat list; the tree is rebuilt by matching parentId to another row's
    // id. Index the rows by id before linking them, since nothing here promises that a parent
    // comes before its children.
    std::optional<QString> parentId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    AccountType _type{};
    // The bare word `class` is a C++ keyword and cannot name a member.
    AccountClass _class{};
    bool isGroup = false;
    std::optional<QString> currency;
    bool isActive = false;
    std::optional<IfrsLine> ifrsLine;
    API_FIELDS(AccountInfo, id, parentId, code, nameAr, nameEn, _type, _class, isGroup, currency, isActive,
               ifrsLine)
};

// Absence has two levels: AccountDetailsInfo.rates may be missing as a whole, or be present with
// some of its rates missing. An engaged record of empty rates is not the same as no record.
struct CollectionRates {
    std::optional<QString> cash;
    std::optional<QString> days30;
    std::optional<QString> days60;
    std::optional<QString> days90;
    std::optional<QString> days120;
    std::optional<QString> later;
    API_FIELDS(CollectionRates, cash, days30, days60, days90, days120, later)
};

// Serves as the reply of AccountDetails and as the `details` of both AccountInput and
// AccountChange, so a field added here enters the requests as well as the reply. Every field is
// optional: a new record carries nothing until it is filled.
struct AccountDetailsInfo {
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> governorate;
    std::optional<QString> mobile;
    std::optional<QString> phone1;
    std::optional<QString> phone2;
    std::optional<QString> fax;
    std::optional<QString> poBox;
    std::optional<QString> email;
    std::optional<QString> website;
    std::optional<QString> taxNumber;
    std::optional<CustomerTax> tax;
    std::optional<QString> creditLimit;
    std::optional<QString> salesmanId;
    std::optional<QString> salesman2Id;
    std::optional<QString> notes;
    std::optional<QString> groupId;
    std::optional<QString> statusId;
    std::optional<bool> isSpecial;
    std::optional<bool> paysCash;
    // An engaged optional does not yet mean a weekday: visit1 may be empty, hold monday or hold
    // DayOfWeek::null, and has_value() is true for the last two.
    std::optional<DayOfWeek> visit1;
    std::optional<DayOfWeek> visit2;
    std::optional<DayOfWeek> visit3;
    std::optional<CollectionRates> rates;
    API_FIELDS(AccountDetailsInfo, address, city, governorate, mobile, phone1, phone2, fax, poBox, email,
               website, taxNumber, tax, creditLimit, salesmanId, salesman2Id, notes, groupId, statusId,
               isSpecial, paysCash, visit1, visit2, visit3, rates)
};

// Has neither parentId nor isActive: where a new account sits in the tree and whether it is active
// are read from the AccountInfo that comes back.
struct AccountInput {
    QString code;
    QString nameAr;
    AccountType _type{};
    bool isGroup = false;
    std::optional<QString> nameEn;
    std::optional<AccountClass> _class;
    std::optional<QString> currency;
    std::optional<AccountDetailsInfo> details;
    std::optional<IfrsLine> ifrsLine;
    API_FIELDS(AccountInput, code, nameAr, _type, isGroup, nameEn, _class, currency, details, ifrsLine)
};

// No code, parent, group flag or class: a change cannot alter them.
struct AccountChange {
    QString nameAr;
    AccountType _type{};
    // Not optional and false to begin with, so each change states the flag. Copy it from the
    // AccountInfo being edited: a record filled with just a new name says inactive.
    bool isActive = false;
    std::optional<QString> nameEn;
    std::optional<QString> currency;
    std::optional<AccountDetailsInfo> details;
    std::optional<IfrsLine> ifrsLine;
    API_FIELDS(AccountChange, nameAr, _type, isActive, nameEn, currency, details, ifrsLine)
};

// Text keeps the amounts free of binary rounding but unfit for string comparison: as QStrings, "9"
// sorts after "10". Convert both to decimals before holding balance against creditLimit, and first
// check that a limit is present.
struct AccountBalance {
    QString balance;
    std::optional<QString> creditLimit;
    API_FIELDS(AccountBalance, balance, creditLimit)
};

// One reply can mix the kinds when the query names none, so sort the rows by `kind` before showing
// them as separate lists.
struct AccountListInfo {
    QString id;
    AccountListKind kind{};
    QString name;
    std::optional<QString> nameEn;
    std::optional<QString> governorateId;
    API_FIELDS(AccountListInfo, id, kind, name, nameEn, governorateId)
};

// The kind travels in the operation's query, never in this body.
struct AccountListInput {
    QString name;
    std::optional<QString> nameEn;
    std::optional<QString> governorateId;
    API_FIELDS(AccountListInput, name, nameEn, governorateId)
};

struct PartyBranchInfo {
    QString id;
    QString name;
    std::optional<QString> code;
    API_FIELDS(PartyBranchInfo, id, name, code)
};

// Lacks the id, which the PartyBranchInfo in the reply supplies; keep it, since DeletePartyBranch
// asks for it.
struct PartyBranchInput {
    QString name;
    std::optional<QString> code;
    API_FIELDS(PartyBranchInput, name, code)
};

struct Places {
    QList<QString> cities;
    QList<QString> governorates;
    API_FIELDS(Places, cities, governorates)
};

// With a7 as the path's accountId and a3 here, a7 is merged into a3. Exchanging the two still
// compiles and merges the other way round.
struct MergeRequest {
    QString intoAccountId;
    API_FIELDS(MergeRequest, intoAccountId)
};

struct MergeResult {
    qint32 documents = 0;
    API_FIELDS(MergeResult, documents)
};

struct CostCentreInfo {
    QString id;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    bool isActive = false;
    API_FIELDS(CostCentreInfo, id, code, nameAr, nameEn, isActive)
};

struct CostCentreInput {
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    // Optional here though plain in CostCentreInfo. The same record creates and updates, so an
    // unset flag says nothing about the state while false says inactive.
    std::optional<bool> isActive;
    API_FIELDS(CostCentreInput, code, nameAr, nameEn, isActive)
};

// ListDefaultAccounts reads these and SetDefaultAccounts writes them back with a reply that has no
// content, so list again to see what was stored. A QList keeps repeated keys; holding one entry
// per key is up to the code that fills it.
struct DefaultAccountInfo {
    DefaultAccountKey key{};
    std::optional<QString> accountId; // absent: the role has no account
    API_FIELDS(DefaultAccountInfo, key, accountId)
};

} // namespace Components::Schemas
