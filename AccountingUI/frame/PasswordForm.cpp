#include "AccountingUI/frame/PasswordForm.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Layout.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

QString titleFor(const std::optional<QString> &user) {
    auto &t = kit::Texts::shared();
    return user ? t(u"action.setPassword") + u" - "_s + *user : t(u"map.1.13");
}

QLineEdit *secret() {
    auto *field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

PasswordForm::PasswordForm(QWidget *parent, std::optional<QString> user, Save save,
                           std::function<void()> cancel)
    : FormSheet(
          parent, titleFor(user), u"action.save"_s, 460,
          [this, save = std::move(save)] { return check(QPointer<PasswordForm>(this), save); },
          std::move(cancel)),
      replacement(secret()), again(secret()) {
    auto &t = kit::Texts::shared();
    if (!user) {
        current = secret();
        fields()->addRow(t(u"password.current"), current);
    }
    fields()->addRow(t(u"password.new"), replacement);
    fields()->addRow(t(u"password.repeat"), again);
    applyLayoutDirection(this);
    // Whatever closes the sheet, the typed passwords go with it.
    connect(this, &QDialog::finished, this, &PasswordForm::forget);
}

PasswordForm::~PasswordForm() {
    forget();
}

void PasswordForm::forget() {
    // setText, not clear(): clearing keeps the removed text in the field's undo history.
    for (QLineEdit *field : {current, replacement, again})
        if (field)
            field->setText(QString());
}

QCoro::Task<void> PasswordForm::check(QPointer<PasswordForm> form, Save save) {
    if (!form || !save)
        co_return;
    // An empty password would leave the account open to anyone who knows its name.
    if (form->replacement->text().isEmpty())
        throw kit::ServerError(QStringLiteral("client.passwordEmpty"));
    // Exactly as typed: letter case and blanks count.
    if (form->replacement->text() != form->again->text())
        throw kit::ServerError(QStringLiteral("client.passwordsDiffer"));
    const QString old = form->current ? form->current->text() : QString();
    co_await save(old, form->replacement->text());
}

} // namespace ui
