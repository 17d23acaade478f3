/*
 * Expands the macro list of kinds into a table of rows, built once on first use, and answers
 * lookups from it in both directions: kind to row by index, raw text or menu code to kind by hash.
 * Access is decided by setting a row's rule and keys against a Grants value, which can be drawn
 * from the open books. The variant functions at the end stand apart from that table: each keeps
 * its own map, and a kind absent from it yields nullopt.
 */
#include "AccountingUI/frame/ScreenKind.h"

#include "AccountingKit/CompanyBooks.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// The third column of the list is pasted behind "Rule::", so these spellings must match the words
// used there.
enum class Rule : quint8 { always, admin, all, any };

struct KindEntry {
    QString raw;
    QString code;
    Rule rule;
    // Views into the string literals of the list, which last as long as the program, so the keys
    // need no copy.
    QList<QStringView> keys;
};

struct Catalogue {
    // Row i describes the kind whose enum value is i; entry() depends on it.
    QList<KindEntry> entries;
    QList<ScreenKind> kinds;
    QHash<QString, ScreenKind> byRaw;
    QHash<QString, ScreenKind> byCode; // the first kind of each code

    Catalogue() {
#define ACCOUNTING_KIND_ENTRY(name, code, rule, ...)                                                         \
    entries.append(KindEntry{QStringLiteral(#name), QStringView(code).toString(), Rule::rule,                \
                             QList<QStringView>{__VA_ARGS__}});
        ACCOUNTING_SCREEN_KINDS(ACCOUNTING_KIND_ENTRY)
#undef ACCOUNTING_KIND_ENTRY
        for (int i = 0; i < entries.size(); ++i) {
            // The cast holds because the enum and these rows expand from the same list in the same
            // order: row 0 is journal, row 1 is journals.
            const auto kind = static_cast<ScreenKind>(i);
            kinds.append(kind);
            byRaw.insert(entries[i].raw, kind);
            // A plain insert would replace the earlier kind, so a later row with the same code is
            // left out.
            if (!byCode.contains(entries[i].code))
                byCode.insert(entries[i].code, kind);
        }
    }
};

const Catalogue &catalogue() {
    // Initialised by the first caller, thread-safe by the language's rule for local statics, and
    // read-only afterwards.
    static const Catalogue table;
    return table;
}

const KindEntry &entry(ScreenKind kind) {
    // at() needs an index inside the list, so a kind must be a real enumerator and not a number
    // cast from elsewhere.
    return catalogue().entries.at(static_cast<int>(kind));
}

template <class Value> std::optional<Value> lookUp(const QHash<ScreenKind, Value> &table, ScreenKind kind) {
    const auto it = table.constFind(kind);
    return it == table.cend() ? std::nullopt : std::optional<Value>(*it);
}

} // namespace

Grants grantsOf(const kit::CompanyBooks &books) {
    return Grants{[&books](const QString &key) { return books.can(key); }, books.workspace().isAdmin};
}

const QList<ScreenKind> &allScreenKinds() {
    return catalogue().kinds;
}

QString rawValue(ScreenKind kind) {
    return entry(kind).raw;
}

std::optional<ScreenKind> screenKind(QStringView raw) {
    const auto &byRaw = catalogue().byRaw;
    const auto it = byRaw.constFind(raw.toString());
    return it == byRaw.cend() ? std::nullopt : std::optional<ScreenKind>(*it);
}

QString mapCode(ScreenKind kind) {
    return entry(kind).code;
}

std::optional<ScreenKind> screenKindOfCode(QStringView code) {
    const auto &byCode = catalogue().byCode;
    const auto it = byCode.constFind(code.toString());
    return it == byCode.cend() ? std::nullopt : std::optional<ScreenKind>(*it);
}

bool isAllowed(ScreenKind kind, const Grants &grants) {
    const KindEntry &rule = entry(kind);
    switch (rule.rule) {
    case Rule::always:
        return true;
    case Rule::admin:
        // The administrator flag decides this rule alone; "all" and "any" look only at can.
        return grants.isAdmin;
    // Without a can function the first key already refuses; a row without keys would skip the loop
    // and be allowed.
    case Rule::all:
        for (QStringView key : rule.keys)
            if (!grants.can || !grants.can(key.toString()))
                return false;
        return true;
    // The reverse of "all" for a row without keys: nothing matches and the answer is no. For
    // years, fiscal.close alone is enough.
    case Rule::any:
        for (QStringView key : rule.keys)
            if (grants.can && grants.can(key.toString()))
                return true;
        return false;
    }
    // Reached only by a value outside the four rules, which is refused.
    return false;
}

