// Showing an invoice: a saved invoice taken as the shown one with its draft rebuilt, and every part of the
// screen refreshed from the draft, the saved invoice and the editing state.
#include "AccountingUI/invoices/InvoiceParts.h"

#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/keys/OpeningInput.h"

#include "AccountingKit/trade/Electronic.h"

namespace ui {

using namespace invoice_parts;

void InvoiceController::showSaved(const S::InvoiceView &view) {
    saved = view;
    isChanged = false;
    isEditing = false;
    there.clear();
    installDraft(kit::InvoiceDraft(view, stores, books->accounts(), books->costCentres()));
}

void InvoiceController::redisplay() {
    letGoOfKeys();
    showEditingState();
    reloadTable();
    author->setText(saved ? saved->author : books->userName());
    time->setText(saved ? saved->createdAt.toLocalTime().time().toString(u"HH:mm"_s) : QString());
    showStatus();
    original->setText(draft.original ? originalText(*draft.original) : QString());
    available->clear();
    // The party's line stays while its party is edited on; it is read again for another party, and when
    // editing starts again (a save changed the balance).
    if (!isEditing || !draft.party || !partyShown || partyShown->first != draft.party->id) {
        partyLine->clear();
        partyShown.reset();
    }
    if (isEditing) {
        QPointer<InvoiceController> self(this);
        QTimer::singleShot(0, this, [self] {
            // Shown already (a copy's), or to be shown by the defaults on their way.
            if (self && self->isEditing && !self->partyShown && !self->draftReads.isReading())
                self->showPartyInformation(false);
        });
    }
    showTotals();
    if (onChange)
        onChange();
}

void InvoiceController::showStatus() {
    QString state = saved ? statusText(*saved) : unsavedState(*this);
    if (saved && saved->electronic)
        state += electronicText(*saved->electronic);
    status->setText(state);
    status->setToolTip(saved && saved->electronic ? kit::electronicStateText(*saved->electronic) : QString());
    showStatusColour();
}

QColor InvoiceController::statusColour() const {
    const bool orange =
        saved && (saved->status == S::InvoiceStatus::held || saved->status == S::InvoiceStatus::waiting ||
                  (saved->status != S::InvoiceStatus::voided && saved->electronic &&
                   saved->electronic->state != S::ElectronicState::sent));
    if (saved && saved->status == S::InvoiceStatus::voided)
        return warningColour();
    if (orange)
        return isDarkAppearance() ? QColor(0xFB, 0xA7, 0x4A) : QColor(0xB4, 0x53, 0x09);
    return palette().color(QPalette::WindowText);
}

void InvoiceController::showStatusColour() {
    QPalette own = status->palette();
    own.setColor(QPalette::WindowText, statusColour());
    status->setPalette(own);
}

} // namespace ui
