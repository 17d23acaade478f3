/*
 * Lists the company's roles and lets them be added, copied, changed and deleted. Loading fetches
 * the permission keys before the roles, and those keys then feed the forms. New, copied and
 * existing roles all go through `showForm`, where only the id passed as `over` tells a save over
 * an old role from the making of a new one. The form keeps the ticked keys in one set, which the
 * boxes merely mirror and from which the saved input is built. Work that waits on the server
 * watches the screen through a QPointer, as the screen may be closed meanwhile.
 */
#include "AccountingUI/admin/RolesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/admin/Permissions.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QList<Grid::Column> roleColumns() {
    return {{u"role.name"_s, {}, Grid::Kind::text, 220}, {u"role.permissions"_s, {}, Grid::Kind::text, 700}};
}

// The parameters are taken by value, so the coroutine owns them even if the form or the screen
// goes away while the save runs. When `save` throws, the closing step is skipped and the exception
// reaches the awaiting caller.
QCoro::Task<void> savingRole(std::shared_ptr<kit::CompanyBooks> books, QPointer<RolesController> screen,
                             S::RoleInput input, std::optional<QString> over) {
    co_await books->save(std::move(input), std::move(over));
    if (screen)
        screen->closeSheetAndReload();
}

} // namespace

RolesController::RolesController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ListController(std::move(openBooks), roleColumns(), parent) {}

QString RolesController::screenTitle() const {
    return t(u"screen.roles");
}

ScreenController *RolesController::freshCopy() {
    return new RolesController(books);
}

QCoro::Task<QList<S::RoleInfo>> RolesController::load() {
    return loading();
}

QCoro::Task<QList<S::RoleInfo>> RolesController::loading() {
    QPointer<RolesController> self(this);
    // Held in a local because the screen, and its `books` member with it, may be gone after the
    // first wait. The second request then still has books to run on.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<QString> keys = co_await open->permissions();
    if (self)
        permissions = std::move(keys);
    QList<S::RoleInfo> roles = co_await open->roles();
    co_return roles;
}

Grid::Row RolesController::gridRow(const S::RoleInfo &role) const {
    if (role.isAdministrator)
        return {{t(u"role.administrator"), t(u"role.everything")}};
    // A key without a text of its own is listed by its raw name rather than left out.
    QStringList names;
    for (const QString &key : role.permissions)
        names.append(t.find(u"permission."_s + key).value_or(key));
    return {{role.name, t.listed(names)}};
}

std::optional<S::RoleInfo> RolesController::selectedRole() const {
    // The row number is used as an index into `items`, so the grid and the list must keep the same
    // order. Both sizes are checked before the role is read.
    const int row = grid.selectedRow();
    if (row < 0 || row >= items.size() || row >= grid.rows.size())
        return std::nullopt;
    return items[row];
}

CommandList RolesController::moreCommands() {
    QPointer<RolesController> self(this);
    // Evaluated anew at each call, with `self` tested first because the command can outlive the
    // screen. Copying and deleting both need a workspace administrator, an idle screen and a
    // selected role.
    const auto may = [self] {
        return self && !self->isBusy && self->books->workspace().isAdmin && self->selectedRole().has_value();
    };
    Command copying{.id = u"copyRole"_s, .icon = u"plus.square.on.square"_s};
    copying.isEnabled = may;
    copying.run = [self]() -> QCoro::Task<void> {
        if (self)
            if (const std::optional<S::RoleInfo> role = self->selectedRole())
                self->copy(*role);
        return noWork();
    };
    Command deleting{.id = u"deleteRole"_s, .icon = u"trash"_s};
    // `may` has to come first: it establishes that a role is selected before the optional is
    // dereferenced.
    deleting.isEnabled = [self, may] { return may() && !self->selectedRole()->isAdministrator; };
    // This lambda is a plain function that hands back a task, not a coroutine itself, so the task
    // does not lean on the lambda's captures. `remove` takes the role by value for the same
    // reason.
    deleting.run = [self]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        const std::optional<S::RoleInfo> role = self->selectedRole();
        return role ? self->remove(*role) : noWork();
    };
    return {copying, deleting};
}

void RolesController::open(const std::optional<S::RoleInfo> &role) {
    if (!role) {
        showForm(std::nullopt, {}, std::nullopt, std::nullopt);
        return;
    }
    // The administrator role never reaches the form from here; it can still serve as the model for
    // a copy.
    if (role->isAdministrator) {
        show(std::make_exception_ptr(kit::ServerError(u"role.administratorFixed"_s)));
        QApplication::beep();
        return;
    }
    showForm(role->name, role->permissions, role, role->id);
}

void RolesController::copy(const S::RoleInfo &role) {
    const QString name =
        t(u"role.copyOf", {{u"name"_s, role.isAdministrator ? t(u"role.administrator") : role.name}});
    // Without an id the save makes a new role. A copy of the administrator starts with every
    // loaded key ticked, in place of the key list the role itself carries.
    showForm(name, role.isAdministrator ? permissions : role.permissions, role, std::nullopt);
}

