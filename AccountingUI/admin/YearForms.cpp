/*
 * Holds the sheets for making, closing and reopening a fiscal year. They send nothing themselves:
 * on save the entered values go to the function the caller gave, after a check in the first two
 * sheets. Each deletes itself when it is finished.
 */
#include "AccountingUI/admin/YearForms.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Layout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Plain text, so that a character such as < in the wording is shown and not read as markup; the
// wrapping keeps a long hint within the sheet's width.
QLabel *hint(const QString &text) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The lambda given to FormSheet just captures this. The fields and saving are built after the base
// class, so it must not be called before the constructor is done.
YearForm::YearForm(QWidget *parent, QString name, kit::Day from, kit::Day to, Save save,
                   std::function<void()> cancel)
    : FormSheet(
          parent, kit::Texts::shared()(u"year.new"), u"action.save"_s, 460, [this] { return submit(); },
          std::move(cancel)),
      nameField(new QLineEdit(name)), fromField(new DateField(from)), toField(new DateField(to)),
      saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(t(u"year.name"), nameField);
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    applyLayoutDirection(this);
}

QCoro::Task<void> YearForm::submit() {
    const std::optional<kit::Day> from = fromField->day();
    const std::optional<kit::Day> to = toField->day();
    // A field that holds no readable day gives no value, and both days are needed. The name and
    // the order of the two days are passed on as entered.
    if (!from || !to)
        throw kit::ServerError(u"client.dateInvalid"_s);
    co_await saving(nameField->text(), *from, *to);
}

// An empty linked compares unequal to every id, so then the capital class alone decides. A linked
// account that is a group or inactive is dropped like any other, and the order of accounts is
// kept.
QList<S::AccountInfo> CloseYearForm::candidates(const QList<S::AccountInfo> &accounts,
                                                const std::optional<QString> &linked) {
    QList<S::AccountInfo> offered;
    for (const S::AccountInfo &account : accounts)
        if (!account.isGroup && account.isActive &&
            (account._class == S::AccountClass::capital || account.id == linked))
            offered.append(account);
    return offered;
}

CloseYearForm::CloseYearForm(QWidget *parent, const std::shared_ptr<kit::CompanyBooks> &books,
                             S::FiscalYearInfo year, std::optional<QString> linked, Save save,
                             std::function<void()> cancel)
    : FormSheet(
          parent, kit::Texts::shared()(u"year.closeTitle", {{u"year"_s, year.name}}), u"action.closeYear"_s,
          460, [this] { return submit(); }, std::move(cancel)),
      account(new QComboBox), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(hint(t(u"year.closeHint")));
    // The first row has an empty id and stays selected when no linked account is among the
    // candidates. submit refuses it, so the year cannot be closed into an account nobody chose.
    account->addItem(QString(), QString());
    for (const S::AccountInfo &each : candidates(books->accounts(), linked)) {
        account->addItem(each.code + u" - "_s + t.name(each.nameAr, each.nameEn), each.id);
        if (each.id == linked)
            account->setCurrentIndex(account->count() - 1);
    }
    fields()->addRow(t(u"year.resultAccount"), account);
    applyLayoutDirection(this);
}

QCoro::Task<void> CloseYearForm::submit() {
    const QString chosen = account->currentData().toString();
    // Tests the id behind the row and not its text.
    if (chosen.isEmpty())
        throw kit::ServerError(u"client.chooseAccount"_s);
    co_await saving(chosen);
}

// Has no submit of its own: the reason goes to saving as typed, even when it is empty.
ReopenYearForm::ReopenYearForm(QWidget *parent, S::FiscalYearInfo year, Save save,
                               std::function<void()> cancel)
    : FormSheet(
          parent, kit::Texts::shared()(u"year.reopenTitle", {{u"year"_s, year.name}}), u"action.reopenYear"_s,
          460, [this] { return saving(reason->text()); }, std::move(cancel)),
      reason(new QLineEdit), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(hint(t(u"year.reopenHint")));
    fields()->addRow(t(u"journal.voidReason"), reason);
    applyLayoutDirection(this);
}

} // namespace ui
