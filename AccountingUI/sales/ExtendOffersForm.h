// The sheet that asks until which day the listed offers are extended: it names how many offers that is,
// and hands the chosen day back; the presenter extends them and closes it.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"

#include <functional>
#include <optional>

namespace ui {

class DateField;

class ExtendOffersForm : public FormSheet {
    Q_OBJECT

public:
    // Called with the chosen day, or with none when cancelled; a failure stays on the sheet.
    using Done = std::function<QCoro::Task<void>(std::optional<kit::Day>)>;

    ExtendOffersForm(QWidget *parent, int count, std::optional<kit::Day> day, Done done);

    const int count;
    DateField *const dayField;

private:
    QCoro::Task<void> extend();
    Done done;
};

} // namespace ui
