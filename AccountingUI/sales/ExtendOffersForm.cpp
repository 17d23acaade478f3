/*
 * Asks for one day and passes it to a callback that does the real work. Confirming awaits the
 * callback with the day, and cancelling calls it with none; the sheet deletes itself once it is
 * finished.
 */
#include "AccountingUI/sales/ExtendOffersForm.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Layout.h"

#include <QFormLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// Takes the callback by value: the coroutine's frame then keeps its own copy, even if the sheet is
// deleted while the call waits.
QCoro::Task<void> cancelled(ExtendOffersForm::Done done) {
    try {
        co_await done(std::nullopt);
    } catch (...) {
        // Nothing was asked of the server: a failure here has nothing to tell.
    }
}

} // namespace

ExtendOffersForm::ExtendOffersForm(QWidget *parent, int offers, std::optional<kit::Day> day, Done chosen)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.extendOffers"), u"action.extendOffers"_s, 420,
          [this] { return extend(); }, [this] { cancelled(this->done); }),
      count(offers), dayField(new DateField(day)), done(std::move(chosen)) {
    kit::Texts &t = kit::Texts::shared();
    // The count in plain Latin digits in both languages.
    auto *question = new QLabel(t(u"offer.extendQuestion", {{u"count"_s, QString::number(count)}}));
    question->setWordWrap(true);
    question->setTextFormat(Qt::PlainText);
    fields()->addRow(question);
    fields()->addRow(t(u"offer.end"), dayField);
    applyLayoutDirection(this);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

// A missing day is refused before the callback runs; a failure of the callback itself passes
// through the await to whoever runs this task.
QCoro::Task<void> ExtendOffersForm::extend() {
    const std::optional<kit::Day> day = dayField->day();
    if (!day)
        throw kit::ServerError(u"client.dateInvalid"_s);
    co_await done(day);
}

} // namespace ui
