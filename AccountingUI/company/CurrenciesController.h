// The company's currencies: the exchange rates with the reporting currency, and the revaluations posted
// from those rates, each a list screen with its sheets.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "fiscal/Records.h"
#include "workspace/Records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QFormLayout;

namespace ui {

class DateField;

// Fills a currency choice, one entry per currency ("code - name"), each carrying its code.
void fillCurrencies(QComboBox *choice, const QList<Components::Schemas::CurrencyInfo> &currencies);
// The code the choice shows; empty when it shows none.
QString chosenCurrency(const QComboBox *choice);

class ExchangeRatesController : public ListController<Components::Schemas::RateInfo> {
    Q_OBJECT

public:
    explicit ExchangeRatesController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    QCoro::Task<QList<Components::Schemas::RateInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::RateInfo &rate) const override;
    void open(const std::optional<Components::Schemas::RateInfo> &rate) override;

    QCoro::Task<void> openForm(std::optional<Components::Schemas::RateInfo> rate);
    QCoro::Task<void> deleteRate();
    QCoro::Task<void> chooseReportingCurrency();
};

// The sheet of one rate: currency, day and the rate as typed.
class RateForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(QString currency, kit::Day day, QString rate)>;

    // `currencies` leaves the base currency out.
    RateForm(QWidget *parent, QList<Components::Schemas::CurrencyInfo> currencies,
             std::optional<Components::Schemas::RateInfo> rate, Save save, std::function<void()> cancel);

    QComboBox *const currency;
    DateField *const day;
    QLineEdit *const value;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> send();

    const std::optional<Components::Schemas::RateInfo> rate;
    Save saving;
};

// The choice of the reporting currency; the base currency stands for none.
class ReportingCurrencyForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(QString chosen)>;

    ReportingCurrencyForm(QWidget *parent, QList<Components::Schemas::CurrencyInfo> currencies, QString base,
                          QString chosen, Save save, std::function<void()> cancel);

    QComboBox *const currency;

private:
    Save saving;
};

class RevaluationController : public ListController<Components::Schemas::RevaluationInfo> {
    Q_OBJECT

public:
    explicit RevaluationController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    QCoro::Task<QList<Components::Schemas::RevaluationInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::RevaluationInfo &revaluation) const override;
    // A posted revaluation is never edited: only a new one opens the sheet.
    void open(const std::optional<Components::Schemas::RevaluationInfo> &revaluation) override;

    QCoro::Task<void> voidSelected();
};

// The sheet that previews the revaluation of a day and posts it. Each complete day typed asks for its
// preview; an answer for a day no longer typed is dropped.
class RevaluationForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(kit::Day day)>;

    RevaluationForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books, Save save,
                    std::function<void()> cancel);

    DateField *const day;
    // The lines of the last preview and its difference, as shown; empty while none is shown.
    QStringList shownLines() const;
    // The last preview's error, empty when none.
    QString previewError() const;
    bool isPreviewing() const { return asked.has_value() && !answered; }

private:
    void dayTyped();
    QCoro::Task<void> previewOf(kit::Day asked);
    void showPreview(const std::optional<Components::Schemas::RevaluationPreview> &preview, const QString &error);
    QCoro::Task<void> send();

    const std::shared_ptr<kit::CompanyBooks> books;
    Save saving;
    QLabel *failure;
    QWidget *lines;
    QFormLayout *lineRows;
    std::optional<QString> asked; // the ISO day of the preview asked for last
    bool answered = false;
};

} // namespace ui
