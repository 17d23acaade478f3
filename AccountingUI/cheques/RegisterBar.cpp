// The cheque register's search bar: three rows of criteria, each field checked on its own, read back into
// a search each time the register searches.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/cheques/ChequeRegisterController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using State = S::ChequeState;

// The order here is the order in the state box, where item 0 is "all" and item n is entry n - 1.
// fillStates and readBar both rely on that, so they must pick the same list for the same
// direction.
const QList<State> receivedStates{State::open,     State::underCollection, State::collected,
                                  State::endorsed, State::returned,        State::stopped};
const QList<State> issuedStates{State::open, State::collected, State::returned, State::stopped};

struct SortChoice {
    S::ChequeSort sort;
    const char16_t *key;
};
// readBar turns the box's index straight into a position in this list, so showSearch must add one
// item per entry in this order.
const QList<SortChoice> sortChoices{
    {S::ChequeSort::dueDate, u"cheque.column.dueDate"}, {S::ChequeSort::number, u"cheque.column.number"},
    {S::ChequeSort::amount, u"cheque.column.amount"},   {S::ChequeSort::state, u"cheque.column.state"},
    {S::ChequeSort::bank, u"cheque.bankName"},          {S::ChequeSort::party, u"cheque.column.customer"}};

// "report.all", then one item per entry, each carrying its id; the wanted one is selected.
void fillChoice(QComboBox *choice, const QList<std::pair<QString, QString>> &entries,
                const std::optional<QString> &wanted) {
    choice->clear();
    choice->addItem(kit::Texts::shared()(u"report.all"));
    for (const auto &[id, title] : entries) {
        // Only entries carry an id; the first item has none, which is how chosenId tells "all"
        // from a choice. A wanted id that is not among the entries leaves the box on that first
        // item.
        choice->addItem(title, id);
        if (wanted && *wanted == id)
            choice->setCurrentIndex(choice->count() - 1);
    }
}

// An empty box has index -1 and "all" has index 0, and both come back as no id.
std::optional<QString> chosenId(const QComboBox *choice) {
    const QVariant data = choice->currentData();
    return data.isValid() && choice->currentIndex() > 0 ? std::optional<QString>(data.toString())
                                                        : std::nullopt;
}

QString latinTrimmed(const QString &text) {
    return kit::drafts::trimmedSpaces(kit::Digits::latin(text));
}

// A signed 32-bit whole number; none when blank, a throw for anything else.
std::optional<qint64> voucherNumber(const QString &text) {
    // The digit test below accepts only '0' to '9', so the text is put through latinTrimmed first.
    const QString plain = latinTrimmed(text);
    if (plain.isEmpty())
        return std::nullopt;
    // For "+12" the digits start at 1. A lone "+" has size 1, which is not greater than 1, so it
    // is refused instead of read as zero.
    const qsizetype digitsFrom = plain[0] == u'+' || plain[0] == u'-' ? 1 : 0;
    // Twelve characters are room for a sign and the ten digits of a 32-bit number, and few enough
    // that the 64-bit conversion cannot overflow. A longer text is refused even if it is only
    // padded with zeros.
    bool whole = plain.size() > digitsFrom && plain.size() <= 12;
    for (qsizetype i = digitsFrom; whole && i < plain.size(); ++i)
        whole = plain[i] >= u'0' && plain[i] <= u'9';
    const qint64 value = whole ? plain.toLongLong(&whole) : 0;
    // Twelve digits can still pass 32 bits: 3000000000 converts well but lies above 2147483647, so
    // it throws the same error as a text with letters.
    if (!whole || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw kit::ServerError(u"treasury.numberInvalid"_s);
    return value;
}

} // namespace

