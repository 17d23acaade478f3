// The card of one sales route: a salesman, the route's number from 1 to 6 and the customers visited on
// it, in order, with the route's file previewed, printed or exported.
#pragma once

#include "AccountingUI/sales/SalesCards.h"

namespace ui {

class SalesRouteController
    : public SalesCard<Components::Schemas::SalesRouteView, Components::Schemas::SalesRouteInput> {
    Q_OBJECT

public:
    SalesRouteController(std::shared_ptr<kit::CompanyBooks> books,
                         std::optional<Components::Schemas::SalesRouteView> saved = std::nullopt,
                         QWidget *parent = nullptr);

    // The route number of a typed text: a signed 32-bit whole number, else 1.
    static qint32 routeNumber(const std::optional<QString> &typed);
    // The customers editor's rows: code, name and the account id, which travels with the row; a customer
    // the leaf accounts lack keeps its place as a row of an unknown account.
    static QList<QStringList> customerRows(const QList<QString> &ids,
                                           const QList<Components::Schemas::AccountInfo> &accounts);
    static QList<QString> customerIds(const QList<QStringList> &rows,
                                      const QList<Components::Schemas::AccountInfo> &accounts);

    QString screenTitle() const override;
    QList<CardPage> makePages() override;
    Components::Schemas::SalesRouteInput draftFrom(const Components::Schemas::SalesRouteView &view) override;
    std::optional<Components::Schemas::SalesRouteInput> newDraft() override;
    QCoro::Task<Components::Schemas::SalesRouteView> save() override;
    QCoro::Task<Components::Schemas::SalesRouteView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::SalesRouteView view) override;
    QString deleteQuestion() const override;
    CardController *makeTwin() override;
};

} // namespace ui
