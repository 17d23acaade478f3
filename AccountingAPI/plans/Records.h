// The records of instalment payment plans: a plan as the client writes it and as the server returns it,
// its lines, and the kinds, steps, reports and sort orders of the plan operations.
//
// Days and amounts stay the text the server wrote. The plan's kind is no part of the input: a create takes
// it in its query and an update never changes it.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(PlanKind, customer, loan)
using PlanStep = InvoiceStep;
API_ENUM(PlanReport, customers, due, loans, loanPayments)
// "null" is a sort like the others, sent as those four letters.
API_ENUM(PlanReportSort, number, date, name, null)

struct PlanLine {
    QString dueOn;
    QString amount;
    std::optional<QString> paid = std::nullopt;
    std::optional<QString> paidOn = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(PlanLine, dueOn, amount, paid, paidOn, notes)
};

struct PaymentPlanInput {
    QString date;
    QString accountId; // the customer or borrower
    QString amount;    // the invoice amount of a customer plan, the loan amount of a loan
    std::optional<QList<PlanLine>> lines = std::nullopt;
    std::optional<QString> downPayment = std::nullopt;
    std::optional<QString> mobile = std::nullopt;
    std::optional<QString> guaranteeAmount = std::nullopt;
    std::optional<QString> guaranteeNumber = std::nullopt;
    std::optional<QString> guaranteeOn = std::nullopt;
    std::optional<QString> guarantorName = std::nullopt;
    std::optional<QString> guarantorMobile = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(PaymentPlanInput, date, accountId, amount, lines, downPayment, mobile, guaranteeAmount,
               guaranteeNumber, guaranteeOn, guarantorName, guarantorMobile, notes)
};

struct PaymentPlanUpdate {
    qint32 version = 0;
    PaymentPlanInput plan;
    API_FIELDS(PaymentPlanUpdate, version, plan)
};

// The server always answers with the down payment and the lines, and with the figures it keeps.
struct PaymentPlanView {
    QString id;
    PlanKind kind{};
    qint32 number = 0;
    qint32 version = 0;
    QString date;
    QString accountId;
    QString amount;
    QString downPayment;
    QString rest; // the amount less the down payment
    std::optional<QString> mobile = std::nullopt;
    std::optional<QString> guaranteeAmount = std::nullopt;
    std::optional<QString> guaranteeNumber = std::nullopt;
    std::optional<QString> guaranteeOn = std::nullopt;
    std::optional<QString> guarantorName = std::nullopt;
    std::optional<QString> guarantorMobile = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> startsOn = std::nullopt;
    qint32 count = 0;
    QString paid;
    QString lateAmount;
    qint32 lateCount = 0;
    QList<PlanLine> lines;
    API_FIELDS(PaymentPlanView, id, kind, number, version, date, accountId, amount, downPayment, rest, mobile,
               guaranteeAmount, guaranteeNumber, guaranteeOn, guarantorName, guarantorMobile, notes, startsOn,
               count, paid, lateAmount, lateCount, lines)
};

} // namespace Components::Schemas