// Sizes and wires the fields and lays them out in three rows. The values come later, from
// showSearch or carryBar, so the boxes other than direction are still empty when this returns.
QList<QWidget *> ChequeRegisterController::buildBar() {
    numberField->setFixedWidth(110);
    accountField->setFixedSize(130, 24);
    bankField->setFixedSize(110, 24);
    drawerField->setFixedWidth(130);
    holdFigure(amountFrom, 90);
    holdFigure(amountTo, 90);
    voucherField->setFixedWidth(70);
    for (QLineEdit *field : {numberField, amountFrom, amountTo, voucherField})
        keepLeftToRight(field);
    for (AccountField *field : {accountField, bankField}) {
        // Room of its own in the bar: an ignored width would get none and be drawn over the next caption.
        field->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        field->nameLabel->setMinimumWidth(90);
        field->nameLabel->setMaximumWidth(160);
        connect(field, &QLineEdit::textEdited, field, &AccountField::suggest);
        // The callback holds both objects weakly, so a pick that arrives after the screen or the
        // field is gone does nothing.
        QPointer<ChequeRegisterController> self(this);
        QPointer<AccountField> held(field);
        field->onPick = [self, held] {
            if (self && held)
                self->check(held);
        };
    }
    // Names come from the company: a choice as wide as its longest would push the row's end out of the
    // window. Each keeps room for a short name; its list and its tooltip show a long one whole.
    for (QComboBox *choice : {branches, centres, users, collectors}) {
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(10);
        connect(choice, &QComboBox::currentTextChanged, choice, &QComboBox::setToolTip);
    }
    // Enter, the suggestion keys and the check on leaving a field work only through eventFilter,
    // which looks fields up in this same list. A new input field must therefore be added to
    // inputFields.
    for (QLineEdit *field : inputFields())
        field->installEventFilter(this);
    direction->addItems({t(u"cheque.issued"), t(u"cheque.received")});
    // activated fires for the user's choice and not for setCurrentIndex, so showSearch and
    // carryBar can set the direction without this handler clearing the state they are about to
    // restore.
    connect(direction, &QComboBox::activated, this, [this] { directionChosen(); });

    QList<QWidget *> third{captionLabel(u"cheque.voucherNumber"_s),
                           voucherField,
                           captionLabel(u"cheque.voucherFrom"_s),
                           voucherFrom,
                           captionLabel(u"report.to"_s),
                           voucherTo,
                           captionLabel(u"journal.branch"_s),
                           branches};
    // Without cost centres the box is left out of the row, and readBar likewise ignores it.
    if (!books->costCentres().isEmpty())
        third += {captionLabel(u"journal.costCentre"_s), centres};
    third += {captionLabel(u"log.user"_s),    users, captionLabel(u"voucher.collector"_s), collectors,
              captionLabel(u"cheque.sort"_s), sorts};
    return {
        flowRow({captionLabel(u"cheque.voucherKind"_s), direction, captionLabel(u"cheque.column.state"_s),
                 state, captionLabel(u"cheque.column.number"_s), numberField, captionLabel(u"report.from"_s),
                 fromField, captionLabel(u"report.to"_s), toField}),
        flowRow({captionLabel(u"cheque.column.customer"_s), accountField, accountField->nameLabel,
                 captionLabel(u"cheque.bankName"_s), bankField, bankField->nameLabel,
                 captionLabel(u"cheque.drawer"_s), drawerField, captionLabel(u"cheque.amountFrom"_s),
                 amountFrom, captionLabel(u"report.to"_s), amountTo}),
        flowRow(third),
    };
}

void ChequeRegisterController::showSearch(const kit::ChequeSearch &search) {
    accountField->setAccount(search.account);
    bankField->setAccount(search.bank);
    // The direction has to be set before fillStates, which reads it to decide which states to
    // offer.
    direction->setCurrentIndex(search.direction == S::ChequeDirection::received ? 1 : 0);
    fillStates(search.state);
    numberField->setText(search.number);
    fromField->setDay(search.from);
    toField->setDay(search.to);
    voucherFrom->setDay(search.voucherFrom);
    voucherTo->setDay(search.voucherTo);
    drawerField->setText(search.drawer);
    voucherField->setText(search.voucherNumber ? QString::number(*search.voucherNumber) : QString());
    amountFrom->setText(search.amountFrom ? kit::Amount::show(*search.amountFrom) : QString());
    amountTo->setText(search.amountTo ? kit::Amount::show(*search.amountTo) : QString());
    QList<std::pair<QString, QString>> entries;
    for (const S::BranchInfo &branch : books->branches())
        entries.append({branch.id, branch.code + u" - "_s + t.name(branch.nameAr, branch.nameEn)});
    fillChoice(branches, entries, search.branchId);
    entries.clear();
    for (const S::CostCentreInfo &centre : books->costCentres())
        entries.append({centre.id, centre.code + u" - "_s + t.name(centre.nameAr, centre.nameEn)});
    fillChoice(centres, entries, search.costCentreId);
    // Only "all" is put in for now, since the names arrive later through loadAuthors. A count of 1
    // thus means the names are not in yet, and the other methods here test for it.
    fillChoice(users, {}, std::nullopt);
    entries.clear();
    for (const S::AccountInfo &salesman : books->salesmen())
        entries.append({salesman.id, t.name(salesman.nameAr, salesman.nameEn)});
    fillChoice(collectors, entries, search.collectorId);
    sorts->clear();
    for (const SortChoice &choice : sortChoices) {
        sorts->addItem(t(choice.key));
        if (choice.sort == search.sort)
            sorts->setCurrentIndex(sorts->count() - 1);
    }
    if (sorts->currentIndex() < 0)
        sorts->setCurrentIndex(0);
}

