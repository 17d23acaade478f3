// The posted lines of the period, one row each, with their totals: account movements, cost-centre
// movements, the closing of movements up to a day, and the entry of one document.
#pragma once

#include "AccountingKit/ledger/ReportOptions.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/reports/AccountReportController.h"
#include "reports/Records.h"

class QLabel;

namespace ui {

class MovementsController : public AccountReportController {
    Q_OBJECT

public:
    MovementsController(std::shared_ptr<kit::CompanyBooks> books, kit::MovementOptions options,
                        kit::ReportFilter filter, std::optional<QString> about = std::nullopt,
                        QWidget *parent = nullptr);

    kit::MovementOptions options;
    std::optional<Components::Schemas::Movements> movements;
    QComboBox *const type;
    QComboBox *const order;
    QComboBox *const state; // the closing use only
    QLabel *const until;
    QList<TotalPair> totals;
    Grid table;
    std::optional<kit::Day> closedUntil;
    const std::optional<QString> about; // the title of the document whose entry is shown

    // The period actually asked for: the closing use narrows it to the closed or the open lines; none when
    // nothing is left to ask for.
    static std::optional<kit::ReportFilter> queryFilter(const kit::ReportFilter &filter, bool isClosing,
                                                        std::optional<bool> isClosed,
                                                        const std::optional<kit::Day> &closedUntil);

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    bool showsDateFields() const override { return !options.documentId; }
    bool showsBranches() const override { return !options.documentId; }
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override { return totalViews(totals); }
    QList<std::optional<QString>> rowKeys() const override;
    std::optional<QString> rowKey(int row) const override;
    // A line stands for its document.
    QStringView rowRecord(int row) const override;
    RecordKeys recordKeys() const override { return ownRecords(this); }
    CommandList moreCommands() override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;

    bool canClose() const;
    void showCloseForm();
    void openLine(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadMovements(kit::ReportFilter filter);
    QCoro::Task<void> saveClosing(kit::Day day);
    QCoro::Task<void> openAll();
    QCoro::Task<void> closeUntil(std::optional<kit::Day> day);

    QHash<QString, QString> centres;
    QString reversalWords;

public:
    // The text of a line's cell, as the grid shows it.
    QString lineText(qsizetype line, int column) const;
};

// The sheet that asks for the day up to which movements are closed.
class CloseUntilForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(kit::Day)>;
    CloseUntilForm(QWidget *parent, std::optional<kit::Day> day, Save save, std::function<void()> cancel);

    DateField *const dayField;

private:
    QCoro::Task<void> confirm();
    Save saving;
};

} // namespace ui
