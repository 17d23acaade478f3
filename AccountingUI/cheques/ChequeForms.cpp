/*
 * Builds the fields of both sheets and turns what is typed into values for the callback.
 * Confirming runs confirm(), which reads the fields first and throws a ServerError for an
 * operation number or due day it cannot use, before the callback is reached. Cancelling calls the
 * same callback with nullopt.
 */
#include "AccountingUI/cheques/ChequeForms.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Layout.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace ui {

std::optional<qint64> typedOperationNumber(const QString &text) {
    const QString plain = kit::drafts::trimmedSpaces(kit::Digits::latin(text));
    if (plain.isEmpty())
        return std::nullopt;
    const qsizetype digitsFrom = plain[0] == u'+' || plain[0] == u'-' ? 1 : 0;
    // The sign counts towards the seven characters: "+123456" passes and "+1234567" is refused. A
    // lone sign is refused as well, since no digit follows it. The cap also keeps toLongLong() far
    // from overflow.
    bool whole = plain.size() <= 7 && plain.size() > digitsFrom;
    for (qsizetype i = digitsFrom; whole && i < plain.size(); ++i)
        whole = plain[i] >= u'0' && plain[i] <= u'9';
    if (!whole)
        throw kit::ServerError(u"treasury.numberInvalid"_s);
    return plain.toLongLong();
}

OperationSearchForm::OperationSearchForm(QWidget *parent, QString title, const OperationSearch &search,
                                         Done done)
    : FormSheet(
          parent, std::move(title), u"action.search"_s, 460, [this] { return confirm(); },
          [this] {
              // Reads the member when the user cancels, not when the lambda is made: the base is
              // constructed before answer is.
              if (answer)
                  answer(std::nullopt);
          }),
      numberField(new QLineEdit), fromField(new DateField(search.from)), toField(new DateField(search.to)),
      answer(std::move(done)) {
    kit::Texts &t = kit::Texts::shared();
    numberField->setText(search.number ? QString::number(*search.number) : QString());
    keepLeftToRight(numberField);
    fields()->addRow(t(u"cheque.number"), numberField);
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    applyLayoutDirection(this);
    // The sheet deletes itself once finished; deleteLater() waits until the dialog's own code has
    // returned.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

QCoro::Task<void> OperationSearchForm::confirm() {
    OperationSearch chosen;
    chosen.number = typedOperationNumber(numberField->text());
    chosen.from = fromField->day();
    chosen.to = toField->day();
    if (answer)
        answer(chosen);
    co_return;
}

DueForm::DueForm(QWidget *parent, QString title, std::optional<kit::Day> until, Done done)
    : FormSheet(
          parent, std::move(title), u"action.show"_s, 460, [this] { return confirm(); },
          [this] {
              if (answer)
                  answer(std::nullopt);
          }),
      untilField(new DateField(until)), answer(std::move(done)) {
    fields()->addRow(kit::Texts::shared()(u"cheque.dueUntil"), untilField);
    applyLayoutDirection(this);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

QCoro::Task<void> DueForm::confirm() {
    const std::optional<kit::Day> day = untilField->day();
    // The search passes its days on even when they are none, but a due day is required: without
    // one the callback is not called.
    if (!day)
        throw kit::ServerError(u"client.dateInvalid"_s);
    if (answer)
        answer(day);
    co_return;
}

} // namespace ui
