// The sheet in which a password is changed: the signed-in user's own (with the current password) or
// another user's (by name, without it). It checks the repetition and hands both texts to its save.
#pragma once

#include "AccountingUI/framework/FormSheet.h"

#include <optional>

class QLineEdit;

namespace ui {

class PasswordForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(QString current, QString replacement)>;

    PasswordForm(QWidget *parent, std::optional<QString> user, Save save, std::function<void()> cancel);
    ~PasswordForm() override;

    QLineEdit *currentField() const { return current; } // none for another user's password
    QLineEdit *newField() const { return replacement; }
    QLineEdit *againField() const { return again; }

private:
    static QCoro::Task<void> check(QPointer<PasswordForm> form, Save save);
    void forget();

    QLineEdit *current = nullptr;
    QLineEdit *replacement;
    QLineEdit *again;
};

} // namespace ui