void RolesController::showForm(std::optional<QString> name, QList<QString> chosen,
                               std::optional<S::RoleInfo> sample, std::optional<QString> over) {
    clearMessage();
    // One sheet at a time: a request made while one is shown only clears the message.
    if (presentsSheet(this))
        return;
    const QString title = over ? name.value_or(QString()) : t(u"role.new");
    RoleForm::Settings settings;
    if (sample) {
        // A setting the server left out counts as granted: with `canEditSalePrice` absent the box
        // opens ticked, and saving unchanged sends true.
        settings.canEditSalePrice = sample->canEditSalePrice.value_or(true);
        settings.canViewPurchasePrices = sample->canViewPurchasePrices.value_or(true);
        settings.canViewOthersSales = sample->canViewOthersSales.value_or(true);
        if (sample->maxDiscountPercent)
            settings.maxDiscount = kit::Amount::show(kit::Amount::api(*sample->maxDiscountPercent));
    }
    // A role made from nothing grants none of the sales settings until they are ticked.
    QPointer<RolesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    RoleForm::Save save = [open, self, over](S::RoleInput input) {
        return savingRole(open, self, std::move(input), over);
    };
    QSet<QString> ticked(chosen.cbegin(), chosen.cend());
    auto *form = new RoleForm(this, title, permissions, name.value_or(QString()), std::move(ticked), settings,
                              std::move(save), [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> RolesController::remove(S::RoleInfo role) {
    QPointer<RolesController> self(this);
    // Built before the await: g++ mishandles braced arguments inside it.
    const QString question = t(u"role.deleteQuestion", {{u"name"_s, role.name}});
    const QString button = t(u"action.delete");
    const bool confirmed = co_await confirmDestructive(this, question, button);
    // The question can stay open for a while, so by the time it is answered the screen may be gone
    // or another job may have begun. `self` is tested before `isBusy`, which belongs to the
    // screen.
    if (!self || !confirmed || isBusy)
        co_return;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const QString id = role.id;
    // The job works on its own copies of the books and the id, so it does not need the screen
    // while the server answers.
    const std::function<QCoro::Task<void>()> job = [open, id] { return open->deleteRole(id); };
    const bool deleted = co_await runBusy(job);
    if (self && deleted)
        co_await self->reload();
}

// ---- the form ----

RoleForm::RoleForm(QWidget *parent, QString title, QList<QString> keys, QString name, QSet<QString> ticked,
                   Settings settings, Save save, std::function<void()> cancel)
    : FormSheet(
          parent, std::move(title), u"action.save"_s, 660, [this] { return saving(input()); },
          std::move(cancel)),
      permissions(std::move(keys)), chosen(std::move(ticked)), nameField(new QLineEdit(name)),
      editSalePrice(new QCheckBox), viewPurchasePrices(new QCheckBox), viewOthersSales(new QCheckBox),
      maxDiscount(new QLineEdit(settings.maxDiscount)), countText(new QLabel), all(new QCheckBox),
      saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    // The form is made with `new` and frees itself once it is finished, whether accepted or
    // rejected.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(t(u"role.name"), nameField);

    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto *panelGrid = new QGridLayout(panel);
    panelGrid->setContentsMargins(10, 10, 10, 10);
    panelGrid->setSpacing(8);
    editSalePrice->setText(t(u"field.canEditSalePrice"));
    editSalePrice->setChecked(settings.canEditSalePrice);
    viewPurchasePrices->setText(t(u"field.canViewPurchasePrices"));
    viewPurchasePrices->setChecked(settings.canViewPurchasePrices);
    viewOthersSales->setText(t(u"field.canViewOthersSales"));
    viewOthersSales->setChecked(settings.canViewOthersSales);
    panelGrid->addWidget(editSalePrice, 0, 0);
    panelGrid->addWidget(viewPurchasePrices, 0, 1);
    panelGrid->addWidget(viewOthersSales, 1, 0);
    auto *discountRow = new QFormLayout;
    keepLeftToRight(maxDiscount);
    discountRow->addRow(t(u"field.maxDiscountPercent"), maxDiscount);
    panelGrid->addLayout(discountRow, 2, 0, 1, 2);
    fields()->addRow(panel);

    auto *header = new QWidget;
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(t(u"role.permissions"));
    heading->setForegroundRole(QPalette::PlaceholderText);
    headerLine->addWidget(heading);
    countText->setForegroundRole(QPalette::PlaceholderText);
    headerLine->addWidget(countText);
    headerLine->addStretch(1);
    all->setText(t(u"role.all"));
    headerLine->addWidget(all);
    fields()->addRow(header);
    // `boxes` pairs each box with the keys it stands for: this one with all keys, an area's box
    // with that area's keys, a key's box with a single key. That lets one click handler and one
    // refresh serve all three kinds.
    boxes.append({all, permissions});

    auto *tree = new QWidget;
    auto *treeStack = new QVBoxLayout(tree);
    treeStack->setContentsMargins(0, 4, 0, 4);
    treeStack->setSpacing(14);
    for (const auto &[area, areaKeys] : permissionSections(permissions)) {
        auto *block = new QVBoxLayout;
        block->setSpacing(6);
        auto *areaBox = new QCheckBox(t.find(u"role.area."_s + area).value_or(area));
        QFont bold = areaBox->font();
        bold.setWeight(QFont::DemiBold);
        areaBox->setFont(bold);
        block->addWidget(areaBox);
        boxes.append({areaBox, areaKeys});
        auto *keyGrid = new QGridLayout;
        keyGrid->setContentsMargins(20, 0, 0, 0);
        keyGrid->setSpacing(5);
        for (qsizetype i = 0; i < areaKeys.size(); ++i) {
            auto *keyBox = new QCheckBox(t.find(u"permission."_s + areaKeys[i]).value_or(areaKeys[i]));
            // Two columns, filled row by row: the fifth key, i = 4, lands in row 2, column 0.
            keyGrid->addWidget(keyBox, int(i / 2), int(i % 2), Qt::AlignTop | Qt::AlignLeading);
            boxes.append({keyBox, {areaKeys[i]}});
        }
        block->addLayout(keyGrid);
        treeStack->addLayout(block);
    }
    treeStack->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(tree);
    leaveKeysToFields(scroll);
    scroll->setWidgetResizable(true);
    // Shorter at a small window, so that the sheet's own fields need no scroll bar around this one.
    scroll->setMinimumHeight(160);
    scroll->setMaximumHeight(420);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fields()->addRow(scroll);

    // `clicked` is not emitted when code sets a box's state, so a refresh cannot set off another
    // change. Each handler keeps its own copy of the keys. The loop has to follow the building of
    // the tree, or boxes added later would not be connected.
    for (const auto &[box, boxKeys] : std::as_const(boxes))
        connect(box, &QCheckBox::clicked, this,
                [this, ticks = boxKeys](bool on) { setAllChosen(ticks, on); });
    // The boxes were made unticked; this first refresh brings them and the count in line with the
    // set passed in.
    refreshBoxes();
    applyLayoutDirection(this);
}

bool RoleForm::allChosen(const QList<QString> &keys) const {
    return std::all_of(keys.cbegin(), keys.cend(),
                       [this](const QString &key) { return chosen.contains(key); });
}

void RoleForm::setAllChosen(const QList<QString> &keys, bool on) {
    for (const QString &key : keys)
        if (on)
            chosen.insert(key);
        else
            chosen.remove(key);
    // Every box is refreshed, because one key shows in its own box, its area's box and the box for
    // all keys.
    refreshBoxes();
}

void RoleForm::refreshBoxes() {
    for (const auto &[box, keys] : std::as_const(boxes)) {
        const QSignalBlocker quiet(box);
        // A box of several keys some of which are ticked shows it is partly on; a click then ticks them all.
        const auto ticked = std::count_if(keys.cbegin(), keys.cend(),
                                          [this](const QString &key) { return chosen.contains(key); });
        const bool partly = ticked > 0 && ticked < keys.size();
        // With 2 of 3 keys ticked the box is partly on, with 3 it is checked and with 0 unchecked;
        // a box of one key is never partly on. Tristate is turned off again outside the partial
        // state, since a click on an empty tristate box would lead to partly on instead of
        // checked.
        box->setTristate(partly);
        box->setCheckState(partly ? Qt::PartiallyChecked : ticked > 0 ? Qt::Checked : Qt::Unchecked);
    }
    countText->setText(QString::number(chosen.size()) + u" / "_s + QString::number(permissions.size()));
}

// Runs when the form is saved, before the save itself is called, so a discount that cannot be
// parsed throws and nothing is sent. The permissions go out in the order of the loaded key list,
// as the set of ticked keys has no order of its own.
S::RoleInput RoleForm::input() const {
    S::RoleInput made;
    const QString discount = kit::drafts::trimmedSpaces(maxDiscount->text());
    // A blank discount leaves the field unassigned, which differs from typing 0: that is parsed
    // and passed on as a value.
    if (!discount.isEmpty()) {
        const std::optional<kit::Decimal> value = kit::Amount::parse(discount);
        if (!value)
            throw kit::ServerError(u"role.discountInvalid"_s);
        made.maxDiscountPercent = kit::Amount::api(*value);
    }
    made.name = nameField->text();
    // Keys the server no longer lists are dropped.
    for (const QString &key : permissions)
        if (chosen.contains(key))
            made.permissions.append(key);
    made.canEditSalePrice = editSalePrice->isChecked();
    made.canViewPurchasePrices = viewPurchasePrices->isChecked();
    made.canViewOthersSales = viewOthersSales->isChecked();
    return made;
}

} // namespace ui
