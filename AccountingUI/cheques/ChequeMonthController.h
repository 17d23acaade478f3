// The cheques of one month, day by day: how many and how much of each kind of received and issued cheque,
// with the month's total row.
#pragma once

#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
#include "cheques/Records.h"

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

// The typed year: Arabic-Indic digits and an optional sign are read; none outside 1900 to 2999.
std::optional<qint64> typedChequeYear(const QString &text);

class ChequeMonthController : public ScreenController {
    Q_OBJECT

public:
    ChequeMonthController(std::shared_ptr<kit::CompanyBooks> books, std::optional<qint64> year = std::nullopt,
                          std::optional<qint64> month = std::nullopt, QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    std::optional<Components::Schemas::ChequeMonth> month;
    QLineEdit *const yearField;
    QComboBox *const months; // item i is month i + 1
    Grid grid;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    // True when the month in the controls was loaded and shown.
    QCoro::Task<bool> load();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> read(qint64 year, qint64 number);
    QCoro::Task<void> loadAndFocus();
    void showRows();
    bool started = false;
};

} // namespace ui
