// What the three sales-paper cards (routes, exchanges, sale-button pages) share: the right to keep them,
// their place, the papers report their "view" brings forward, their three file commands, stepping, the
// leaf accounts their fields offer and the account a typed customer code stands for.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/framework/FileCommands.h"
#include "accounts/Records.h"
#include "records/Shared.h"
#include "salespapers/Records.h"

#include <optional>

namespace ui {

Components::Schemas::InvoiceStep paperStep(CardBase::Direction direction);
// The report of the paper on the current tab comes forward, or a new one is pushed; nothing without open
// books.
void showSalesPapers(ScreenController *from, Components::Schemas::SalesPaper paper);
// The accounts that are no group, in the books' order.
QList<Components::Schemas::AccountInfo> leafAccounts(const kit::CompanyBooks &books);
// The one account a typed text stands for: the account of exactly that code, else the only one the search
// finds; "account.unknown" for none, "client.chooseAccount" for several.
Components::Schemas::AccountInfo lookUpAccount(const QString &typed, const kit::AccountSearch &search);

// The base of the three cards: the paper decides the report of "view", the files and the place's type.
template <class View, class Draft> class SalesCard : public CardController<View, Draft> {
public:
    SalesCard(std::shared_ptr<kit::CompanyBooks> books, std::optional<View> saved, Draft draft,
              Components::Schemas::SalesPaper paper, QString placeType, QWidget *parent = nullptr)
        : CardController<View, Draft>(std::move(books), std::move(saved), std::move(draft), parent),
          paper(paper), placeType(std::move(placeType)) {}

    const Components::Schemas::SalesPaper paper;
    const QString placeType; // the document kind a saved record opens by

    std::optional<Place> place() const override {
        if (!this->saved)
            return std::nullopt;
        Place where;
        where.type = placeType;
        where.id = this->saved->id;
        return where;
    }
    QString placeText(const std::optional<View> &view) const override {
        return view ? QString() : this->t(u"journal.status.new");
    }
    void openList() override { showSalesPapers(this, paper); }
    bool mayEdit() const override { return this->books->can(QStringLiteral("sales.manage")); }
    CommandList moreCommands() override {
        QPointer<SalesCard> self(this);
        const auto shown = [self] { return self && !self->isBusy && !self->isEditing && self->saved; };
        const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };
        return salesPaperFiles(this, this->books, paper, savedId, shown);
    }
};

} // namespace ui
