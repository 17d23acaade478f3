/*
 * Shows a chart of accounts as a searchable, foldable grid, and wraps it in a window-modal sheet
 * that hands one account to its opener. Searching and folding change the state of the account
 * tree; reload then rebuilds the grid's rows together with `shown`, so a row number is an index
 * into `shown`. Opening a row, or Enter in the search field, goes through onOpen to the sheet's
 * choose, which answers through `done`. A new account made in the form over the sheet comes back
 * through accountCreated, which refills the tree from the books.
 */
#include "AccountingUI/framework/AccountPicker.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

AccountTreeView::AccountTreeView(QList<S::AccountInfo> accounts, QList<Grid::Column> columns, Cells rowCells,
                                 QObject *parent)
    : QObject(parent), tree(std::move(accounts)), searchField(new QLineEdit), grid(std::move(columns)),
      cells(std::move(rowCells)) {
    searchField->setPlaceholderText(kit::Texts::shared()(u"account.searchHint"));
    searchField->setClearButtonEnabled(true);
    searchField->installEventFilter(this);
    connect(searchField, &QLineEdit::textChanged, this, [this](const QString &text) { search(text); });
    grid.onOpen = [this](int row) {
        if (onOpen && row >= 0 && row < shown.size())
            onOpen(shown[row]);
    };
    // Folds are remembered by account code, not by row, because every reload renumbers the rows.
    grid.setOnFold([this](int row, bool open) {
        if (row < 0 || row >= shown.size())
            return;
        if (open)
            tree.folded.remove(shown[row].code);
        else
            tree.folded.insert(shown[row].code);
        reload();
    });
    reload();
}

// The search field is made without a parent, and once placed in a layout it belongs to the widget
// there. AccountPicker holds this view as a member, destroyed before the dialog's child widgets,
// so the pointer is still valid here.
AccountTreeView::~AccountTreeView() {
    if (!searchField->parent())
        delete searchField;
}

QStringList AccountTreeView::codeAndName(const S::AccountInfo &account) {
    return {account.code, kit::Texts::shared().name(account.nameAr, account.nameEn)};
}

void AccountTreeView::reload(const std::optional<QString> &selecting) {
    std::optional<QString> code = selecting;
    // Read before `shown` is replaced, since the grid's selected row still counts in the old list.
    if (!code)
        if (const std::optional<S::AccountInfo> now = selected())
            code = now->code;
    shown = tree.visible();
    const bool searching = !tree.search.trimmed().isEmpty();
    QList<Grid::Row> rows;
    rows.reserve(shown.size());
    for (const S::AccountInfo &account : std::as_const(shown)) {
        std::optional<bool> open;
        // An account without children gets no fold state at all. During a search every parent
        // shows as open, whatever was folded, and the remembered folds apply again once the search
        // text is blank.
        if (tree.hasChildren(account))
            open = searching || !tree.folded.contains(account.code);
        rows.append({cells(account), account.isGroup, kit::accountLevel(account), open});
    }
    grid.rows = std::move(rows);
    grid.reload();
    if (!code)
        return;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i].code == *code) {
            grid.reveal(int(i));
            return;
        }
}

std::optional<S::AccountInfo> AccountTreeView::selected() const {
    const int row = grid.selectedRow();
    if (row < 0 || row >= shown.size())
        return std::nullopt;
    return shown[row];
}

// The reload keeps the earlier selection; a non-empty text then moves it to the first match that
// is no group, so that Enter opens an account. When only groups match, or the text was cleared,
// what reload kept stands.
void AccountTreeView::search(const QString &text) {
    tree.search = text;
    reload();
    if (text.isEmpty())
        return;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (!shown[i].isGroup) {
            grid.reveal(int(i));
            return;
        }
}

bool AccountTreeView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != searchField || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Down:
        if (grid.table()->window())
            grid.table()->setFocus(Qt::OtherFocusReason);
        return true;
    // Consumed even with nothing selected, so that Enter does not travel on to the dialog around
    // the field.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const std::optional<S::AccountInfo> account = selected(); account && onOpen)
            onOpen(*account);
        return true;
    case Qt::Key_Escape:
        // The first Escape empties the search; on an empty field the key passes on, and in the
        // picker it then cancels the sheet.
        if (searchField->text().isEmpty())
            return false;
        searchField->clear();
        return true;
    default:
        return false;
    }
}

