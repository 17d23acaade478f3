// The sheet of one day's total of small sales for the electronic-invoicing service: a day is chosen, its
// total read and shown (the invoices it covers, those left out, the sums per tax line), then sent. The
// sheet never closes itself: its owner's completion does.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"
#include "invoices/Records.h"

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;

namespace kit {
class CompanyBooks;
}

namespace ui {

class DateField;

class DayTotalForm : public FormSheet {
    Q_OBJECT

public:
    // The service's answer after a sending, none when cancelled.
    using Done = std::function<void(std::optional<Components::Schemas::ElectronicView>)>;

    DayTotalForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books, std::optional<kit::Day> day,
                 Done done);

    const std::shared_ptr<kit::CompanyBooks> books;
    DateField *const dayField;
    // The total last read, of whatever day it was read for.
    std::optional<Components::Schemas::DayTotal> total;

    // The total read for the day now chosen; none for another day or none chosen.
    std::optional<Components::Schemas::DayTotal> shownTotal() const;
    // The sums of the shown total: a header, one row per line, then the totals; empty when none is shown.
    QWidget *sums() const { return sumsArea; }
    QLabel *countLabel() const { return count; }
    QLabel *othersLabel() const { return others; }

    // The main button: reads the chosen day's total, or sends the one shown.
    QCoro::Task<void> run();

private:
    void showTotal();

    Done done;
    QWidget *sumsArea;
    QGridLayout *grid;
    QLabel *count;
    QLabel *others;
};

} // namespace ui
