// What each kind of sales and purchase report shows and does: the controls of its bar, its dates, what it
// loads, its sort orders, whether it has further options and shows zero amounts, the forms of its options
// sheet, and the paper kinds a user may restrict it to.
#pragma once

#include "records/Shared.h"
#include "salesreports/Records.h"

#include <QList>
#include <QString>

#include <functional>

namespace ui {

// The views of the report's bar, each after its caption unless said otherwise.
enum class BarControl {
    kinds,
    item,
    by,
    salesman,       // only when the books have salesmen
    salesmanAlways, // custody: shown even without salesmen
    custodyDates,   // no caption
    year,
    month,
    user,
    store,
    sort,    // the sort choice when there are two or more, and the descending checkbox when there is one
    withTax, // a checkbox with its own title
};

enum class ReportDates {
    both,    // from and to
    none,    // neither shown nor sent
    hidden,  // not shown, the filter's days still sent
    custody, // to; from only while the period is chosen
};

struct ReportShape {
    QList<BarControl> first;
    QList<BarControl> second;
    ReportDates dates = ReportDates::both;
    bool centre = true;
    bool loadsStores = false;
    bool loadsLists = false;
    bool loadsUsers = false;
    bool hasOptions = true; // F1 opens the options sheet; the second row then ends with the "more" label
    bool showsZeros = false;
};

const ReportShape &reportShape(Components::Schemas::InvoiceReport report);

// The grouping choices in the order the bar offers them.
const QList<Components::Schemas::ItemListKind> &groupingChoices();
QList<Components::Schemas::InvoiceReportSort> sortChoices(Components::Schemas::InvoiceReport report);
// partyYear, itemYear, monthDays, yearMonths and salesmanYear: a year instead of a period.
bool isYearReport(Components::Schemas::InvoiceReport report);
// The reports whose bar reads the paper kind, and those whose bar reads the salesman.
bool readsKind(Components::Schemas::InvoiceReport report);
bool readsSalesman(Components::Schemas::InvoiceReport report);

// The paper kinds the report offers, in its order, those whose permission the test grants.
QList<Components::Schemas::ReportedPaper> allowedKinds(Components::Schemas::InvoiceReport report,
                                                       const std::function<bool(const QString &)> &can);
// The permission that lets a user see papers of the kind.
QString paperPermission(Components::Schemas::ReportedPaper paper);
// The paper kinds an invoice can be converted from, for which the "converted" criterion means something.
bool isConvertible(Components::Schemas::ReportedPaper paper);

// The forms of the options sheet and its width.
struct OptionsSheetShape {
    bool partyForm = false;
    bool removedLinesForm = false;
    bool itemForm = false;
    int width = 460;
};
OptionsSheetShape optionsSheetShape(Components::Schemas::InvoiceReport report);

} // namespace ui