AccountPicker::AccountPicker(QWidget *parent, QList<S::AccountInfo> accounts, bool allowGroups,
                             std::optional<QString> heading, std::shared_ptr<kit::CompanyBooks> openBooks)
    : QDialog(parent), tree(std::move(accounts),
                            {{u"account.code"_s, {}, Grid::Kind::code, 170},
                             {u"journal.accountName"_s, {}, Grid::Kind::text, 420}},
                            &AccountTreeView::codeAndName),
      groups(allowGroups), books(std::move(openBooks)),
      newButton(new QPushButton(kit::Texts::shared()(u"account.new") + u" (F7)"_s)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(heading.value_or(kit::Texts::shared()(u"journal.account")));
    tree.onOpen = [this](const S::AccountInfo &account) { choose(account); };
    auto *cancel = new QPushButton(kit::Texts::shared()(u"action.cancel"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &AccountPicker::reject);
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(cancel);
    newButton->setAutoDefault(false);
    newButton->setVisible(books != nullptr);
    connect(newButton, &QPushButton::clicked, this, [this] { newAccount(); });
    row->addWidget(newButton);
    row->addStretch(1);
    QList<QWidget *> views;
    if (heading) {
        auto *label = new QLabel(*heading);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPointSize(14);
        font.setBold(true);
        label->setFont(font);
        views.append(label);
    }
    views << tree.searchField << tree.grid.scroll() << buttons;
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(views));
    resize(640, 520);
    // The sheet deletes itself once finished, so an opener that keeps a pointer to it needs a
    // guarded one.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

// A group where groups are not allowed only beeps: `done` is not called and the sheet stays open
// for another choice.
void AccountPicker::choose(const S::AccountInfo &account) {
    if (!groups && account.isGroup) {
        QApplication::beep();
        return;
    }
    if (done)
        done(account);
}

// With `done` set, this only reports the cancelling and leaves the sheet open until the opener
// closes it. Closing it from `done` through reject would call `done` again. The member also hides
// QDialog::done(int), which needs its qualified name here.
void AccountPicker::reject() {
    if (done)
        done(std::nullopt);
    else
        QDialog::reject();
}

QString suggestedAccountCode(const std::optional<S::AccountInfo> &selected, const QList<S::AccountInfo> &all) {
    if (!selected)
        return {};
    // A selected group is itself the parent of the new account; any other account lends its own
    // parent, so the new one becomes its sibling.
    const std::optional<QString> parent = selected->isGroup ? selected->code : kit::parentCode(*selected);
    return parent ? kit::AccountTree(all).nextCode(*parent) : QString();
}

// A false return lets keyPressEvent pass F7 on to the dialog. An open sheet over the picker blocks
// a second form.
bool AccountPicker::newAccount() {
    if (!books || presentsSheet(this) || !accountFormOpener())
        return false;
    // Inactive accounts count too, so that no code in use is proposed again.
    const QString suggestion = suggestedAccountCode(tree.selected(), books->accounts());
    // The form's answer can come after the picker is gone, so the callback holds a guarded
    // pointer.
    QPointer<AccountPicker> self(this);
    std::function<void(std::optional<QString>)> done = [self](const std::optional<QString> &code) {
        if (self)
            self->accountCreated(code);
    };
    QDialog *form = accountFormOpener()(this, books, std::nullopt, suggestion, std::move(done));
    if (!form)
        return false;
    form->open();
    return true;
}

// The form is closed first, for a cancelled answer too; only a saved code goes on to refresh the
// tree.
void AccountPicker::accountCreated(const std::optional<QString> &code) {
    dismissAllSheets(QPointer<QWidget>(this));
    if (!code || !books)
        return;
    // An earlier search could leave the new account out of the rows, so it is dropped before the
    // account is looked for.
    tree.searchField->clear();
    tree.search(QString());
    QList<S::AccountInfo> active;
    // The tree shows active accounts only, so one saved as inactive gets no row and is not
    // selected.
    for (const S::AccountInfo &account : books->accounts())
        if (account.isActive)
            active.append(account);
    tree.tree.setAccounts(std::move(active));
    tree.reload(*code);
    tree.grid.table()->setFocus(Qt::OtherFocusReason);
}

void AccountPicker::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F7 && event->modifiers() == Qt::NoModifier && newAccount()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AccountPicker::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    tree.searchField->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
