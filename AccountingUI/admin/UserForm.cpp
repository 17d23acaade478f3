/*
 * Fills, checks and saves the sheet of one user. The first show starts loadDefaults, which reads
 * the stored defaults and opens their rows; until it has finished, submit leaves the defaults
 * alone. submit checks the input, then writes in order the user itself, the roles and the
 * defaults, and calls onSaved last. After the user and the defaults are written, the form takes
 * over the new values, so that a save tried again after a later step failed goes on from there.
 * The sheet may be deleted during any wait, which is why the coroutines hold a QPointer to it.
 */
#include "AccountingUI/admin/UserForm.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QString formTitle(const std::optional<S::UserInfo> &user) {
    return user ? user->displayName : kit::Texts::shared()(u"user.new");
}

QLineEdit *secret() {
    auto *field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    return field;
}

// Takes its arguments by value: they live on in the coroutine while the prompt is open, where a
// reference to the caller's string could already have ended.
QCoro::Task<bool> askFirst(QPointer<QWidget> parent, QString question) {
    kit::Texts &t = kit::Texts::shared();
    const QString button = t(u"action.continue");
    const bool yes = co_await confirmDestructive(parent, question, button);
    co_return yes;
}

} // namespace

// The title is made from shown in the base initializer, which runs before shown is moved into
// user. From there on the body must read the members user, roles and books, as the parameters they
// came from have been moved away.
UserForm::UserForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> openBooks,
                   std::optional<S::UserInfo> shown, QList<S::RoleInfo> workspaceRoles, QSet<QString> chosen,
                   std::function<void()> saved, std::function<void()> cancel)
    : FormSheet(
          parent, formTitle(shown), u"action.save"_s, 460, [this] { return submit(); }, std::move(cancel)),
      books(std::move(openBooks)), user(std::move(shown)), roles(std::move(workspaceRoles)),
      username(new QLineEdit), displayName(new QLineEdit), password(secret()), passwordAgain(secret()),
      active(new QCheckBox), admin(new QCheckBox), store(new QComboBox), cash(new QLineEdit),
      cashName(new QLabel), onSaved(std::move(saved)) {
    kit::Texts &t = kit::Texts::shared();
    // Closing the sheet deletes it, even while a request still runs; the code after a wait must
    // therefore check its QPointer before it touches a field.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    QPointer<QWidget> self(this);
    confirm = [self](QString question) { return askFirst(self, std::move(question)); };
    active->setText(t(u"account.active"));
    fields()->addRow(QString(), active);
    fields()->addRow(t(u"login.username"), username);
    fields()->addRow(t(u"user.displayName"), displayName);
    fields()->addRow(t(u"user.firstPassword"), password);
    fields()->addRow(t(u"user.repeatPassword"), passwordAgain);
    admin->setText(t(u"user.isAdminLong"));
    fields()->addRow(QString(), admin);

    auto *rolesHeading = new QLabel(t(u"user.rolesHere"));
    rolesHeading->setForegroundRole(QPalette::PlaceholderText);
    fields()->addRow(rolesHeading);
    // One box is added for each role without skipping any, because submit pairs roleBoxes[i] with
    // roles[i]. Leaving a role out here would give the user the wrong roles.
    for (const S::RoleInfo &role : roles) {
        auto *box = new QCheckBox(role.isAdministrator ? t(u"role.administrator") : role.name);
        box->setChecked(chosen.contains(role.id));
        roleBoxes.append(box);
        fields()->addRow(QString(), box);
    }

    auto *defaultsHeading = new QLabel(t(u"user.defaultsHere"));
    defaultsHeading->setForegroundRole(QPalette::PlaceholderText);
    fields()->addRow(defaultsHeading);
    // Rows of the sheet's own form, so that their fields start where those above them do.
    auto *storeLabel = new QLabel(t(u"user.store"));
    auto *cashLabel = new QLabel(t(u"store.cashAccount"));
    fields()->addRow(storeLabel, store);
    fields()->addRow(cashLabel, cash);
    cashName->setTextFormat(Qt::PlainText);
    setTone(cashName, Tone::faint);
    fields()->addRow(QString(), cashName);
    keepLeftToRight(cash);
    defaults = {storeLabel, store, cashLabel, cash, cashName};
    // Closed until loadDefaults has read the stored values, so that nothing is typed that the
    // reading would then overwrite.
    for (QWidget *view : std::as_const(defaults))
        view->setEnabled(false);
    // This row carries no data, so currentData() is an invalid QVariant; fillStores and submit
    // read that as no store chosen.
    store->addItem(u"-"_s);
    // textEdited comes from the user's typing and not from setText, so filling the field in
    // loadDefaults does not count as an edit. The account's name hangs on textChanged instead,
    // which comes for both.
    connect(cash, &QLineEdit::textEdited, this, [this] { cashEdited = true; });
    connect(cash, &QLineEdit::textChanged, this, [this] {
        const std::optional<S::AccountInfo> found = cashAccount();
        cashName->setText(found ? kit::Texts::shared().name(found->nameAr, found->nameEn) : QString());
    });
    if (user) {
        active->setChecked(user->isActive);
        admin->setChecked(user->isAdmin);
    } else {
        active->setChecked(true);
    }
    showShape();
    applyLayoutDirection(this);
}