QCoro::Task<void> ChequeRegisterController::loadAuthors() {
    QPointer<ChequeRegisterController> self(this);
    // A share of the books of its own keeps them alive across the wait even if the screen closes
    // meanwhile.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    QList<S::VoucherAuthor> authors;
    try {
        authors = co_await held->voucherAuthors();
    } catch (...) {
        // A failed read is passed over: the box keeps only "all", the other criteria still work,
        // and readBar goes on using the user of the search shown.
        co_return;
    }
    if (!self)
        co_return;
    // A user chosen before the authors came again (a copy's bar) stays chosen, "all" included.
    const std::optional<QString> wanted = users->count() > 1 ? chosenId(users) : shown.userId;
    QList<std::pair<QString, QString>> entries;
    for (const S::VoucherAuthor &author : authors)
        entries.append({author.id, author.name});
    fillChoice(users, entries, wanted);
}

QList<QLineEdit *> ChequeRegisterController::inputFields() const {
    return {numberField, fromField, toField,      accountField, bankField, drawerField,
            amountFrom,  amountTo,  voucherField, voucherFrom,  voucherTo};
}

void ChequeRegisterController::fillStates(std::optional<S::ChequeState> selecting) {
    // Anything but index 1 counts as issued, a box without a selection included. readBar uses the
    // same test, so both see the same list.
    const bool issued = direction->currentIndex() != 1;
    const QList<State> &offered = issued ? issuedStates : receivedStates;
    state->clear();
    state->addItem(t(u"cheque.all"));
    for (State each : offered)
        state->addItem(chequeStateTitle(each, issued));
    // A state the direction does not offer falls back to "all": endorsed is not among the issued
    // states, so indexOf gives -1 and item 0 is chosen. Collected is at position 1 there and
    // becomes item 2.
    const qsizetype at = selecting ? offered.indexOf(*selecting) : -1;
    state->setCurrentIndex(at >= 0 ? int(at) + 1 : 0);
}

// The old state cannot be kept by position, as the lists differ: item 3 is collected for received
// cheques but returned for issued ones. The user starts again from "all".
void ChequeRegisterController::directionChosen() {
    fillStates(std::nullopt);
}

// Copies the bar as it stands, unchecked, so half-typed text survives into the copy. It goes by
// positions and raw text, not through a search, since readBar would lose whatever does not parse.
void ChequeRegisterController::carryBar(const ChequeRegisterController &left) {
    direction->setCurrentIndex(left.direction->currentIndex());
    // The list must be rebuilt for the copied direction before the state's index is set, or the
    // index would point into the wrong list.
    fillStates(std::nullopt);
    state->setCurrentIndex(left.state->currentIndex());
    for (const auto &[mine, theirs] : {std::pair{numberField, left.numberField},
                                       {fromField, left.fromField},
                                       {toField, left.toField},
                                       {drawerField, left.drawerField},
                                       {amountFrom, left.amountFrom},
                                       {amountTo, left.amountTo},
                                       {voucherField, left.voucherField},
                                       {voucherFrom, left.voucherFrom},
                                       {voucherTo, left.voucherTo}})
        mine->setText(theirs->text());
    // Account fields hold an account as well as text, so they are carried by their own method and
    // not by setText alone.
    accountField->carryTyping(*left.accountField);
    bankField->carryTyping(*left.bankField);
    // The choices are filled alike in both copies; the authors' names are the server's.
    for (const auto &[mine, theirs] : {std::pair{branches, left.branches},
                                       {centres, left.centres},
                                       {sorts, left.sorts},
                                       {collectors, left.collectors}})
        mine->setCurrentIndex(theirs->currentIndex());
    // With a count of 1 the left bar had no names yet, and there is nothing worth copying.
    if (left.users->count() > 1) {
        users->clear();
        for (int i = 0; i < left.users->count(); ++i)
            users->addItem(left.users->itemText(i), left.users->itemData(i));
        // The first item came over with the left copy's wording, so it is written again with this
        // screen's texts. The remaining items are people's names and stay as they are.
        users->setItemText(0, t(u"report.all"));
        users->setCurrentIndex(left.users->currentIndex());
    }
}

