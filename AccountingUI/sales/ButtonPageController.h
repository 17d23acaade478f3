// The card of one page of sale buttons: its name and its item buttons in order, each with the code it
// sells under, the item's prices and an optional caption of its own, with the page's file previewed,
// printed or exported. The quick sale shows the saved pages.
#pragma once

#include "AccountingKit/trade/ButtonPageDraft.h"
#include "AccountingUI/framework/Lookups.h"
#include "AccountingUI/sales/SalesCards.h"

#include <QHash>

namespace ui {

class ButtonPageController : public SalesCard<Components::Schemas::ButtonPageView, kit::ButtonPageDraft> {
    Q_OBJECT

public:
    ButtonPageController(std::shared_ptr<kit::CompanyBooks> books,
                         std::optional<Components::Schemas::ButtonPageView> saved = std::nullopt,
                         QWidget *parent = nullptr);

    // Every button shown or completed, by its code: the rows become buttons again through it.
    QHash<QString, Components::Schemas::SaleButtonView> known;
    std::shared_ptr<ItemConfirmation> confirmation = std::make_shared<ItemConfirmation>();

    // A confirmed row: the item of its code looked up again (one found only by search once the user
    // confirmed it), with the typed caption; the same item may stand on several buttons.
    QCoro::Task<QStringList> completeButton(QStringList row);

    QString screenTitle() const override;
    QList<CardPage> makePages() override;
    kit::ButtonPageDraft draftFrom(const Components::Schemas::ButtonPageView &view) override;
    std::optional<kit::ButtonPageDraft> newDraft() override;
    QCoro::Task<Components::Schemas::ButtonPageView> save() override;
    QCoro::Task<Components::Schemas::ButtonPageView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::ButtonPageView view) override;
    QString deleteQuestion() const override;
    CardController *makeTwin() override;
};

} // namespace ui
