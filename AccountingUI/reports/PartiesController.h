// The customer and supplier accounts: their balances on a day (with ages, phone and the statements of all
// of them), or their movements over a period by kind of movement.
#pragma once

#include "AccountingKit/ledger/ReportOptions.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "reports/Records.h"

namespace ui {

class PartiesController : public ReportController {
    Q_OBJECT

public:
    enum class Kind { balances, movements };

    PartiesController(std::shared_ptr<kit::CompanyBooks> books, Kind kind, kit::ReportFilter filter,
                      kit::PartyOptions options, QWidget *parent = nullptr);

    const Kind kind;
    kit::PartyOptions options;
    bool isLoaded = false;
    QLineEdit *const moreThanField;
    QComboBox *const side;
    QComboBox *const type;
    QComboBox *const order;
    QCheckBox *const ages;
    QComboBox *const salesman;
    QComboBox *const governorate;
    QComboBox *const city;
    QComboBox *const group;
    QComboBox *const status;
    const TotalPair count;
    Grid table;
    // The list choices are filled from the server once, shortly after the screen is made.
    bool choicesFilled = false;

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    // The copy loads once its list choices are filled, so that the choices it carries are sent.
    ScreenController *freshCopy() override;
    bool usesFromDate() const override { return kind == Kind::movements; }
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override { return totalViews({count}); }
    QList<std::optional<QString>> rowKeys() const override;
    std::optional<QString> rowKey(int row) const override;
    QStringView rowRecord(int row) const override;
    RecordKeys recordKeys() const override { return ownRecords(this); }
    CommandList moreCommands() override;
    bool checkFilterField(QLineEdit *field) override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;

    // Shows the parties the books sent: their rows carry no texts, the grid asks for those it shows.
    void showBalances(Components::Schemas::PartyBalances answer, bool withAges);
    void showMovements(Components::Schemas::PartyMovements answer);
    // The text of a party row's cell, as the grid shows it.
    QString partyText(qsizetype row, int column) const;
    // The party rows of the last load (the totals row is not one).
    qsizetype partyCount() const;

Q_SIGNALS:
    void choicesReady();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadChoices();
    QCoro::Task<void> loadParties(kit::ReportFilter filter, kit::PartyOptions asked);
    // Puts the rows of the parties shown, their totals row last.
    void showParties(QStringList totals);
    bool reloadWhenFilled = false;
    std::optional<Components::Schemas::PartyBalances> balances;
    std::optional<Components::Schemas::PartyMovements> movements;
    bool namesInEnglish = false; // as the rows were shown
};

} // namespace ui
