// The riding school's subscription card: the rider, the price and what is left of it, the level and the
// booked sessions, with the printed subscription and the receipt, payment or sales invoice it starts for
// the rider.
#pragma once

#include "AccountingUI/cards/CardController.h"
#include "records/Treasury.h"
#include "subscriptions/Records.h"

namespace ui {

class SubscriptionController
    : public CardController<Components::Schemas::SubscriptionView, Components::Schemas::SubscriptionInput> {
    Q_OBJECT

public:
    SubscriptionController(std::shared_ptr<kit::CompanyBooks> books,
                           std::optional<Components::Schemas::SubscriptionView> saved = std::nullopt,
                           QWidget *parent = nullptr);

    static Components::Schemas::SubscriptionInput newInput(const kit::CompanyBooks &books);
    // The left field's text: the draft's price less paid, empty when either does not read.
    static QString leftText(const Components::Schemas::SubscriptionInput &input);
    // The sessions editor's rows (position, weekday, day, notes) and back, sorted by day.
    static QList<QStringList> sessionRows(const QList<Components::Schemas::RidingSession> &sessions);
    static QList<Components::Schemas::RidingSession> sessionsOf(const QList<QStringList> &rows);

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    Components::Schemas::SubscriptionInput
    draftFrom(const Components::Schemas::SubscriptionView &view) override;
    std::optional<Components::Schemas::SubscriptionInput> newDraft() override;
    QCoro::Task<Components::Schemas::SubscriptionView> save() override;
    QCoro::Task<Components::Schemas::SubscriptionView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::SubscriptionView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::SubscriptionView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;

    // The shown subscription's rider among the books' accounts; none without one.
    std::optional<Components::Schemas::AccountInfo> rider() const;
    void newVoucher(Components::Schemas::VoucherKind kind);
    void newSalesInvoice();
};

} // namespace ui