// Tells whether the field can be used and reports the reason itself when it cannot: beside the
// field for an account, on the screen with a beep for the rest. Callers need only stop on false.
// It can also change the field, by committing an account or rewriting an amount.
bool ChequeRegisterController::check(QLineEdit *field) {
    if (auto *account = qobject_cast<AccountField *>(field)) {
        try {
            account->commit();
        } catch (...) {
            refuseBeside(account, std::current_exception());
            return false;
        }
        return true;
    }
    try {
        if (auto *date = qobject_cast<DateField *>(field)) {
            // A date field with no digits in it counts as blank and passes; one with digits that
            // make no day is refused, since readBar would otherwise search without that bound and
            // say nothing.
            if (!date->day() && !kit::Day::digits(date->text()).isEmpty())
                throw kit::ServerError(u"client.dateInvalid"_s);
        } else if (field == amountFrom || field == amountTo) {
            const QString plain = latinTrimmed(field->text());
            if (!plain.isEmpty()) {
                const std::optional<kit::Decimal> value = kit::Amount::parse(plain);
                if (!value)
                    throw kit::ServerError(u"client.amountInvalid"_s);
                // The amount is written back in its displayed form, so the user sees how it was
                // understood. readBar parses that text again.
                field->setText(kit::Amount::show(*value));
            }
        } else if (field == voucherField) {
            voucherNumber(field->text());
        }
    } catch (...) {
        ScreenController::show(std::current_exception());
        QApplication::beep();
        return false;
    }
    return true;
}

// Never refuses: whatever cannot be read becomes no criterion. That is why a field goes through
// check first, where a bad value is reported.
kit::ChequeSearch ChequeRegisterController::readBar() const {
    const bool issued = direction->currentIndex() != 1;
    const QList<State> &offered = issued ? issuedStates : receivedStates;
    const int stateAt = state->currentIndex();
    kit::ChequeSearch read(issued ? S::ChequeDirection::issued : S::ChequeDirection::received,
                           stateAt >= 1 && stateAt - 1 < offered.size()
                               ? std::optional<State>(offered[stateAt - 1])
                               : std::nullopt);
    read.number = latinTrimmed(numberField->text());
    read.from = fromField->day();
    read.to = toField->day();
    read.account = accountField->account();
    read.bank = bankField->account();
    read.drawer = kit::drafts::trimmedSpaces(drawerField->text());
    try {
        read.voucherNumber = voucherNumber(voucherField->text());
    } catch (...) {
        read.voucherNumber.reset(); // checked before the bar is read
    }
    read.voucherFrom = voucherFrom->day();
    read.voucherTo = voucherTo->day();
    for (const auto &[field, bound] :
         {std::pair{amountFrom, &read.amountFrom}, std::pair{amountTo, &read.amountTo}}) {
        const QString plain = latinTrimmed(field->text());
        *bound = plain.isEmpty() ? std::nullopt : kit::Amount::parse(plain);
    }
    const int sortAt = sorts->currentIndex();
    read.sort =
        sortAt >= 0 && sortAt < sortChoices.size() ? sortChoices[sortAt].sort : sortChoices.front().sort;
    read.branchId = chosenId(branches);
    read.costCentreId = books->costCentres().isEmpty() ? std::nullopt : chosenId(centres);
    read.collectorId = chosenId(collectors);
    // Before the names arrive the box can only say "all". Taking that at its word would drop the
    // user the shown search was narrowed to, so that user is kept.
    read.userId = users->count() < 2 ? shown.userId : chosenId(users);
    return read;
}

bool ChequeRegisterController::eventFilter(QObject *object, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(object);
    if (field && inputFields().contains(field)) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // An account field gets the key first. If it uses it, Enter included, the key stops
            // here and starts no search.
            if (auto *account = qobject_cast<AccountField *>(field);
                account && account->doCommand(key->key()))
                return true;
            // Enter checks only the field it was pressed in, and a refused value starts no search;
            // the key then goes on to the base filter.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && check(field)) {
                // The search runs once this key event is finished, not inside the field's own
                // event handling, and only if the screen still exists.
                QTimer::singleShot(0, this, [self = QPointer<ChequeRegisterController>(this)] {
                    if (self)
                        self->search();
                });
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            bringSuggestionsBack(field);
        } else if (event->type() == QEvent::FocusOut && qobject_cast<AccountField *>(field)) {
            // Checked as the user leaves it; the focus put away leaves it as typed, no suggestion taken.
            if (typingEndsAsFocusLeaves(*static_cast<QFocusEvent *>(event), field))
                check(field);
        }
    }
    // Focus events go on to the base filter even after being acted on here, so the field still
    // gets its normal focus handling.
    return ScreenController::eventFilter(object, event);
}

} // namespace ui
