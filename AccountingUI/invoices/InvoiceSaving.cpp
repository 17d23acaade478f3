// The invoice's way to and from the server and the life of the document on the screen: saving with the
// one question before going over a party's credit limit, the quick sale's final question, holding,
// stepping through the kind's invoices and its held ones, new, edit and cancel, Escape, leaving the
// counter while held invoices wait and following a shown held invoice that changed on the server.
#include "AccountingUI/invoices/InvoiceParts.h"

#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/LeavingAll.h"
#include "AccountingUI/framework/SaveAnyway.h"
#include "AccountingUI/framework/SerialsForm.h"

#include <utility>

namespace ui {

using namespace invoice_parts;

// ---- Saving

QCoro::Task<void> InvoiceController::save(kit::InvoiceDraft sent, bool approved) {
    QPointer<InvoiceController> self(this);
    const S::InvoiceInput input = sent.input(approved);
    std::optional<S::InvoiceView> stored = co_await books->save(input, kind, saved);
    if (!self)
        co_return;
    showSaved(*stored);
    redisplay();
}

QCoro::Task<std::optional<InvoiceController::FinalAnswer>> InvoiceController::askFinal() {
    if (presentsSheet(this))
        co_return std::nullopt;
    if (!finalQuestion)
        co_return FinalAnswer{draft.discount, draft.received};
    const std::optional<FinalAnswer> answer = co_await finalQuestion(this, draft);
    co_return answer;
}

QCoro::Task<void> InvoiceController::saveDocument(bool hold) {
    QPointer<InvoiceController> self(this);
    // Asked while the screen keeps what the user gave, however it was asked, the save runs in its turn.
    if (InputGate::keepCommand(
            this,
            [self, hold] {
                if (self)
                    self->saveDocument(hold);
            },
            hold ? u"hold"_s : u"save"_s))
        co_return;
    if (!isEditing || isBusy || !can(u"manage"_s))
        co_return;
    const bool taken = co_await commitEdited();
    if (!self || !taken || !isEditing || isBusy)
        co_return;
    // The field taken asked for what it brings (a customer's defaults): the save goes on once that is in,
    // ahead of what the user gives meanwhile.
    if (InputGate::keepRestAhead(
            this,
            [self, hold] {
                if (self)
                    self->sendDocument(hold);
            },
            hold ? u"hold"_s : u"save"_s))
        co_return;
    co_await sendDocument(hold);
}

QCoro::Task<void> InvoiceController::sendDocument(bool hold) {
    QPointer<InvoiceController> self(this);
    if (!isEditing || isBusy)
        co_return;
    const kit::Decimal due = draft.payment == S::PaymentMode::cash ? draft.sums().grandTotal() : draft.cash;
    if (isQuick) {
        if (!hold && kind == Kind::sale && draft.payment == S::PaymentMode::cash) {
            const std::optional<FinalAnswer> answer = co_await askFinal();
            if (!self || !answer || !isEditing || isBusy)
                co_return;
            draft.discount = answer->discount;
            draft.received = answer->received;
            showHeader(discountField);
            refreshAll();
        } else {
            draft.received.reset();
        }
    } else if (hold) {
        draft.received.reset();
    } else if (draft.received && *draft.received < due) {
        draft.received.reset();
    }
    // Only the copy sent carries the mark: a refused check or save leaves the draft's as it was. The
    // counter, which shows no held box, sends none on a plain save, so a recalled held sale is completed.
    kit::InvoiceDraft sent = draft;
    if (hold)
        sent.isHeld = true;
    else if (isQuick)
        sent.isHeld = false;
    if (!inputOrBeep(this, [&sent] { return sent.input(false); }))
        co_return;
    // The counter's sale ends on its saved receipt once the held sales were read again: what the cashier
    // gives meanwhile (the next customer's first scan) meets that, and the serial numbers it asks for then.
    const InputGate::Wait keeping =
        isQuick && !hold ? InputGate::wait(this, InputGate::Why::save) : InputGate::Wait();
    co_await sendAsking(std::move(sent));
}

QCoro::Task<void> InvoiceController::sendAsking(kit::InvoiceDraft sent) {
    const SaveAnyway<InvoiceController, kit::InvoiceDraft> how{.refusal = u"invoice.overCreditLimit"_s,
                                                               .confirm = u"voucher.saveAnyway"_s,
                                                               .send = &InvoiceController::save,
                                                               .after = &InvoiceController::afterSaving};
    co_await saveAskingOnce(this, how, std::move(sent));
}

QCoro::Task<void> InvoiceController::afterSaving(std::optional<kit::ServerError> declined) {
    QPointer<InvoiceController> self(this);
    if (declined) {
        // Declined, the refusal stands as the save's failure; the user has just read it in the question,
        // and the page stays where the user left it.
        show(std::make_exception_ptr(*declined));
        message->leaveInPlace();
        QApplication::beep();
    }
    // The held sales read first: the serial numbers are asked by this screen, not lost with it.
    const Errand following(this);
    co_await checkHeldInvoices();
    if (!self || isEditing || !saved || saved->status != S::InvoiceStatus::posted)
        co_return;
    co_await SerialsForm::ask(books, saved->id, true, this);
}

// ---- Leaving

QCoro::Task<bool> InvoiceController::mayLeave() {
    // The held sales are the company's: leaving every tab, one answer serves every counter.
    if (!isQuick || !hasHeld || LeavingAll::agreed(u"invoice.heldWaiting"_s))
        co_return true;
    const bool leave = co_await askConfirm(t(u"invoice.heldWaiting"), t(u"action.leave"));
    if (leave)
        LeavingAll::agree(u"invoice.heldWaiting"_s);
    co_return leave;
}

void InvoiceController::cancelOperation() {
    if (!isEditing || (!saved && draft.isEmpty())) {
        ScreenController::cancelOperation();
        return;
    }
    // At once, as the other screens do: keys typed after Escape then meet its question, not the screen.
    cancelEditing();
}

// ---- Stepping

QCoro::Task<void> InvoiceController::go(S::InvoiceStep step, bool quietly) {
    QPointer<InvoiceController> self(this);
    const std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    QCoro::Task<S::InvoiceView> reading = books->invoice(kind, step, from, std::nullopt);
    const std::optional<S::InvoiceView> found =
        co_await readStep(this, std::move(reading), quietly, u"client.noMoreInvoices"_s);
    if (!self || !found)
        co_return;
    showSaved(*found);
    redisplay();
}

QCoro::Task<void> InvoiceController::nextHeld() {
    QPointer<InvoiceController> self(this);
    std::optional<S::InvoiceView> found;
    // Past the last held invoice the search starts again from the first.
    if (saved) {
        found = co_await readStep(
            this, books->invoice(kind, S::InvoiceStep::next, saved->id, S::InvoiceStatus::held), true,
            QString());
        if (!self)
            co_return;
    }
    if (!found) {
        found = co_await readStep(
            this, books->invoice(kind, S::InvoiceStep::first, std::nullopt, S::InvoiceStatus::held), false,
            u"client.noHeldInvoices"_s);
        if (!self)
            co_return;
    }
    showSaved(*found);
    redisplay();
}

QCoro::Task<void> InvoiceController::refreshHeld(S::InvoiceView shown) {
    QPointer<InvoiceController> self(this);
    try {
        S::InvoiceView again = co_await books->invoice(shown.id);
        if (self && !isEditing && saved && saved->id == shown.id && again.version != shown.version) {
            showSaved(again);
            redisplay();
        }
    } catch (...) {
        // The screen keeps what it shows.
    }
}

// ---- The document's life

QCoro::Task<void> InvoiceController::browse(S::InvoiceStep step, bool quietly) {
    QPointer<InvoiceController> self(this);
    const std::function<QCoro::Task<void>()> job = [self, step, quietly] {
        return self ? self->go(step, quietly) : done();
    };
    co_await runAfterDiscard(job);
}

QCoro::Task<void> InvoiceController::showNextHeld() {
    QPointer<InvoiceController> self(this);
    const std::function<QCoro::Task<void>()> job = [self] { return self ? self->nextHeld() : done(); };
    co_await runAfterDiscard(job);
}

QCoro::Task<void> InvoiceController::newInvoice() {
    QPointer<InvoiceController> self(this);
    const bool begun = co_await beginNew();
    if (!self || !begun)
        co_return;
    there.clear();
    installDraft(kit::InvoiceDraft(kind, books->workingDay(), storeForNew(draft.store)));
    draft.payment = isSaleKind() ? S::PaymentMode::cash : S::PaymentMode::credit;
    chooseCashAccount();
    redisplay();
    if (isQuick) {
        focusCell(C::code, 0);
        selectionChanged(0);
    } else {
        focus(dateField);
    }
    suggestNumber();
}

void InvoiceController::edit() {
    if (isBusy || !can(u"manage"_s) || isEditing || !saved || !isAmendable(*saved))
        return;
    isEditing = true;
    draft.lines.append(kit::InvoiceDraft::Line());
    redisplay();
    if (isQuick) {
        const int last = int(draft.lines.size()) - 1;
        focusCell(C::code, last);
        selectionChanged(last);
    } else {
        focus(dateField);
    }
}

void InvoiceController::showSavedAgain() {
    showSaved(*saved);
    redisplay();
}

QCoro::Task<void> InvoiceController::showLastQuietly() {
    return browse(S::InvoiceStep::last, true);
}

} // namespace ui