bool isAllowed(ScreenKind kind, const kit::CompanyBooks &books) {
    return isAllowed(kind, grantsOf(books));
}

std::optional<QString> staffActionKind(ScreenKind kind) {
    using K = ScreenKind;
    static const QHash<K, QString> table = {
        {K::advances, u"advance"_s},   {K::deductions, u"deduction"_s}, {K::commissions, u"commission"_s},
        {K::overtimes, u"overtime"_s}, {K::injuries, u"injury"_s},      {K::penalties, u"penalty"_s},
        {K::leaves, u"leave"_s},       {K::bonuses, u"bonus"_s},
    };
    return lookUp(table, kind);
}

std::optional<QString> employeeReport(ScreenKind kind) {
    using K = ScreenKind;
    // payrollReport and payslipReport share one name, so this map cannot be turned round to find
    // the kind.
    static const QHash<K, QString> table = {
        {K::personalReport, u"personal"_s},     {K::payrollReport, u"payroll"_s},
        {K::payslipReport, u"payroll"_s},       {K::advancesReport, u"advances"_s},
        {K::deductionsReport, u"deductions"_s}, {K::commissionsReport, u"commissions"_s},
        {K::overtimeReport, u"overtime"_s},     {K::injuriesReport, u"injuries"_s},
        {K::penaltiesReport, u"penalties"_s},   {K::leaveReport, u"leave"_s},
        {K::bonusesReport, u"bonuses"_s},
    };
    return lookUp(table, kind);
}

std::optional<QString> stockVoucherKind(ScreenKind kind) {
    using K = ScreenKind;
    static const QHash<K, QString> table = {
        {K::stockIn, u"in"_s},   {K::stockOut, u"out"_s},       {K::transfers, u"transfer"_s},
        {K::counts, u"count"_s}, {K::disposals, u"disposal"_s},
    };
    return lookUp(table, kind);
}

std::optional<QString> invoiceReport(ScreenKind kind) {
    using K = ScreenKind;
    // Seven profit kinds share "profit" and four cash kinds share "cashSummary"; what sets them
    // apart has to come from the kind itself.
    static const QHash<K, QString> table = {
        {K::invoicesReport, u"invoices"_s},
        {K::linesReport, u"lines"_s},
        {K::itemsSummary, u"items"_s},
        {K::classReport, u"classes"_s},
        {K::netSalesReport, u"netSales"_s},
        {K::classDaysReport, u"classDays"_s},
        {K::partyYear, u"partyYear"_s},
        {K::itemYear, u"itemYear"_s},
        {K::monthDays, u"monthDays"_s},
        {K::yearMonths, u"yearMonths"_s},
        {K::userSales, u"users"_s},
        {K::lossSales, u"losses"_s},
        {K::profitReport, u"profit"_s},
        {K::profitPeriod, u"profit"_s},
        {K::profitWithoutTobacco, u"profit"_s},
        {K::profitSalesman, u"profit"_s},
        {K::profitCustomer, u"profit"_s},
        {K::profitGroup, u"profit"_s},
        {K::profitType, u"profit"_s},
        {K::custody, u"custody"_s},
        {K::salesmenReport, u"salesmen"_s},
        {K::salesmanYear, u"salesmanYear"_s},
        {K::taxForm, u"taxForm"_s},
        {K::taxDays, u"taxDays"_s},
        {K::taxInvoices, u"taxInvoices"_s},
        {K::taxStatement, u"taxStatement"_s},
        {K::cashOfUser, u"cashSummary"_s},
        {K::cashOfAll, u"cashSummary"_s},
        {K::cashOfStore, u"cashSummary"_s},
        {K::cashOfCentre, u"cashSummary"_s},
        {K::removedLines, u"removedLines"_s},
        {K::removedItems, u"removedItems"_s},
        {K::pointOfSale, u"pointOfSale"_s},
        {K::bonusList, u"bonusList"_s},
    };
    return lookUp(table, kind);
}

std::optional<Components::Schemas::ItemListKind> listKind(ScreenKind kind) {
    using K = ScreenKind;
    using L = Components::Schemas::ItemListKind;
    static const QHash<K, L> table = {
        {K::units, L::unit},      {K::groups, L::group},      {K::origins, L::origin},
        {K::itemTypes, L::_type}, {K::families1, L::family1}, {K::families2, L::family2},
        {K::colours, L::colour},
    };
    return lookUp(table, kind);
}

} // namespace ui
