// The base of the report screens: a filter bar (period, branch, cost centre, reporting currency and up to
// two rows of the screen's own controls) above the report's grid, the guarded reload, the report commands
// with their files, moving between the bar's fields, finding an account's row and opening the account
// statement of a row for a chosen period.
#pragma once

#include "AccountingKit/ReportFilter.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "accounts/Records.h"
#include "records/Tables.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;

namespace kit {
class CompanyBooks;
struct TypedFile;
} // namespace kit

namespace ui {

class ReportController : public ScreenController {
    Q_OBJECT

public:
    ReportController(std::shared_ptr<kit::CompanyBooks> books, kit::ReportFilter filter,
                     QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    // As last read from the bar; at first the filter the screen was opened with.
    kit::ReportFilter filter;
    DateField *const fromField;
    DateField *const toField;
    QComboBox *const branches; // all, then each branch with its id as the item's data
    QComboBox *const centres;
    QCheckBox *const inReporting;

    // What a report screen supplies.
    virtual QList<QWidget *> filterViews() { return {}; }
    virtual QList<QWidget *> secondRowViews() { return {}; }
    // The fields Return and Tab move through; the bar's period by default.
    virtual QList<QLineEdit *> inputFields();
    virtual Grid &grid() { qFatal("every report has a grid"); }
    virtual QList<QWidget *> totalsViews() { return {}; }
    virtual QCoro::Task<void> load(kit::ReportFilter) { qFatal("every report loads itself"); }
    virtual QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat) {
        qFatal("every report has a file");
    }
    // The file with the type the server gave it: what the excel, preview and print commands take. By
    // default the bytes of `file` under the type of the format asked for; a report whose books hand
    // typed files gives those.
    virtual QCoro::Task<kit::TypedFile> typedFile(Components::Schemas::ReportFormat format);
    // One key per grid row: in account reports the row's account id, none for headings and totals.
    virtual QList<std::optional<QString>> rowKeys() const { return {}; }
    // The key of one row, asked for at every new selection: a long report answers it from its records
    // without making every row's key.
    virtual std::optional<QString> rowKey(int row) const;
    // The record a row stands for, which a refresh and the screen's copy keep selected (empty for none): in
    // the account reports the row's account, in a report of documents the document. A view of the
    // report's own records (RowAccounts.h).
    virtual QStringView rowRecord(int row) const {
        Q_UNUSED(row);
        return {};
    }
    // rowRecord as the grid reads it, row after row where a record moved far: a screen that has records
    // gives its own (ownRecords), which the search then reads inline.
    virtual RecordKeys recordKeys() const {
        return [this](int row) { return rowRecord(row); };
    }
    virtual bool usesFromDate() const { return true; }
    // A separator and "statement" by default.
    virtual CommandList moreCommands();
    virtual bool showsDateFields() const { return true; }
    virtual bool showsBranches() const { return true; }
    virtual bool showsCostCentres() const { return showsBranches(); }
    virtual bool showsReportingCurrency() const { return false; }
    virtual bool mayExport() const { return true; }

    // Checks the input fields, reads the bar into the filter and reloads under the busy wrapper; false
    // when a field is wrong, the screen is busy (the filter then stays as loaded) or the load failed.
    virtual QCoro::Task<bool> readFilterBar();
    // One input field: an account field commits its text, a day field must hold a day.
    virtual bool checkFilterField(QLineEdit *field);
    // The key of the selected row, when it has one.
    std::optional<QString> selectedKey();
    // Finds the row of an account chosen in the account picker.
    virtual void search();
    // The "statement" command: the period sheet for the selected row's account, then its statement.
    virtual void chooseSubAccount();

    CommandList commands() override;

    // A report's fresh copy: the class's own copy with the filter as last read, which loads at once when
    // this screen has loaded (or begun to) from its bar, so that the report shows again in the new
    // language. Screens with more to carry override it.
    ScreenController *freshCopy() override;
    QList<Grid *> keptGrids() override { return {&grid()}; }
    // A new report of the same class on the same books and `filter`, with the screen's own controls as
    // they are now.
    virtual ReportController *makeCopy() = 0;
    // A load from the bar has begun at least once.
    bool hasReadBar() const { return readOnce; }

    // The bar read and reloaded; the grid takes the keys when that succeeded.
    QCoro::Task<void> refreshAndFocus();
    void selectAccountRow(const std::optional<Components::Schemas::AccountInfo> &account);
    void openStatement(const Components::Schemas::AccountInfo &account, kit::ReportFilter kept,
                       std::optional<kit::Day> from, std::optional<kit::Day> to);

    void buildView();
    bool isViewBuilt() const { return built; }
    // The vertical stack of the view: the filter rows, the grid and the bottom row.
    QWidget *formStack() const { return stack; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool fieldKey(QLineEdit *field, QKeyEvent *key);
    QCoro::Task<void> refreshOnly();
    QCoro::Task<void> printReport();
    QWidget *stack = nullptr;
    bool built = false;
    bool readOnce = false;
};

// A screen's rowRecord read as its own (not through the table of virtual functions), so that the search of a
// record compiles it in and calls nothing per row.
template <class Screen> RecordKeys ownRecords(const Screen *screen) {
    return [screen](int row) { return screen->Screen::rowRecord(row); };
}

} // namespace ui
