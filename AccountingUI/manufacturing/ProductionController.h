// The card of one production order: a quantity of one product made on a day from material rows taken
// out of a material store, charged with expense rows, the product going into a store. The server numbers,
// approves and voids the orders; the card edits a ProductionDraft and shows the server's ProductionView.
//
// Split as the card is: state and life cycle here and in ProductionController.cpp, the page of fields in
// ProductionForm.cpp, the three tables in ProductionRows.cpp, the commands in ProductionCommands.cpp.
#pragma once

#include "AccountingKit/works/ProductionDraft.h"
#include "AccountingUI/cards/CardController.h"
#include "items/Records.h"
#include "manufacturing/Records.h"

#include <QHash>

namespace ui {

class ProductionController
    : public CardController<Components::Schemas::ProductionView, kit::ProductionDraft> {
    Q_OBJECT

public:
    ProductionController(std::shared_ptr<kit::CompanyBooks> books,
                         QList<Components::Schemas::StoreInfo> stores,
                         std::optional<Components::Schemas::ProductionView> saved = std::nullopt,
                         QWidget *parent = nullptr);
    // Built once the stores (and, given an id, the order) were read; a failure of either opens nothing.
    static QCoro::Task<ScreenController *> opened(std::shared_ptr<kit::CompanyBooks> books,
                                                  std::optional<QString> productionId);

    // The company's stores as the screen was built with them.
    const QList<Components::Schemas::StoreInfo> stores;
    // Materials and products met so far, by item code, and the recipes read, by the product's item id.
    QHash<QString, Components::Schemas::RecipeLineView> known;
    QHash<QString, QList<Components::Schemas::RecipeLineView>> recipes;
    // The number the server offers for the next production and the day it answered for; shown only while
    // no order is shown, the draft has no number and its day is that day.
    std::optional<qint32> suggested;
    QString suggestedFor;
    // Number requests not answered yet; nothing cancels one.
    int pendingSuggestions = 0;

    // A new order on the working day in the first active store.
    static kit::ProductionDraft newDraft(const kit::CompanyBooks &books,
                                         const QList<Components::Schemas::StoreInfo> &stores);
    // The status part of the place label: empty for a posted order.
    static QString statusText(const Components::Schemas::ProductionView &view);
    // The choices of a store field: the active stores and the current one.
    static QList<CardField::Entry> storeChoices(const QList<Components::Schemas::StoreInfo> &stores,
                                                const QString &current);

    // Asks the server for the number of a new, unnumbered order's day; an answer for a day the draft no
    // longer has is dropped.
    void suggestNumber();
    // The tables and the fields that are no text fields follow the draft.
    void refreshDerivedFields();
    // The number the field shows: the draft's, the suggestion of a new order, or the saved one.
    std::optional<QString> shownNumber() const;

    // The tables' rows and their actions.
    QCoro::Task<Components::Schemas::RecipeLineView> materialLine(QString code);
    QList<QStringList> productRows() const;
    QCoro::Task<QStringList> completeProduct(QStringList row);
    void setProduct(const QList<QStringList> &rows);
    QStringList cells(const kit::MaterialRow &row) const;
    std::optional<kit::MaterialRow> materialRow(const QStringList &cells) const;
    QList<QStringList> materialRows();
    QCoro::Task<QStringList> completeMaterial(QStringList row);
    void setMaterials(const QList<QStringList> &rows);
    QStringList materialTotals() const;
    QList<QStringList> expenseRows() const;
    QStringList completeExpense(QStringList row) const;
    void setExpenses(const QList<QStringList> &rows);
    QStringList expenseTotals() const;

    // The commands' tests and actions.
    bool isIdleOnSaved() const;
    bool mayVoid() const;
    bool mayApprove() const;
    bool hasProduct() const { return draft.item.has_value(); }
    bool mayShowSerials() const;
    bool mayShowHistory() const;
    QCoro::Task<void> voidOrder();
    QCoro::Task<void> approveOrder();
    void openProduct();
    QCoro::Task<void> showSerials();
    void openHistory();

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    kit::ProductionDraft draftFrom(const Components::Schemas::ProductionView &view) override;
    std::optional<kit::ProductionDraft> newDraft() override;
    QCoro::Task<Components::Schemas::ProductionView> save() override;
    QCoro::Task<Components::Schemas::ProductionView> neighbour(Direction direction) override;
    QString placeText(const std::optional<Components::Schemas::ProductionView> &view) const override;
    bool mayEdit() const override;
    void adjustFields(CardField &field) override;
    void markChanged() override;
    void refreshFields() override;
    void edit() override;
    QCoro::Task<void> newRecord() override;
    QCoro::Task<void> saveCard() override;
    void openList() override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;

private:
    QCoro::Task<void> askNumber(QString day);
    QCoro::Task<void> voidJob(QString reason);
    QCoro::Task<void> approveJob();
    void remember(const Components::Schemas::ProductionView &view);

    // The expense accounts the page offers: the books' accounts that are no group, taken with the page.
    QList<Components::Schemas::AccountInfo> expenseAccounts;
    // Accounts the saved orders named, by id: an expense row keeps one the list no longer has.
    QHash<QString, Components::Schemas::AccountName> namedAccounts;
    // Whether the user typed into the number field since it last showed the draft.
    bool numberTyped = false;
};

} // namespace ui
