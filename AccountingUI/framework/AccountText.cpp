/*
 * Lets a form take an account as typed text, with help shown while typing. Each change of the text
 * runs refresh, which rebuilds the links and the name from the account search; a clicked link sets
 * the text through pick and so comes back the same way. No chosen account is stored: resolve works
 * it out from the current text each time it is asked.
 */
#include "AccountingUI/framework/AccountText.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

AccountText::AccountText(QList<S::AccountInfo> accounts, QWidget *parent)
    : QLineEdit(parent), nameLabel(new ElidedLabel), suggestions(new QWidget), search(accounts, false),
      links(new QVBoxLayout(suggestions)) {
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(2);
    nameLabel->setForegroundRole(QPalette::PlaceholderText);
    ownUnplaced(this, {nameLabel, suggestions}); // until addTo puts them in a form
    connect(this, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
}

void AccountText::addTo(QFormLayout *form, const QString &title) {
    form->addRow(title, this);
    form->addRow(QString(), suggestions);
    form->addRow(QString(), nameLabel);
}

// An exact code ends the suggestions, so the links disappear as soon as one is picked.
QList<S::AccountInfo> AccountText::suggested() const {
    if (search.exact(text()))
        return {};
    return search.find(text(), 6);
}

void AccountText::pick(const S::AccountInfo &account) {
    setText(account.code);
    setFocus(Qt::OtherFocusReason);
}

std::optional<S::AccountInfo> AccountText::resolve() const {
    return resolve(text(), search);
}

std::optional<S::AccountInfo> AccountText::resolve(const QString &typed, const kit::AccountSearch &among) {
    const QString trimmed = kit::drafts::trimmedSpaces(typed);
    if (trimmed.isEmpty())
        return std::nullopt;
    // An exact code goes before the search, so a code typed in full is never replaced by another
    // match. Otherwise the first match is taken without asking, and no match throws, which the
    // caller has to handle.
    if (std::optional<S::AccountInfo> exact = among.exact(trimmed))
        return exact;
    if (const QList<S::AccountInfo> found = among.find(trimmed, 1); !found.isEmpty())
        return found.front();
    throw kit::ServerError(among.refusal(trimmed));
}

void AccountText::refresh() {
    // A suggestion picked by a click empties the list from within that click.
    clearLater(links);
    kit::Texts &t = kit::Texts::shared();
    const QList<S::AccountInfo> found = suggested();
    for (const S::AccountInfo &account : found) {
        auto *link = new QPushButton(account.code + u"  "_s + t.name(account.nameAr, account.nameEn));
        link->setObjectName(account.id);
        link->setFlat(true);
        link->setAutoDefault(false);
        // Clicking a link does not take the focus from the field.
        link->setFocusPolicy(Qt::NoFocus);
        // Sets the style now and again after each palette change; the follower belongs to the link
        // and goes with it.
        followAppearance(link, [link] { link->setStyleSheet(u"text-align: left; color: palette(link);"_s); });
        // The account is captured by copy, because the link outlives the list it came from.
        connect(link, &QPushButton::clicked, this, [this, account] { pick(account); });
        links->addWidget(link);
        link->show(); // at once, not on the next turn of the event loop
    }
    suggestions->setVisible(!found.isEmpty());
    const std::optional<S::AccountInfo> named = search.exact(text());
    nameLabel->setText(named ? t.name(named->nameAr, named->nameEn) : QString());
    nameLabel->setVisible(named.has_value());
}

} // namespace ui
