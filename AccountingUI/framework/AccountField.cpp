/*
 * A line edit for an account code that keeps two things apart: the text as typed and the account
 * last applied. Typing changes only the text, suggest offers matches in a popup, and commit turns
 * the text or the popup's choice into an account through setAccount, or throws the reason why it
 * cannot. namingChanged tells listeners that the text may have begun or ceased to name the
 * account; AccountLine uses it to show its line only while the text names the right one. F7 opens
 * a form for a new account, whose result comes back later through a callback.
 */
#include "AccountingUI/framework/AccountField.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/Screen.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// Empty until a form opener is assigned through the reference; until then editingBooks returns
// null and F7 is not taken by the field.
AccountFormOpener &accountFormOpener() {
    static AccountFormOpener opener;
    return opener;
}

// The accounts are moved into offered, so the search has to be built from offered and not from the
// parameter.
AccountField::AccountField(QList<S::AccountInfo> accounts, bool groups, QWidget *parent)
    : QLineEdit(parent), nameLabel(new ElidedLabel), popup(new ChoicePopup(this)),
      offered(std::move(accounts)), headings(groups), search(offered, groups),
      beside(new Beside(this, nameLabel, false)) {
    // The name asks for its whole width and, short of room, ends in an ellipsis.
    ownUnplaced(this, {nameLabel}); // a form that shows no name leaves it out
    setFixedSize(130, 24);
    popup->onClick = [this] {
        if (onPick)
            onPick();
    };
    // The name beside says which account the text names: typed over with another code, it gives way to the
    // hint until the text names the account again (or another is chosen). A reason standing there stays.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // While a refusal stands, the label is left alone, but listeners are still told below.
        if (!isRefused())
            nameLabel->setText(namesAccount()
                                   ? kit::Texts::shared().name(chosenAccount->nameAr, chosenAccount->nameEn)
                                   : hint);
        Q_EMIT namingChanged();
    });
}

// Blanks around the code and the script of its digits do not matter: " 1200 " names account 1200.
bool AccountField::namesAccount() const {
    return chosenAccount && kit::Digits::latin(blanksTrimmed(text())) == chosenAccount->code;
}

void AccountField::setAccount(const std::optional<S::AccountInfo> &account) {
    beside->withdraw();
    // The account is stored before the text is set, because setText runs the textChanged handler,
    // which compares the text with the account.
    chosenAccount = account;
    setText(account ? account->code : QString());
    // Set here as well as in the handler: when the new code equals the text already there, setText
    // sends no textChanged. The signal below is sent for the same reason, so listeners can be told
    // twice.
    nameLabel->setText(account ? kit::Texts::shared().name(account->nameAr, account->nameEn) : hint);
    Q_EMIT namingChanged();
}

void AccountField::refuse(const std::exception_ptr &error) {
    beside->refuse(error);
}

// The order matters, as setAccount overwrites the text and withdraws a refusal. With 1200 applied
// and "13" typed over it, this field ends up holding 1200 under the text "13", and then takes over
// the refusal if there was one.
void AccountField::carryTyping(const AccountField &left) {
    // The account applied stays the one the field holds under what was typed over it.
    if (left.chosenAccount != chosenAccount)
        setAccount(left.chosenAccount);
    if (left.text() != text())
        setText(left.text());
    if (left.isRefused())
        refuse(left.beside->refusal());
}

void AccountField::added(const S::AccountInfo &account) {
    offered.append(account);
    // Made again because the old search was given the list before this account joined it.
    search = kit::AccountSearch(offered, headings);
}

void AccountField::setAccounts(const S::AccountInfo &account) {
    for (const S::AccountInfo &known : std::as_const(offered))
        if (known.id == account.id) {
            setAccount(account);
            return;
        }
    added(account);
    // A new group in a field that takes no groups is only added to the list; the account held
    // stays.
    if (!account.isGroup || headings)
        setAccount(account);
}

void AccountField::suggest() {
    QList<Choice> choices;
    kit::Texts &t = kit::Texts::shared();
    for (const S::AccountInfo &account : search.find(text(), 50))
        choices.append({account.id, account.code, t.name(account.nameAr, account.nameEn), {}});
    popup->show(choices, {}, this);
}

bool AccountField::doCommand(int key) {
    return popup->handleKey(key);
}

