// The invoice screen's commands: stepping, new, edit, cancel, save, hold and the next held invoice.
#include "AccountingUI/invoices/InvoiceParts.h"

namespace ui {

using namespace invoice_parts;

CommandList InvoiceController::commands() {
    QPointer<InvoiceController> self(this);
    const auto idle = [self] { return self && self->isIdle(); };
    const auto task = [self](QCoro::Task<void> (InvoiceController::*action)()) {
        return [self, action]() -> QCoro::Task<void> { return self ? (self.data()->*action)() : done(); };
    };
    const auto stepper = [self](S::InvoiceStep to) {
        return [self, to]() -> QCoro::Task<void> { return self ? self->browse(to, false) : done(); };
    };
    const auto saving = [self](bool hold) {
        return [self, hold]() -> QCoro::Task<void> { return self ? self->saveDocument(hold) : done(); };
    };
    using D = DocumentCommand;
    CommandList list{
        documentCommand(D::first, idle, stepper(S::InvoiceStep::first)),
        documentCommand(D::previous, idle, stepper(S::InvoiceStep::previous)),
        documentCommand(D::next, idle, stepper(S::InvoiceStep::next)),
        documentCommand(D::last, idle, stepper(S::InvoiceStep::last)),
        std::nullopt,
        documentCommand(
            D::cancel, [self] { return self && self->isEditingIdle(); },
            task(&InvoiceController::cancelEditing)),
        documentCommand(
            D::save, [self] { return self && self->canSave(); }, saving(false)),
        documentCommand(
            D::edit, [self] { return self && self->canEdit(); },
            [self]() -> QCoro::Task<void> {
                if (self)
                    self->edit();
                return done();
            }),
        documentCommand(
            D::create, [self] { return self && self->canCreate(); }, task(&InvoiceController::newInvoice)),
    };
    if (kind == Kind::purchase || kind == Kind::sale) {
        Command hold{.id = u"hold"_s, .icon = u"pause"_s, .key = functionKey(6), .inToolbar = false};
        hold.isEnabled = [self] { return self && self->canSave(); };
        hold.run = saving(true);
        Command held{.id = u"nextHeld"_s,
                     .icon = u"forward.frame"_s,
                     .key = u"s"_s,
                     .flags = controlModifier,
                     .inToolbar = false};
        held.isEnabled = idle;
        held.run = task(&InvoiceController::showNextHeld);
        list += {std::nullopt, hold, held};
    }
    return list;
}

} // namespace ui
