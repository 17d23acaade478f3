// The card of one goods exchange: its number and day, the customer and the salesman, the items taken
// back and the items handed over in their place, with the exchange's file previewed, printed or exported.
#pragma once

#include "AccountingKit/trade/ExchangeDraft.h"
#include "AccountingUI/framework/Lookups.h"
#include "AccountingUI/sales/SalesCards.h"

#include <QHash>

namespace ui {

class ExchangeController : public SalesCard<Components::Schemas::ExchangeView, kit::ExchangeDraft> {
    Q_OBJECT

public:
    using Lines = QList<Components::Schemas::ExchangeLineView> kit::ExchangeDraft::*;

    ExchangeController(std::shared_ptr<kit::CompanyBooks> books,
                       std::optional<Components::Schemas::ExchangeView> saved = std::nullopt,
                       QWidget *parent = nullptr);

    // Every line shown or completed, by its code: the rows become lines again through it.
    QHash<QString, Components::Schemas::ExchangeLineView> known;
    std::shared_ptr<ItemConfirmation> confirmation = std::make_shared<ItemConfirmation>();

    // A confirmed row of the lines `list`: the item of its code (one found only by search once the user
    // confirmed it), refused when a new row names an item the list has ("exchange.itemTwice"); no
    // quantity is 1.
    QCoro::Task<QStringList> completeLine(Lines list, QStringList row);

    QString screenTitle() const override;
    QList<CardPage> makePages() override;
    kit::ExchangeDraft draftFrom(const Components::Schemas::ExchangeView &view) override;
    std::optional<kit::ExchangeDraft> newDraft() override;
    QCoro::Task<Components::Schemas::ExchangeView> save() override;
    QCoro::Task<Components::Schemas::ExchangeView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::ExchangeView view) override;
    QString deleteQuestion() const override;
    CardController *makeTwin() override;

private:
    std::shared_ptr<RowsEditor> linesEditor(const QString &title, Lines list);
};

} // namespace ui