// A new user shows the name and password rows and hides the active switch, a saved one the
// reverse. It runs again from submit once a new user is created, as user then holds a value.
void UserForm::showShape() {
    const bool isNew = !user;
    fields()->setRowVisible(active, !isNew);
    for (QWidget *field : {static_cast<QWidget *>(username), static_cast<QWidget *>(displayName),
                           static_cast<QWidget *>(password), static_cast<QWidget *>(passwordAgain)})
        fields()->setRowVisible(field, isNew);
}

void UserForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    // A sheet can be shown more than once; a second reading of the defaults would replace what the
    // user has entered since.
    if (started)
        return;
    started = true;
    (user ? static_cast<QWidget *>(active) : static_cast<QWidget *>(username))
        ->setFocus(Qt::OtherFocusReason);
    // Not awaited: the reading goes on by itself while the sheet can already be used.
    loadDefaults();
}

QString UserForm::typedCash() const {
    return kit::drafts::trimmedSpaces(kit::Digits::latin(cash->text()));
}

// Gives nothing both for an empty field and for an unknown code; submit tells the two apart with
// typedCash and refuses the second. The codes are compared exactly, after typedCash has brought
// the typed one into shape.
std::optional<S::AccountInfo> UserForm::cashAccount() const {
    const QString code = typedCash();
    if (code.isEmpty())
        return std::nullopt;
    for (const S::AccountInfo &account : books->accounts())
        if (account.code == code)
            return account;
    return std::nullopt;
}

void UserForm::fillStores() {
    // Read before clear(), which drops the selection. A store chosen in the box goes before the
    // stored default; in the first filling the box holds just the row without data, so the default
    // decides.
    const QVariant kept = store->currentData();
    store->clear();
    store->addItem(u"-"_s);
    const std::optional<QString> current =
        kept.isValid() ? std::optional<QString>(kept.toString()) : (before ? before->storeId : std::nullopt);
    for (const S::StoreInfo &each : stores) {
        // An inactive store stays only where it is already the user's default.
        if (!each.isActive && each.id != current)
            continue;
        store->addItem(QString::number(each.number) + u" - "_s +
                           kit::Texts::shared().name(each.nameAr, each.nameEn),
                       each.id);
        // The row just added is count() - 1. The position in stores would not do, because of the
        // first row and the inactive stores passed over. With no current store nothing matches,
        // and the first row stays selected.
        if (each.id == current)
            store->setCurrentIndex(store->count() - 1);
    }
}

QCoro::Task<void> UserForm::loadDefaults() {
    QPointer<UserForm> self(this);
    QList<S::UserDefaultsInfo> all;
    try {
        all = co_await books->userDefaults();
    } catch (...) {
        // Without them the defaults stay closed and are not sent.
        co_return;
    }
    if (!self)
        co_return;
    QList<S::StoreInfo> found;
    try {
        found = co_await books->stores();
    } catch (...) {
        found.clear();
    }
    if (!self)
        co_return;
    stores = std::move(found);
    // A user without an entry in the list has no stored defaults, and before stays empty for them
    // as it does for a new user.
    before.reset();
    if (user)
        for (const S::UserDefaultsInfo &entry : all)
            if (entry.userId == user->id) {
                before = entry;
                break;
            }
    fillStores();
    // Stays empty without a stored cash account, but also when the chart has no account with the
    // stored id. cashEdited lets submit tell this second case from a field the user has cleared.
    QString code;
    if (before && before->cashAccountId)
        for (const S::AccountInfo &account : books->accounts())
            if (account.id == *before->cashAccountId)
                code = account.code;
    cash->setText(code);
    cashEdited = false;
    // Set after the fields hold the stored values, since from here on submit compares them with
    // before and sends the differences.
    loaded = true;
    for (QWidget *view : std::as_const(defaults))
        view->setEnabled(true);
}

