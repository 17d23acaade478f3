// The recipe of one product: the materials that make one unit of it, with their quantities, costs and
// line totals, kept in a rows editor and saved whole; the recipes file of the company and its import.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/Lookups.h"
#include "AccountingUI/framework/Screen.h"
#include "items/Records.h"
#include "manufacturing/Records.h"

#include <QHash>

#include <memory>

class QLabel;

namespace ui {

class RecipeController : public ScreenController {
    Q_OBJECT

public:
    RecipeController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::ItemView item,
                     QWidget *parent = nullptr);
    ~RecipeController() override;

    const std::shared_ptr<kit::CompanyBooks> books;
    // The product; its id addresses the recipe on the server.
    const Components::Schemas::ItemView item;
    QList<Components::Schemas::RecipeLineView> lines;
    // Every line the screen has seen, by its item's code: turns the editor's rows back into lines.
    QHash<QString, Components::Schemas::RecipeLineView> known;
    std::shared_ptr<RowsEditor> editor;
    QLabel *const header;
    bool isChanged = false;
    bool isLoaded = false;
    // The item a typed code stands for, an item found only by search waiting for its confirmation.
    std::shared_ptr<ItemConfirmation> confirmation = std::make_shared<ItemConfirmation>();

    // The recipe screen of the item on the current tab comes forward, or a new one is pushed.
    static void open(ScreenHost *host, const std::shared_ptr<kit::CompanyBooks> &books,
                     const Components::Schemas::ItemView &item);

    QString screenTitle() const override;
    CommandList commands() override;
    bool hasUnsavedChanges() const override { return isChanged; }
    QString unsavedQuestion() const override;
    ScreenController *freshCopy() override;

    // The editor's rows: code, name, unit, quantity, cost and line total.
    QList<QStringList> rows();
    void takeRows(const QList<QStringList> &rows);
    static QStringList totals(const QList<Components::Schemas::RecipeLineView> &lines);
    // The quantity times the cost, rounded to three decimals; a text that is no amount counts as 0.
    static kit::Decimal lineTotal(const Components::Schemas::RecipeLineView &line);
    QCoro::Task<QStringList> completeRow(QStringList row);

    bool maySave() const;
    bool mayImport() const;
    QCoro::Task<void> load();
    QCoro::Task<void> save();
    QCoro::Task<void> importRecipes();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The editor takes edits only once the recipe is read, with the right, and never while a save or a
    // reload runs: what it would confirm meanwhile would be replaced by the server's answer.
    void lockEditor(bool locked);
    QCoro::Task<void> lockedWhile(std::function<QCoro::Task<void>()> job);
    QCoro::Task<void> readRecipe();
    QCoro::Task<void> sendRecipe();
    bool shownOnce = false;
};

} // namespace ui
