// The editable cheque operation: the kind of work (deposit, endorsement, return, collection, stop), the
// counter account where the work names one, and the picked cheques as lines.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "accounts/Records.h"
#include "cheques/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

// The kinds of cheque operation the user works with; a clearing deposit is a deposit that clears.
API_ENUM(ChequeWork, deposit, endorsement, _return, collection, stop)

// The server's kind of the work; never clearingDeposit.
Components::Schemas::OperationKind operationKind(ChequeWork work);
// Both deposits are deposits.
ChequeWork chequeWork(Components::Schemas::OperationKind kind);
// The bank deposited at, or the endorsee.
bool needsAccount(ChequeWork work);
// Received and issued cheques are told apart by the draft's direction.
bool hasDirections(ChequeWork work);
// The states from which cheques of that direction are picked for the work.
QList<Components::Schemas::ChequeState> chequeStates(ChequeWork work,
                                                     Components::Schemas::ChequeDirection direction);

// `requestId` is made once per draft and sent with every save of it, so that a save repeated after a
// failure is the same request. After a successful save the screen goes on with a draft rebuilt from the
// returned view, which has a new identifier: an edited save after that is a new request.
struct OperationDraft {
    struct Line {
        std::optional<Components::Schemas::ChequeView> cheque; // absent on a line not yet filled
        QString note;
        bool isEmpty() const { return *this == Line(); }
        bool operator==(const Line &) const = default;
    };

    ChequeWork work{};
    bool clears = false; // a deposit sent as a clearing deposit
    Components::Schemas::ChequeDirection direction =
        Components::Schemas::ChequeDirection::received; // never sent
    std::optional<Day> date;
    QString branchId;
    std::optional<Components::Schemas::CostCentreInfo> costCentre;
    std::optional<Components::Schemas::AccountInfo> account;
    QString notes;
    QList<Line> lines{Line()};
    QString requestId;

    OperationDraft(ChequeWork work, std::optional<Day> date, QString branchId);
    // A saved operation; an account the cached chart lacks keeps the saved code and names.
    OperationDraft(const Components::Schemas::OperationView &view,
                   const QList<Components::Schemas::AccountInfo> &accounts,
                   const QList<Components::Schemas::CostCentreInfo> &costCentres);

    // The picked cheques' amounts; an amount that does not read adds 0.
    Decimal total() const;
    // No account, no notes and no line but empty ones.
    bool isEmpty() const;
    bool has(const QString &chequeId) const;
    // Appends the cheques not yet on a line, in order, after dropping the empty lines; one empty line is
    // kept when nothing is left.
    void add(const QList<Components::Schemas::ChequeView> &cheques);

    // The record the create and update operations send; raises the first failed check as a ServerError
    // and changes nothing. Lines without a cheque are left out, whatever their note.
    Components::Schemas::OperationInput input() const;

    bool operator==(const OperationDraft &) const = default;
};

} // namespace kit