// Tries in turn the popup's choice, the account already held, an empty text, and an exact match.
// Whatever is left throws a ServerError for the caller to catch, with the text and the account
// held unchanged.
void AccountField::commit() {
    const QString typed = blanksTrimmed(text());
    // A choice whose code has no exact match falls through to the typed text.
    if (const std::optional<Choice> picked = popup->chosen())
        if (const std::optional<S::AccountInfo> account = search.exact(picked->code)) {
            setAccount(*account);
            popup->hide();
            return;
        }
    // The account held passes without a search, so it is not refused for being absent from the
    // offered list.
    if (chosenAccount && typed == chosenAccount->code) {
        if (isRefused())
            setAccount(chosenAccount); // its name back in place of the reason
        popup->hide();
        return;
    }
    if (typed.isEmpty()) {
        setAccount(std::nullopt);
        popup->hide();
        return;
    }
    if (const std::optional<S::AccountInfo> account = search.exact(typed)) {
        setAccount(*account);
        popup->hide();
        return;
    }
    popup->hide();
    const QString code = kit::Digits::latin(typed);
    // The exact search has failed by now; a code that belongs to a group gets a message of its
    // own, and other codes the one the search gives.
    for (const S::AccountInfo &account : std::as_const(offered))
        if (account.code == code && account.isGroup)
            throw kit::ServerError(u"client.chooseSubAccount"_s);
    throw kit::ServerError(search.refusal(code));
}

// Returns the open books only when F7 would work here: the field has the focus and can be edited,
// an opener is set, a screen surrounds the field, and the user may manage accounts. Otherwise
// null, which leaves the key to others.
std::shared_ptr<kit::CompanyBooks> AccountField::editingBooks() const {
    if (!hasFocus() || isReadOnly() || !isEnabled() || !accountFormOpener())
        return nullptr;
    ScreenController *screen = nullptr;
    for (QWidget *up = parentWidget(); up && !screen; up = up->parentWidget())
        screen = qobject_cast<ScreenController *>(up);
    if (!screen || !screen->app)
        return nullptr;
    std::shared_ptr<kit::CompanyBooks> books = screen->app->openBooks();
    if (!books || !books->can(u"accounts.manage"_s))
        return nullptr;
    return books;
}

bool AccountField::newAccount() {
    std::shared_ptr<kit::CompanyBooks> books = editingBooks();
    if (!books)
        return false;
    popup->hide();
    // Text typed but not committed is dropped for the code of the account held, or for nothing.
    setText(chosenAccount ? chosenAccount->code : QString());
    ScreenController *screen = nullptr;
    for (QWidget *up = parentWidget(); up && !screen; up = up->parentWidget())
        screen = qobject_cast<ScreenController *>(up);
    // A sheet already stands over the screen: the key counts as used, but no second form opens.
    if (presentsSheet(screen))
        return true;
    const QPointer<QWidget> owner(screen);
    // The form may outlast the field and the screen, so both are held weakly, while the callback's
    // share of the books keeps those alive.
    const QPointer<AccountField> self(this);
    std::function<void(std::optional<QString>)> done = [owner, self,
                                                        books](const std::optional<QString> &code) {
        // Done ahead of the test for the field, so the sheets close even when the field is gone.
        // Without a code, the focus merely returns to the field.
        dismissAllSheets(owner);
        if (!self)
            return;
        if (code)
            for (const S::AccountInfo &account : books->accounts())
                if (account.code == *code) {
                    self->added(account);
                    if (!account.isGroup || self->headings)
                        self->setAccount(account);
                    break;
                }
        self->setFocus(Qt::OtherFocusReason);
    };
    if (QDialog *form = accountFormOpener()(screen, books, std::nullopt, QString(), std::move(done)))
        form->open();
    return true;
}

bool AccountField::event(QEvent *event) {
    // F7 may be a command of the screen around the field: the field takes it first while it would use it.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F7 && editingBooks()) {
            // Accepting the override makes Qt deliver F7 as an ordinary key press, which
            // keyPressEvent then handles, instead of firing a shortcut.
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void AccountField::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F7 && newAccount()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The label is the parent, so this object goes when the label does.
AccountLine::AccountLine(AccountField *field, QLabel *label) : QObject(label), field(field), label(label) {
    connect(field, &AccountField::namingChanged, this, &AccountLine::follow);
}

void AccountLine::show(const QString &id, const QString &text) {
    accountId = id;
    line = text;
    follow();
}

void AccountLine::clear() {
    // With the line emptied too, a later namingChanged can only set an empty text.
    accountId.clear();
    line.clear();
    label->clear();
}

void AccountLine::follow() {
    // namesAccount is true only with an account held, so it must come before account() is
    // dereferenced. With a line shown for 1200, deleting a digit blanks the label and typing it
    // again brings the line back.
    const bool names = field && field->namesAccount() && field->account()->id == accountId;
    label->setText(names ? line : QString());
}

} // namespace ui