// The checks stand before the first request, so input that fails them has written nothing. Each
// throws a ServerError with the key of its text, and onSaved is then not reached.
QCoro::Task<void> UserForm::submit() {
    QPointer<UserForm> self(this);
    const std::optional<S::AccountInfo> found = cashAccount();
    if (!typedCash().isEmpty() && !found)
        throw kit::ServerError(u"account.unknown"_s);
    if (!user) {
        // In the order of the fields: the name first.
        if (username->text().trimmed().isEmpty())
            throw kit::ServerError(u"client.usernameEmpty"_s);
        if (password->text().isEmpty())
            throw kit::ServerError(u"client.passwordEmpty"_s);
        if (password->text() != passwordAgain->text())
            throw kit::ServerError(u"client.passwordsDiffer"_s);
    }
    QList<QString> roleIds;
    for (qsizetype i = 0; i < roles.size(); ++i)
        if (roleBoxes[i]->isChecked())
            roleIds.append(roles[i].id);

    if (user) {
        const S::UserInfo shown = *user;
        // Turning off one's own administration or sign-in asks first; the server still decides.
        const bool isMe = shown.id == books->session()->me.id;
        kit::Texts &t = kit::Texts::shared();
        if (isMe && shown.isAdmin && !admin->isChecked()) {
            const QString question = t(u"user.ownAdminQuestion");
            const bool yes = co_await confirm(question);
            // A no ends the whole save before anything is sent. The same holds for the next
            // question; someone who turns off both switches is asked twice.
            if (!self || !yes)
                co_return;
        }
        if (isMe && shown.isActive && !active->isChecked()) {
            const QString question = t(u"user.ownActiveQuestion");
            const bool yes = co_await confirm(question);
            if (!self || !yes)
                co_return;
        }
        if (active->isChecked() != shown.isActive || admin->isChecked() != shown.isAdmin) {
            S::UserChange change{.isActive = active->isChecked(), .isAdmin = admin->isChecked()};
            co_await books->change(shown.id, change);
            if (!self)
                co_return;
            // Kept in the form so that, if setting the roles fails, the next try finds no
            // difference here and neither asks nor sends the change again.
            user->isActive = change.isActive;
            user->isAdmin = change.isAdmin;
        }
    } else {
        S::NewUser made{.username = username->text(),
                        .displayName = displayName->text(),
                        .password = password->text(),
                        .isAdmin = admin->isChecked()};
        S::UserInfo created = co_await books->create(std::move(made));
        if (!self)
            co_return;
        user = std::move(created);
        // The passwords have done their work, and showShape now hides their rows. The active
        // switch appears with the state the server gave, so that another try does not take it for
        // a change.
        password->setText(QString());
        passwordAgain->setText(QString());
        active->setChecked(user->isActive);
        showShape();
    }
    const QString userId = user->id;
    // The whole list goes out with each save, also when it is empty, which is how the last role is
    // taken away.
    co_await books->setRoles(roleIds, userId);
    if (!self)
        co_return;

    if (loaded) {
        const QVariant chosenStore = store->currentData();
        const std::optional<QString> storeId =
            chosenStore.isValid() ? std::optional<QString>(chosenStore.toString()) : std::nullopt;
        // A stored cash account the cached chart lacks stays until the field is edited.
        const std::optional<QString> beforeCash = before ? before->cashAccountId : std::nullopt;
        // For example, with a stored account the chart lacks and an untouched field, found is
        // empty and cashEdited false, so the stored id stays. Had the user typed something and
        // cleared it again, cashEdited would be true and the result no account.
        const std::optional<QString> cashId =
            cashEdited || found ? (found ? std::optional<QString>(found->id) : std::nullopt) : beforeCash;
        const std::optional<QString> beforeStore = before ? before->storeId : std::nullopt;
        // A new user with neither a store nor a cash account compares equal to the empty before,
        // so no request is made.
        if (storeId != beforeStore || cashId != beforeCash) {
            const kit::Changed<void> changed = co_await books->setDefaults(userId, storeId, cashId);
            Q_UNUSED(changed);
            if (!self)
                co_return;
            before = S::UserDefaultsInfo{.userId = userId, .storeId = storeId, .cashAccountId = cashId};
        }
    }
    if (onSaved)
        onSaved();
}

} // namespace ui
