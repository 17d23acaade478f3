/*
 * Lists the users with their roles in the open company and opens the sheets that change them.
 * loading reads the roles and the memberships ahead of the users, because gridRow turns role ids
 * into names from these two and open ticks the form's boxes from them. The commands and sheets
 * hold the screen through a QPointer and the books through a shared pointer, so a request can end
 * after the screen has gone.
 */
#include "AccountingUI/admin/UsersController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/admin/LogController.h"
#include "AccountingUI/admin/UserForm.h"
#include "AccountingUI/frame/PasswordForm.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FormSheet.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// gridRow gives its cells in this order, so a column moved here must be moved there too.
QList<Grid::Column> userColumns() {
    // The least widths fit the smallest window's tab; a wider one spreads its room over them.
    return {{u"login.username"_s, {}, Grid::Kind::text, 130},
            {u"user.displayName"_s, {}, Grid::Kind::text, 190},
            {u"user.rolesHere"_s, {}, Grid::Kind::text, 250},
            {u"user.isAdmin"_s, {}, Grid::Kind::text, 110},
            {u"account.state"_s, {}, Grid::Kind::text, 90}};
}

// Stands outside the class and takes its arguments by value, so the request runs to its end even
// when the screen closes meanwhile. If the server refuses, the exception passes on before the
// sheets are dismissed.
QCoro::Task<void> settingPassword(std::shared_ptr<kit::CompanyBooks> books, QPointer<UsersController> screen,
                                  S::UserInfo user, QString password) {
    co_await books->resetPassword(user.id, std::move(password));
    if (!screen)
        co_return;
    dismissAllSheets(QPointer<QWidget>(screen.data()));
    screen->message->setText(screen->t(u"user.passwordSet", {{u"user"_s, user.displayName}}));
    setTone(screen->message, Tone::faint);
}

} // namespace

UsersController::UsersController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ListController(std::move(openBooks), userColumns(), parent) {}

QString UsersController::screenTitle() const {
    return t(u"screen.users");
}

ScreenController *UsersController::freshCopy() {
    return new UsersController(books);
}

QCoro::Task<QList<S::UserInfo>> UsersController::load() {
    return loading();
}

// The roles and the memberships are stored together once both are read; if either reading fails,
// the former pair stays and the rows do not mix old and new.
QCoro::Task<QList<S::UserInfo>> UsersController::loading() {
    QPointer<UsersController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<S::RoleInfo> loadedRoles = co_await open->roles();
    QMap<QString, QList<QString>> loadedMembers = co_await open->members();
    if (self) {
        roles = std::move(loadedRoles);
        members = std::move(loadedMembers);
    }
    QList<S::UserInfo> users = co_await open->users();
    co_return users;
}

// The names follow the order of roles, not the order in which the user received them. A user
// without memberships gets an empty list from value(). The last two cells are filled just for an
// administrator and for an inactive user.
Grid::Row UsersController::gridRow(const S::UserInfo &user) const {
    const QList<QString> held = members.value(user.id);
    QStringList names;
    for (const S::RoleInfo &role : roles)
        if (held.contains(role.id))
            names.append(role.isAdministrator ? t(u"role.administrator") : role.name);
    return {{user.username, user.displayName, t.listed(names), user.isAdmin ? t(u"user.isAdmin") : QString(),
             user.isActive ? QString() : t(u"account.inactive")}};
}

// The grid's row is used as an index into items, so both must keep the same order. A row outside
// either list counts as no selection.
std::optional<S::UserInfo> UsersController::selectedUser() const {
    const int row = grid.selectedRow();
    if (row < 0 || row >= items.size() || row >= grid.rows.size())
        return std::nullopt;
    return items[row];
}

CommandList UsersController::moreCommands() {
    QPointer<UsersController> self(this);
    Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s};
    history.isEnabled = [self] { return self && self->selectedUser() && self->books->can(u"audit.view"_s); };
    history.run = [self]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        // The selection is read again when the command runs, since it may have changed after
        // isEnabled was asked.
        if (const std::optional<S::UserInfo> user = self->selectedUser())
            LogController::openFrom(self,
                                    kit::LogFilter(std::nullopt, std::nullopt, user->id, std::nullopt, false),
                                    user->displayName);
        return noWork();
    };
    Command password{.id = u"setPassword"_s, .icon = u"key"_s};
    password.isEnabled = [self] {
        if (!self || self->isBusy || !self->books->workspace().isAdmin)
            return false;
        const std::optional<S::UserInfo> user = self->selectedUser();
        // One's own row is left out, so this command sets the passwords of others.
        return user && user->id != self->books->session()->me.id;
    };
    password.run = [self]() -> QCoro::Task<void> {
        if (self)
            if (const std::optional<S::UserInfo> user = self->selectedUser())
                self->showPasswordForm(*user);
        return noWork();
    };
    return {history, password};
}

void UsersController::showPasswordForm(const S::UserInfo &user) {
    clearMessage();
    if (presentsSheet(this))
        return;
    QPointer<UsersController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The form's first value is not used, as resetPassword needs just the user and the
    // replacement. user is captured as a copy, because the reference ends with this call while the
    // sheet stays open.
    PasswordForm::Save save = [open, self, user](QString, QString replacement) {
        return settingPassword(open, self, user, std::move(replacement));
    };
    auto *form = new PasswordForm(this, user.displayName, std::move(save),
                                  [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    // Deletion on closing is connected here; UserForm does the same in its own constructor, so
    // open() needs no such line.
    connect(form, &QDialog::finished, form, &QObject::deleteLater);
    form->open();
}

// Without a user the form starts for a new one, with no role ticked. For a saved one the ticks
// come from the memberships of the last load, which is why a save has to reload the list.
void UsersController::open(const std::optional<S::UserInfo> &user) {
    if (presentsSheet(this))
        return;
    QSet<QString> chosen;
    if (user)
        for (const QString &id : members.value(user->id))
            chosen.insert(id);
    QPointer<UsersController> self(this);
    auto *form = new UserForm(
        this, books, user, roles, chosen,
        [self] {
            if (self)
                self->closeSheetAndReload();
        },
        [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

} // namespace ui
