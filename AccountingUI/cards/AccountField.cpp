/*
 * Turns typed text into one of the accounts given at construction. Typing only fills the popup
 * through suggest and find; the account held changes when commit or a caller runs setAccount, so
 * until then text and account may differ. Commit reports a text it cannot take by throwing, which
 * leaves the account held before in place.
 */
#include "AccountingUI/cards/AccountField.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"

#include <QLabel>

namespace S = Components::Schemas;

namespace ui {

AccountField::AccountField(QList<S::AccountInfo> accounts, bool groups, QWidget *parent)
    : QLineEdit(parent), nameLabel(new QLabel), popup(new ChoicePopup(this)), offered(std::move(accounts)),
      headings(groups) {
    nameLabel->setTextFormat(Qt::PlainText);
    // Ignored width: a long name cannot widen the layout around it.
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFixedSize(130, 24);
    popup->onClick = [this] {
        if (onPick)
            onPick();
    };
}

void AccountField::setAccount(const std::optional<S::AccountInfo> &account) {
    chosenAccount = account;
    // setText emits no textEdited, so showing an account does not pass for typing.
    setText(account ? account->code : QString());
    nameLabel->setText(account ? kit::Texts::shared().name(account->nameAr, account->nameEn) : hint);
}

QList<S::AccountInfo> AccountField::find(const QString &typed, int limit) const {
    const QString text = kit::Digits::latin(typed).trimmed();
    QList<S::AccountInfo> found;
    if (text.isEmpty())
        return found;
    for (const S::AccountInfo &account : offered) {
        // Tested before the append, so a limit of 0 finds nothing; matches keep the order of the
        // accounts given.
        if (found.size() >= limit)
            break;
        if (!account.isActive || (account.isGroup && !headings))
            continue;
        // Typing 11 finds code 1100 but not 2110, while a name matches anywhere in it. A missing
        // English name counts as empty and never matches, as the text here is not empty.
        if (account.code.startsWith(text, Qt::CaseInsensitive) ||
            account.nameAr.contains(text, Qt::CaseInsensitive) ||
            account.nameEn.value_or(QString()).contains(text, Qt::CaseInsensitive))
            found.append(account);
    }
    return found;
}

void AccountField::suggest() {
    QList<Choice> choices;
    kit::Texts &t = kit::Texts::shared();
    for (const S::AccountInfo &account : find(text(), 50))
        choices.append({account.id, account.code, t.name(account.nameAr, account.nameEn), {}});
    popup->show(choices, {}, this);
}

bool AccountField::doCommand(int key) {
    return popup->handleKey(key);
}

void AccountField::commit() {
    const std::optional<Choice> picked = popup->chosen();
    popup->hide();
    const QString code = kit::Digits::latin(text()).trimmed();
    // A popup choice counts even when the text is empty.
    if (!picked && code.isEmpty()) {
        setAccount(std::nullopt);
        return;
    }
    for (const S::AccountInfo &account : offered) {
        // With a choice the typed text is ignored; without one the whole code must match, so 11
        // does not take 1100.
        if (picked ? account.id != picked->id : account.code != code)
            continue;
        if (account.isGroup && !headings)
            throw kit::ServerError(QStringLiteral("client.chooseSubAccount"));
        setAccount(account);
        return;
    }
    throw kit::ServerError(QStringLiteral("account.unknown"));
}

} // namespace ui
