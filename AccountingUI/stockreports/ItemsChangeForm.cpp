/*
 * Builds a sheet that holds either a line for a typed value or a list of entries, and the unused
 * one of the two pointers is null. The save button runs apply, which reads the input, asks for
 * confirmation and passes the entry or the value to the save callback. Errors are not caught here:
 * they leave through apply's task.
 */
#include "AccountingUI/stockreports/ItemsChangeForm.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

bool ItemsChangeForm::takesValue(S::ItemsChangeOf what) {
    return what == S::ItemsChangeOf::reorderLevel || what == S::ItemsChangeOf::discount;
}

QString ItemsChangeForm::labelKey(S::ItemsChangeOf what) {
    if (what == S::ItemsChangeOf::reorderLevel)
        return u"item.reorderLevel"_s;
    if (what == S::ItemsChangeOf::discount)
        return u"item.discountPercent"_s;
    return u"item."_s + api::wire(what);
}

// The title is made from the parameter because the base class is built before the member what is
// set.
ItemsChangeForm::ItemsChangeForm(QWidget *parent, S::ItemsChangeOf field, qsizetype items,
                                 QList<S::ItemListInfo> entries, std::function<void()> cancel, Save saving)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.change."_s + api::wire(field)), u"action.save"_s, 460,
          [this] { return apply(); }, std::move(cancel)),
      what(field), count(items), heading(new QLabel), valueField(takesValue(field) ? new QLineEdit : nullptr),
      picker(takesValue(field) ? nullptr : new QComboBox), save(std::move(saving)) {
    kit::Texts &t = kit::Texts::shared();
    heading->setText(t(u"item.changeAll", {{u"count"_s, QString::number(count)}}));
    heading->setWordWrap(true);
    fields()->addRow(heading);
    if (valueField) {
        keepLeftToRight(valueField);
        fields()->addRow(t(labelKey(what)), valueField);
    } else {
        // The blank choice takes index 0 and the entries start at 1, which is how apply tells them
        // apart.
        picker->addItem(u"-"_s);
        for (const S::ItemListInfo &entry : std::as_const(entries))
            picker->addItem(entry.name, entry.id);
        fields()->addRow(t(labelKey(what)), picker);
    }
    applyLayoutDirection(this);
}

// Empty, unreadable and negative input all give the same error, while zero is accepted. A discount
// of 100 passes and 100.5 fails; a reorder level has no upper limit here.
kit::Decimal ItemsChangeForm::readValue(S::ItemsChangeOf what, const QString &typed) {
    const QString text = kit::drafts::trimmedSpaces(typed);
    const std::optional<kit::Decimal> value = text.isEmpty() ? std::nullopt : kit::Amount::parse(text);
    if (!value || value->isNegative())
        throw kit::ServerError(u"client.amountInvalid"_s);
    if (what == S::ItemsChangeOf::discount && *value > kit::Decimal(100))
        throw kit::ServerError(u"client.discountInvalid"_s);
    return *value;
}

QCoro::Task<void> ItemsChangeForm::apply() {
    kit::Texts &t = kit::Texts::shared();
    std::optional<QString> entry;
    std::optional<kit::Decimal> value;
    QString shown;
    if (valueField) {
        value = readValue(what, valueField->text());
        shown = kit::Amount::show(*value);
    } else if (picker->currentIndex() > 0) {
        entry = picker->currentData().toString();
        shown = picker->currentText();
    } else {
        // Neither entry nor value is set in this case, so the callback receives two empty options.
        shown = t(u"item.noEntry");
    }
    // One save reaches every item of the report, and the list starts at no entry: ask first.
    QPointer<ItemsChangeForm> self(this);
    QString question =
        t(u"item.changeQuestion",
          {{u"field"_s, t(labelKey(what))}, {u"value"_s, shown}, {u"count"_s, QString::number(count)}});
    QString button = t(u"action.change");
    const bool confirmed = co_await confirmDestructive(this, std::move(question), std::move(button));
    // The form may be gone by the time the question is answered, and save is a member of it.
    if (!confirmed || !self)
        co_return;
    // Nothing of the form is used after this wait, so the callback may close the sheet while it
    // runs.
    QCoro::Task<void> saving = save(std::move(entry), std::move(value));
    co_await std::move(saving);
}

} // namespace ui
