// Sending the electronic list's documents: the selected one, or every unsent one after a question, as one
// batch of requests made one after another, with its progress, its stop and the summary at the end.
#include "AccountingUI/salesreports/ElectronicListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QApplication>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// An answer's problem, or the code given, as the error the batch ends with.
std::exception_ptr answerError(const S::ElectronicView &answer, const QString &fallback) {
    return std::make_exception_ptr(kit::ServerError(answer.problem.value_or(fallback)));
}

} // namespace

QCoro::Task<void> ElectronicListController::sendSelected() {
    const std::optional<S::ElectronicRow> row = selectedForSending();
    if (!row)
        co_return;
    QList<S::ElectronicRow> one{*row};
    co_await send(std::move(one));
}

QCoro::Task<void> ElectronicListController::sendAll() {
    QPointer<ElectronicListController> self(this);
    const QString question =
        t(u"electronic.sendAllQuestion", {{u"count"_s, QString::number(unsentRows().size())}});
    const bool confirmed = co_await confirmDestructive(this, question, t(u"action.sendElectronic"));
    if (!confirmed || !self)
        co_return;
    // The list may have been reloaded while the question was open.
    co_await send(unsentRows());
}

QCoro::Task<void> ElectronicListController::send(QList<S::ElectronicRow> batch) {
    if (isBusy || isSending)
        co_return;
    QPointer<ElectronicListController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    isSending = true;
    isStopped = false;
    changed();
    const qsizetype count = batch.size();
    int sent = 0;
    std::exception_ptr error;
    for (qsizetype i = 0; i < count; ++i) {
        if (isStopped)
            break;
        progress->setText(t(u"electronic.progress",
                            {{u"number"_s, QString::number(i + 1)}, {u"count"_s, QString::number(count)}}));
        const S::ElectronicRow &row = batch[i];
        const bool asInvoice = row.invoiceId && (!row.electronic || !row.electronic->isTotal);
        const std::optional<kit::Day> day = kit::Day::fromIso(row.date);
        if (!asInvoice && !day)
            continue; // a day total without a day: nothing to send
        bool ends = false;
        try {
            // Awaited one way or the other, never inside a conditional expression (g++ 12).
            S::ElectronicView answer;
            if (asInvoice) {
                const QString id = *row.invoiceId;
                answer = co_await open->sendElectronic(id);
            } else {
                const kit::Day date = *day;
                answer = co_await open->sendElectronicTotal(date);
            }
            if (!self)
                co_return;
            if (answer.state == S::ElectronicState::unanswered) {
                error = answerError(answer, u"einvoice.noAnswer"_s);
                ends = true;
            } else {
                if (answer.state == S::ElectronicState::sent)
                    ++sent;
                if (answer.problem == u"einvoice.keysWrong"_s ||
                    answer.problem == u"einvoice.secretUnreadable"_s) {
                    error = answerError(answer, {});
                    ends = true;
                }
            }
        } catch (const kit::ServerError &failure) {
            error = std::current_exception();
            // A refusal of this one document lets the others go; an unregistered company stops them all.
            ends = !failure.code.startsWith(u"einvoice."_s) || failure.code == u"einvoice.notRegistered"_s;
        } catch (...) {
            error = std::current_exception();
            ends = true;
        }
        if (!self)
            co_return;
        if (ends)
            break;
    }
    isSending = false;
    co_await readFilterBar();
    if (!self)
        co_return;
    progress->setText(
        t(u"electronic.done", {{u"sent"_s, QString::number(sent)}, {u"count"_s, QString::number(count)}}));
    if (error) {
        show(error);
        QApplication::beep();
    }
    changed();
}

} // namespace ui
