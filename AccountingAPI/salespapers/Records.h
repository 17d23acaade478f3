// The records of the sales papers: a salesman's numbered route of customers, the exchange of goods taken
// back from a customer against goods handed over, and the pages of one-press sale buttons.
//
// Days, quantities and prices are kept as the texts they travel as; the drafts read them. Optional fields
// start absent, so that initialisers may leave them out.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

// The kind of paper a sales papers list or file shows.
API_ENUM(SalesPaper, routes, exchanges, buttonPages)

struct SalesRouteInput {
    QString salesmanId;
    qint32 number = 0;
    QList<QString> customerIds; // in visiting order; one customer may stand twice
    API_FIELDS(SalesRouteInput, salesmanId, number, customerIds)
};

struct SalesRouteUpdate {
    qint32 version = 0;
    SalesRouteInput route;
    API_FIELDS(SalesRouteUpdate, version, route)
};

struct SalesRouteView {
    QString id;
    qint32 version = 0;
    QString salesmanId;
    qint32 number = 0;
    QList<QString> customerIds;
    API_FIELDS(SalesRouteView, id, version, salesmanId, number, customerIds)
};

struct ExchangeLineInput {
    QString itemId;
    QString quantity;
    API_FIELDS(ExchangeLineInput, itemId, quantity)
};

// `old` lists the goods taken back, `_new` (the key "new") the goods handed over.
struct ExchangeInput {
    QString date;
    QString customerId;
    QString salesmanId;
    QList<ExchangeLineInput> old;
    QList<ExchangeLineInput> _new;
    std::optional<qint32> number = std::nullopt; // the server numbers an exchange sent without one
    API_FIELDS(ExchangeInput, date, customerId, salesmanId, old, _new, number)
};

struct ExchangeUpdate {
    qint32 version = 0;
    ExchangeInput exchange;
    API_FIELDS(ExchangeUpdate, version, exchange)
};

struct ExchangeLineView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    QString quantity;
    API_FIELDS(ExchangeLineView, itemId, code, name, nameEn, quantity)
};

struct ExchangeView {
    QString id;
    qint32 version = 0;
    qint32 number = 0;
    QString date;
    QString customerId;
    QString salesmanId;
    QList<ExchangeLineView> old;
    QList<ExchangeLineView> _new;
    API_FIELDS(ExchangeView, id, version, number, date, customerId, salesmanId, old, _new)
};

// A button as sent: the server fills in the item's names and prices again.
struct SaleButtonInput {
    QString itemId;
    std::optional<QString> code = std::nullopt;
    std::optional<QString> displayName = std::nullopt; // the button's own caption
    API_FIELDS(SaleButtonInput, itemId, code, displayName)
};

// A button as returned, filled with the item's current data.
struct SaleButtonView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    QString salePrice;
    QString wholesalePrice;
    std::optional<QString> displayName = std::nullopt;
    API_FIELDS(SaleButtonView, itemId, code, name, nameEn, salePrice, wholesalePrice, displayName)
};

struct ButtonPageInput {
    QString name;
    QList<SaleButtonInput> buttons; // in their order on the page
    API_FIELDS(ButtonPageInput, name, buttons)
};

struct ButtonPageUpdate {
    qint32 version = 0;
    ButtonPageInput page;
    API_FIELDS(ButtonPageUpdate, version, page)
};

struct ButtonPageView {
    QString id;
    qint32 version = 0;
    QString name;
    QList<SaleButtonView> buttons;
    API_FIELDS(ButtonPageView, id, version, name, buttons)
};

} // namespace Components::Schemas
