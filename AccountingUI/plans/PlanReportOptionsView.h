// The further options of an instalment plans report: plan numbers, dates, amounts, the guarantee and the
// start, due and paid days, by the report's kind. It edits a copy of the report's options and hands the
// checked result back; it asks the server nothing.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/FormSheet.h"
#include "plans/Records.h"

#include <QMap>

class QLineEdit;

namespace ui {

class DateField;

class PlanReportOptionsView : public FormSheet {
    Q_OBJECT

public:
    // `done` gets the options on "show", none on Cancel; the report closes the sheet.
    using Done = std::function<void(std::optional<kit::PlanReportOptions>)>;

    PlanReportOptionsView(QWidget *parent, Components::Schemas::PlanReport report,
                          kit::PlanReportOptions options, Done done);

    const Components::Schemas::PlanReport report;
    kit::PlanReportOptions options;
    // The number and amount fields by key ("numberFrom", "amountTo", ...), and the two ends of each day
    // range.
    QMap<QString, QLineEdit *> typed;
    QList<std::pair<DateField *, DateField *>> dayRanges;

    // The options as the fields give them; a ServerError for a bad number, amount or half-typed day.
    kit::PlanReportOptions checked() const;

private:
    QCoro::Task<void> confirm();
    void addRange(const QString &label, const QString &prefix);
    void addDays(const QString &label, kit::PlanReportOptions::Days kit::PlanReportOptions::*range);

    QList<kit::PlanReportOptions::Days kit::PlanReportOptions::*> dayOptions;
    QLineEdit *chequeNumber = nullptr;
    Done answer;
};

} // namespace ui
