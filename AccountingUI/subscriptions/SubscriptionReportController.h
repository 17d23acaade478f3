// The riding school's report in its three kinds (subscriptions, daily sheets, agreements): the server's
// table for the account, the days and, for subscriptions, the level and the finished ones; a row opens
// its record's card. The subscriptions kind also exports every subscription and imports them.
#pragma once

#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/ReportController.h"
#include "records/Tables.h"
#include "subscriptions/Records.h"

class QCheckBox;
class QComboBox;

namespace ui {

class AccountField;

class SubscriptionReportController : public ReportController {
    Q_OBJECT

public:
    SubscriptionReportController(std::shared_ptr<kit::CompanyBooks> books,
                                 Components::Schemas::SubscriptionReport report,
                                 kit::SubscriptionOptions options, QWidget *parent = nullptr);

    const Components::Schemas::SubscriptionReport report;
    std::optional<Components::Schemas::TableView> table;
    AccountField *const accountField;
    DateField *const first;
    DateField *const last;
    QComboBox *const level;
    QCheckBox *const finished;
    Grid shown;

    // The filter as the controls hold it.
    kit::SubscriptionOptions options() const;
    // The grid's columns and rows of a server table: dates in their display form, everything else as sent.
    static QList<Grid::Column> columnsOf(const Components::Schemas::TableView &table);
    static QList<Grid::Row> rowsOf(const Components::Schemas::TableView &table);

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    ScreenController *freshCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return shown; }
    bool checkFilterField(QLineEdit *field) override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    QCoro::Task<kit::TypedFile> typedFile(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override { return false; }
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    CommandList moreCommands() override;
    void search() override;

    void openRow(int row);
    QCoro::Task<void> importSubscriptions();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void accountPicked();
    QCoro::Task<void> firstLoad();
};

} // namespace ui
