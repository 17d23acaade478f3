// One item's way through the stock over the report period: the quantity carried into the period, then each
// movement with its document, kind, quantities in and out, running balance, unit price, party, store and
// cost centre, with the totals. Store, party, salesman, author and cost centre narrow the movements; a row
// opens its document.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "items/Records.h"
#include "stockreports/Records.h"

#include <QHash>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class AccountField;
class ItemFinder;

class ItemMovementController : public ReportController {
    Q_OBJECT

public:
    ItemMovementController(std::shared_ptr<kit::CompanyBooks> books,
                           std::optional<Components::Schemas::ItemView> item,
                           kit::ItemMovementOptions options, kit::ReportFilter filter,
                           std::optional<QList<Components::Schemas::StoreInfo>> handedStores = std::nullopt,
                           QWidget *parent = nullptr);

    std::optional<Components::Schemas::ItemView> item;
    kit::ItemMovementOptions options;
    std::optional<Components::Schemas::MovementReport> report;
    QLineEdit *const itemField;
    QLabel *const itemName;
    ItemFinder *const finder;
    QComboBox *const store;
    QComboBox *const salesman;
    AccountField *const partyField;
    QLineEdit *const authorField;
    QList<Components::Schemas::StoreInfo> stores;
    TotalPair movedIn;
    TotalPair movedOut;
    TotalPair balance;
    Grid table;

    // The screen of one item, as other screens open it: the item loaded and resolved, the report loaded and
    // the table given the keys; a failure shows on the screen's message line.
    static QCoro::Task<void> openFor(QPointer<ItemMovementController> screen, QString itemId);

    void showItem(const Components::Schemas::ItemView &chosen);
    void showItemName();
    // True when the screen holds the item the item field names, looked up when the text names another.
    QCoro::Task<bool> findItem();
    void openRow(int row);
    void openItem();
    // Shows a report the server sent: the movements' rows carry no texts, the grid formats those it shows.
    void showReport(Components::Schemas::MovementReport reply);
    // The text of one movement's cell.
    QString movementText(qsizetype at, int column) const;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override;
    bool showsBranches() const override { return false; }
    bool showsCostCentres() const override { return true; }
    bool mayExport() const override { return item.has_value(); }
    CommandList moreCommands() override;
    QCoro::Task<bool> readFilterBar() override;
    bool checkFilterField(QLineEdit *field) override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    void search() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QHash<QString, QString> storeNames; // by id
    QStringList moveWords;              // by kind of move
    int firstMovement = 0;              // the row of the first movement, after a carried quantity

    QCoro::Task<void> loadStores(std::optional<QList<Components::Schemas::StoreInfo>> handed);
    bool storesRead = false;
    QCoro::Task<void> itemEntered(bool byTab);
    QCoro::Task<void> pickedItem();
};

} // namespace ui
