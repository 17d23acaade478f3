// Order, customer price and item offer operations: the orders of a kind (list, create, next number, step)
// and one saved order (file, profit, read, update, void); one customer's prices (list, save, file, read
// from a sheet); offers (list, save changes, extend, file, read from a sheet).
#pragma once

#include "core/Operation.h"
#include "orders/Records.h"
#include "records/Shared.h"
#include "records/Tables.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

struct OrderPath {
    QString workspaceId;
    QString companyId;
    QString orderId;
    API_FIELDS(OrderPath, workspaceId, companyId, orderId)
};

// The order list's filter, in the order the items are sent; absent items are left out.
struct OrderListQuery {
    S::OrderKind kind{};
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> itemId = std::nullopt;
    std::optional<bool> isConverted = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    API_FIELDS(OrderListQuery, kind, number, from, to, accountId, salesmanId, itemId, isConverted, text, page,
               pageSize)
};

struct OrderKindQuery {
    S::OrderKind kind{};
    API_FIELDS(OrderKindQuery, kind)
};

struct NextOrderNumberQuery {
    S::OrderKind kind{};
    QString date;
    API_FIELDS(NextOrderNumberQuery, kind, date)
};

struct OrderStepQuery {
    S::OrderKind kind{};
    S::InvoiceStep go{};
    std::optional<QString> from = std::nullopt;
    API_FIELDS(OrderStepQuery, kind, go, from)
};

struct OrderFileQuery {
    std::optional<bool> withoutCodes = std::nullopt;
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(OrderFileQuery, withoutCodes, format, language)
};

// One customer: `accountId` is the customer's account.
struct CustomerPricesPath {
    QString workspaceId;
    QString companyId;
    QString accountId;
    API_FIELDS(CustomerPricesPath, workspaceId, companyId, accountId)
};

struct CustomerPricesFileQuery {
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(CustomerPricesFileQuery, format, language)
};

// The filter that listing, extending and rendering offers share, in the order the items are sent. Days and
// quantities travel as the texts the caller puts in.
struct OfferFilterQuery {
    std::optional<QString> itemId = std::nullopt;
    std::optional<QString> code = std::nullopt;
    std::optional<QString> name = std::nullopt;
    std::optional<QString> startFrom = std::nullopt;
    std::optional<QString> startTo = std::nullopt;
    std::optional<QString> endFrom = std::nullopt;
    std::optional<QString> endTo = std::nullopt;
    std::optional<QString> quantityFrom = std::nullopt;
    std::optional<QString> quantityTo = std::nullopt;
    std::optional<QString> on = std::nullopt;
    API_FIELDS(OfferFilterQuery, itemId, code, name, startFrom, startTo, endFrom, endTo, quantityFrom,
               quantityTo, on)
};

// The filter, then the new end day.
struct ExtendOffersQuery {
    OfferFilterQuery filter{};
    QString until;
    API_FIELDS(ExtendOffersQuery, filter, until)
};

// The filter, then the file's format and language.
struct OffersFileQuery {
    OfferFilterQuery filter{};
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(OffersFileQuery, filter, format, language)
};

} // namespace Operations

// The orders of a kind
API_OPERATION(ListOrders, "listOrders", get, "/api/v1/workspaces/{}/companies/{}/orders", CompanyPath,
              OrderListQuery, NoBody, JsonOk<S::OrderPage>)
API_OPERATION(CreateOrder, "createOrder", post, "/api/v1/workspaces/{}/companies/{}/orders", CompanyPath,
              OrderKindQuery, JsonBody<S::OrderInput>, JsonOk<S::OrderView>)
API_OPERATION(NextOrderNumber, "nextOrderNumber", get,
              "/api/v1/workspaces/{}/companies/{}/orders/next-number", CompanyPath, NextOrderNumberQuery,
              NoBody, JsonOk<qint32>)
API_OPERATION(StepOrder, "stepOrder", get, "/api/v1/workspaces/{}/companies/{}/orders/step", CompanyPath,
              OrderStepQuery, NoBody, JsonOk<S::OrderView>)

// One saved order
API_OPERATION(OrderFile, "orderFile", get, "/api/v1/workspaces/{}/companies/{}/orders/{}/file", OrderPath,
              OrderFileQuery, NoBody, FileOk)
API_OPERATION(OrderProfit, "orderProfit", get, "/api/v1/workspaces/{}/companies/{}/orders/{}/profit",
              OrderPath, NoQuery, NoBody, JsonOk<S::InvoiceProfit>)
API_OPERATION(GetOrder, "getOrder", get, "/api/v1/workspaces/{}/companies/{}/orders/{}", OrderPath, NoQuery,
              NoBody, JsonOk<S::OrderView>)
API_OPERATION(UpdateOrder, "updateOrder", put, "/api/v1/workspaces/{}/companies/{}/orders/{}", OrderPath,
              NoQuery, JsonBody<S::OrderUpdate>, JsonOk<S::OrderView>)
API_OPERATION(VoidOrder, "voidOrder", post, "/api/v1/workspaces/{}/companies/{}/orders/{}/void", OrderPath,
              NoQuery, JsonBody<S::InvoiceVoid>, JsonOk<S::OrderView>)

// One customer's prices
API_OPERATION(ListCustomerPrices, "listCustomerPrices", get,
              "/api/v1/workspaces/{}/companies/{}/customer-prices/{}", CustomerPricesPath, NoQuery, NoBody,
              JsonOk<QList<S::CustomerPriceView>>)
API_OPERATION(SaveCustomerPrices, "saveCustomerPrices", put,
              "/api/v1/workspaces/{}/companies/{}/customer-prices/{}", CustomerPricesPath, NoQuery,
              JsonBody<QList<S::CustomerPriceInput>>, JsonOk<QList<S::CustomerPriceView>>)
API_OPERATION(CustomerPricesFile, "customerPricesFile", get,
              "/api/v1/workspaces/{}/companies/{}/customer-prices/{}/file", CustomerPricesPath,
              CustomerPricesFileQuery, NoBody, FileOk)
API_OPERATION(ReadCustomerPrices, "readCustomerPrices", post,
              "/api/v1/workspaces/{}/companies/{}/customer-prices/{}/read", CustomerPricesPath, NoQuery,
              BinaryBody, JsonOk<S::CustomerPriceFile>)

// Item offers
API_OPERATION(ListOffers, "listOffers", get, "/api/v1/workspaces/{}/companies/{}/item-offers", CompanyPath,
              OfferFilterQuery, NoBody, JsonOk<QList<S::OfferView>>)
API_OPERATION(SaveOffers, "saveOffers", post, "/api/v1/workspaces/{}/companies/{}/item-offers", CompanyPath,
              NoQuery, JsonBody<S::OfferChanges>, JsonOk<QList<S::OfferView>>)
API_OPERATION(ExtendOffers, "extendOffers", post, "/api/v1/workspaces/{}/companies/{}/item-offers/extend",
              CompanyPath, ExtendOffersQuery, NoBody, JsonOk<S::OffersExtended>)
API_OPERATION(OffersFile, "offersFile", get, "/api/v1/workspaces/{}/companies/{}/item-offers/file",
              CompanyPath, OffersFileQuery, NoBody, FileOk)
API_OPERATION(ReadOffers, "readOffers", post, "/api/v1/workspaces/{}/companies/{}/item-offers/read",
              CompanyPath, NoQuery, BinaryBody, JsonOk<S::OfferFile>)
