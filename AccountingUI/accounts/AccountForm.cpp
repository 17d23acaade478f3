/*
 * Shows the sheet that creates or edits an account, with its party details, and the smaller sheet
 * that keeps a party's branches. The form opens at once with what is known locally, then separate
 * coroutines bring the currencies, places, lists and, for an existing account, the details. Party
 * fields stay disabled until detailsReady is set, and detailsToSend sends nothing before that.
 * Saving gathers the widgets into a change or a new account and reports the code through the
 * completion callback. Both sheets delete themselves when finished, so their coroutines check a
 * QPointer after waiting.
 */
#include "AccountingUI/accounts/AccountForm.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Each item carries the case's integer value as its data, which chosenCase casts back; the
// caption's text key is the prefix joined to the case's wire name.
template <class E> void addCases(QComboBox *box, const QString &prefix) {
    kit::Texts &t = kit::Texts::shared();
    for (E value : api::allCases<E>())
        box->addItem(t(prefix + api::wire(value)), int(value));
}

// An item without data, such as the "-" entry, reads as unset, and so does a box with no current
// item.
template <class E> std::optional<E> chosenCase(const QComboBox *box) {
    const QVariant data = box->currentData();
    if (box->currentIndex() < 0 || !data.isValid())
        return std::nullopt;
    return static_cast<E>(data.toInt());
}

// Invalid data stands for "unset" and picks the first item. Valid data that the box does not hold
// gives -1 from findData, which leaves the box without a current item.
void selectData(QComboBox *box, const QVariant &data) {
    box->setCurrentIndex(data.isValid() ? box->findData(data) : 0);
}

// A field of the details: unset stays unset unless the user typed in it; an emptied field is empty text.
std::optional<QString> typedOr(const QLineEdit *field, const std::optional<QString> &loaded) {
    // QLineEdit clears its modified flag on setText, so filling the form does not count as typing.
    return field->isModified() ? std::optional<QString>(field->text()) : loaded;
}

QVariant idData(const std::optional<QString> &id) {
    return id ? QVariant(*id) : QVariant();
}

// Only text data counts as an id, so the leading entry, which has no data, gives nullopt.
std::optional<QString> chosenId(const QComboBox *box) {
    const QVariant data = box->currentData();
    if (box->currentIndex() < 0 || data.typeId() != QMetaType::QString)
        return std::nullopt;
    return data.toString();
}

// What the user typed as an amount, or "client.amountInvalid".
kit::Decimal amountOf(const QLineEdit *field) {
    const std::optional<kit::Decimal> amount = kit::Amount::parse(field->text());
    if (!amount)
        throw kit::ServerError(u"client.amountInvalid"_s);
    return *amount;
}

// One index ties together a caption key here, an edit in rates and a member in rateFields: index 2
// is days60 in all of them. A change of order must be made in each place.
const std::array<const char16_t *, 6> rateKeys = {u"cash", u"days30", u"days60", u"days90", u"days120", u"later"};

// The pointers lead into the caller's object and are valid only while that object lives.
std::array<std::optional<QString> *, 6> rateFields(S::CollectionRates &rates) {
    return {&rates.cash, &rates.days30, &rates.days60, &rates.days90, &rates.days120, &rates.later};
}

// The known places that hold the typed text, under the field.
void suggestPlaces(QLineEdit *field, const QStringList &names) {
    // The field is the completer's parent and frees it. Matching ignores case and accepts the
    // typed text anywhere in a name, not just at its start.
    auto *completer = new QCompleter(names, field);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    field->setCompleter(completer);
}

// The width follows a minimum number of characters rather than the longest item, so long names
// that are filled in later do not widen the form.
QComboBox *combo() {
    auto *box = new QComboBox;
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

} // namespace

// The caller need not delete the dialog, as it frees itself on finishing. The callback receives
// the sent code after a save and nullopt after a cancel.
QDialog *AccountForm::make(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
                           std::optional<S::AccountInfo> account, QString suggestion,
                           std::function<void(std::optional<QString>)> done) {
    return new AccountForm(parent, std::move(books), std::move(account), std::move(suggestion), std::move(done));
}

// An empty `edited` means a new account. The title tests it while the base is being built, before
// the account member moves it away. The callbacks passed to the base use members that are not yet
// constructed at that point, so they may run only later. A new account has no details to wait for
// and starts with detailsReady true.
AccountForm::AccountForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> openBooks,
                         std::optional<S::AccountInfo> edited, QString suggestion,
                         std::function<void(std::optional<QString>)> completion)
    : FormSheet(
          parent, kit::Texts::shared()(edited ? u"account.edit" : u"account.new"), u"action.save"_s, 860,
          [this] { return save(); },
          [this] {
              if (done)
                  done(std::nullopt);
          }),
      books(std::move(openBooks)), account(std::move(edited)), code(new QLineEdit), nameAr(new QLineEdit),
      nameEn(new QLineEdit), type(combo()), accountClass(combo()), isGroup(new QCheckBox), currency(combo()),
      ifrs(combo()), active(new QCheckBox), group(combo()), status(combo()), salesman(combo()),
      salesman2(combo()), tax(combo()), payment(combo()), notes(new QPlainTextEdit), special(new QCheckBox),
      branchesButton(new QPushButton), address(new QLineEdit), governorate(new QLineEdit), city(new QLineEdit),
      mobile(new QLineEdit), phone1(new QLineEdit), phone2(new QLineEdit), fax(new QLineEdit),
      poBox(new QLineEdit), email(new QLineEdit), website(new QLineEdit), taxNumber(new QLineEdit),
      creditLimit(new QLineEdit), detailsError(new QLabel), done(std::move(completion)),
      detailsReady(!account) {
    kit::Texts &t = kit::Texts::shared();
    // Deletion happens on finishing, possibly while a request is still pending; this is why the
    // coroutines below hold a QPointer to the form.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    // The leading column: the account's own attributes, then the party's.
    auto *first = new QGridLayout;
    first->setHorizontalSpacing(12);
    first->setVerticalSpacing(6);
    first->setColumnStretch(1, 1);
    // Remembers each field's caption, so that a row can be hidden or restyled as a whole: hiding
    // the field alone would leave its caption behind.
    QHash<QWidget *, QLabel *> labels;
    const auto addRow = [first, &labels](const QString &text, QWidget *field) {
        // The row number is taken before either widget is added, so both land on the same new row.
        const int row = first->rowCount();
        auto *label = new QLabel(text);
        first->addWidget(label, row, 0, Qt::AlignLeading | Qt::AlignVCenter);
        first->addWidget(field, row, 1);
        labels.insert(field, label);
        return label;
    };
    addRow(t(u"account.code"), code);
    addRow(t(u"account.nameAr"), nameAr);
    addRow(t(u"account.nameEn"), nameEn);
    addCases<S::AccountType>(type, u"accountType."_s);
    addRow(t(u"account.type"), type);
    addCases<S::AccountClass>(accountClass, u"accountClass."_s);
    classLabel = addRow(t(u"account.class"), accountClass);
    addRow(t(u"account.isGroupLong"), isGroup);
    addRow(t(u"account.currency"), currency);
    addRow(t(u"account.ifrsLine"), ifrs);
    addRow(t(u"account.active"), active);
    // The "-" entries carry no data, which is how the readers above recognise an unset choice.
    group->addItem(u"-"_s);
    status->addItem(u"-"_s);
    addCases<S::CustomerTax>(tax, u"customerTax."_s);
    payment->addItem(u"-"_s);
    // The answer is stored as a bool, so with the "-" entry the box can express cash, later or not
    // stated.
    payment->addItem(t(u"details.paysCash"), true);
    payment->addItem(t(u"details.paysLater"), false);
    notes->setTabChangesFocus(true);
    notes->setFixedHeight(fontMetrics().lineSpacing() * 3 + 12);
    branchesButton->setText(t(u"partyBranch.title") + u"..."_s);
    // A push button in a dialog is auto-default unless told otherwise; without this, Enter could
    // open the branches.
    branchesButton->setAutoDefault(false);
    const QList<std::pair<QString, QWidget *>> party = {
        {u"details.group"_s, group},       {u"details.status"_s, status},   {u"details.salesman"_s, salesman},
        {u"details.salesman2"_s, salesman2}, {u"details.tax"_s, tax},       {u"details.payment"_s, payment},
        {u"details.notes"_s, notes},       {u"details.special"_s, special}};
    // The fields are also collected in partyRows, which showDetails enables or disables together
    // with the contact column.
    for (const auto &[key, view] : party) {
        addRow(t(key), view);
        partyRows.append(view);
    }
    // The notes' caption stands by the first line of its box, not by the middle of a box the body may cut.
    if (QLabel *notesLabel = labels.value(notes)) {
        first->setAlignment(notesLabel, Qt::AlignLeading | Qt::AlignTop);
        notesLabel->setContentsMargins(0, 4, 0, 0);
    }
    first->addWidget(branchesButton, first->rowCount(), 1);

    // The other column: the contact details.
    detailsColumn = new QWidget;
    auto *second = new QFormLayout(detailsColumn);
    second->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    second->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<QString, QLineEdit *>> contact = {
        {u"details.address"_s, address}, {u"details.governorate"_s, governorate}, {u"details.city"_s, city},
        {u"details.mobile"_s, mobile},   {u"details.phone1"_s, phone1},           {u"details.phone2"_s, phone2},
        {u"details.fax"_s, fax},         {u"details.poBox"_s, poBox},             {u"details.email"_s, email},
        {u"details.website"_s, website}, {u"details.taxNumber"_s, taxNumber},
        {u"details.creditLimit"_s, creditLimit}};
    for (const auto &[key, field] : contact)
        second->addRow(t(key), field);
    creditLimit->setPlaceholderText(t(u"details.noLimit"));
    keepLeftToRight(creditLimit);
    auto *visitRow = new QWidget;
    auto *visitLine = new QHBoxLayout(visitRow);
    visitLine->setContentsMargins(0, 0, 0, 0);
    // The loop variable is a reference to the pointer, so the new box is stored in visits itself.
    for (QComboBox *&day : visits) {
        day = combo();
        day->setMinimumContentsLength(6);
        day->addItem(u"-"_s);
        // The week is listed from Saturday. The stored data is the enum value, so the order shown
        // does not affect what is saved.
        for (S::DayOfWeek weekday : {S::DayOfWeek::saturday, S::DayOfWeek::sunday, S::DayOfWeek::monday,
                                     S::DayOfWeek::tuesday, S::DayOfWeek::wednesday, S::DayOfWeek::thursday,
                                     S::DayOfWeek::friday})
            day->addItem(t(u"weekday."_s + api::wire(weekday)), int(weekday));
        visitLine->addWidget(day);
    }
    second->addRow(t(u"details.visits"), visitRow);
    ratesRow = new QWidget;
    auto *rateGrid = new QGridLayout(ratesRow);
    rateGrid->setContentsMargins(0, 0, 0, 0);
    rateGrid->setHorizontalSpacing(8);
    rateGrid->setVerticalSpacing(4);
    // Index i selects the caption, the edit and the cell: i = 3 is days90, at row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        auto *item = new QVBoxLayout;
        item->setSpacing(1);
        auto *label = new QLabel(t(u"details.rate."_s + QString::fromUtf16(rateKeys[i])));
        label->setForegroundRole(QPalette::PlaceholderText);
        rates[i] = new QLineEdit;
        rates[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keepLeftToRight(rates[i]);
        item->addWidget(label);
        item->addWidget(rates[i]);
        // Two to a row: three made a salesman's form the widest of all, past a small window.
        rateGrid->addLayout(item, i / 2, i % 2);
    }
    ratesLabel = new QLabel(t(u"details.rates"));
    second->addRow(ratesLabel, ratesRow);

    auto *heading = new QLabel(t(u"details.title"));
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    detailsError->setWordWrap(true);
    // Plain text keeps characters such as < in an error message from being read as markup.
    detailsError->setTextFormat(Qt::PlainText);
    setTone(detailsError, Tone::warning);
    detailsError->hide();
    auto *right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(heading);
    right->addWidget(detailsColumn);
    right->addWidget(detailsError);
    right->addStretch(1);
    auto *columns = new QWidget;
    auto *both = new QHBoxLayout(columns);
    both->setContentsMargins(0, 0, 0, 0);
    both->setSpacing(28);
    auto *left = new QVBoxLayout;
    left->addLayout(first);
    left->addStretch(1);
    both->addLayout(left, 1);
    both->addLayout(right, 1);
    fields()->addRow(columns);

    // The state the sheet opens with.
    code->setText(account ? account->code : suggestion);
    // The code can be chosen only at creation; the change sent for an existing account has no code
    // in it.
    code->setEnabled(!account);
    active->setChecked(true);
    if (account) {
        nameAr->setText(account->nameAr);
        nameEn->setText(account->nameEn.value_or(QString()));
        selectData(type, int(account->_type));
        active->setChecked(account->isActive);
        // The chosen line is kept apart from its box, because fillIfrs clears and refills the box
        // whenever the choices may have changed.
        ifrsLine = account->ifrsLine;
    }
    isGroup->setVisible(!account);
    labels.value(isGroup)->setVisible(!account);
    // The longest label of all, on two lines where the window is small rather than widen the form past it.
    labels.value(isGroup)->setWordWrap(true);
    active->setVisible(bool(account));
    labels.value(active)->setVisible(bool(account));
    // Branches are added under the account's id, so the button needs a saved account, and one that
    // is not a group.
    branchesButton->setVisible(account && !account->isGroup);
    // The base currency is an item without data: choosing it makes chosenId return nullopt, and
    // the account is sent without a currency of its own.
    currency->addItem(books->company().baseCurrency);
    // A foreign currency is added at once, so the box shows it, and a save keeps it, even while
    // the full list is loading or if that load fails.
    if (account && account->currency && *account->currency != books->company().baseCurrency) {
        currency->addItem(*account->currency, *account->currency);
        currency->setCurrentIndex(1);
    }
    fillSalesmen(salesman, std::nullopt);
    fillSalesmen(salesman2, std::nullopt);
    // The signals are connected after the first values are set, so those do not trigger the
    // handlers; the calls to codeChanged and typeChanged below then bring the rows into line once.
    connect(code, &QLineEdit::textChanged, this, &AccountForm::codeChanged);
    connect(accountClass, &QComboBox::currentIndexChanged, this, &AccountForm::fillIfrs);
    // QComboBox emits activated for the user's own choice, not for changes made by code, so
    // refilling the box leaves ifrsLine as it was.
    connect(ifrs, &QComboBox::activated, this, [this] { ifrsLine = chosenCase<S::IfrsLine>(ifrs); });
    connect(type, &QComboBox::currentIndexChanged, this, &AccountForm::typeChanged);
    // The tax box has no "-" entry and shows its first case for an unset tax. The flag records a
    // real choice, so that detailsToSend does not send that first case as if the user had picked
    // it.
    connect(tax, &QComboBox::activated, this, [this] { tax->setProperty("touched", true); });
    // A check box cannot show "unset" either, so it has the same flag. It listens to clicked,
    // which setChecked in showDetails does not emit.
    connect(special, &QCheckBox::clicked, this, [this] { special->setProperty("touched", true); });
    connect(branchesButton, &QPushButton::clicked, this, &AccountForm::openBranches);
    codeChanged();
    typeChanged();
    // This first call uses empty details: it gives the fields their blank state and, for an
    // existing account, disables the party fields until loadDetails calls it again.
    showDetails();
    applyLayoutDirection(this);
    keepLeftToRight(code);
    keepLeftToRight(creditLimit);
    for (QLineEdit *rate : rates)
        keepLeftToRight(rate);

    layout()->setSizeConstraint(QLayout::SetFixedSize); // the sheet's height follows its content
    // QCoro tasks start running when called, so these loads proceed side by side and may finish in
    // any order. Each one handles its own failure, and the form can be used meanwhile.
    loadCurrencies();
    loadPlaces();
    loadLists();
    if (account)
        loadDetails();
}

// An existing account is governed by its own class. A new one takes the class of the known account
// at the root of its code, or the class chosen in the box when there is no such account.
QList<S::IfrsLine> AccountForm::ifrsChoices() const {
    S::AccountClass governing = chosenCase<S::AccountClass>(accountClass).value_or(S::AccountClass::assets);
    if (account) {
        governing = account->_class;
    } else {
        // Only the first part of the code matters: "4.1.2" looks for the known account "4". Digits
        // are made Latin first, so a code typed with Arabic digits finds the same root.
        const QStringList parts = kit::Digits::latin(code->text()).trimmed().split(u'.', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            for (const S::AccountInfo &known : books->accounts())
                if (known.code == parts.first()) {
                    governing = known._class;
                    break;
                }
    }
    // The split relies on the order of the enum: the first case is left out, the cases before
    // revenue serve the other classes, and revenue onwards serves income, trading costs and
    // expenses. If revenue stood at index 10, mid(1, 9) would give 1 to 9 and mid(10) the rest. A
    // new case must be placed on its proper side.
    const QList<S::IfrsLine> all = api::allCases<S::IfrsLine>();
    const qsizetype revenue = all.indexOf(S::IfrsLine::revenue);
    const bool income = governing == S::AccountClass::income || governing == S::AccountClass::tradingCosts ||
                        governing == S::AccountClass::expenses;
    return income ? all.mid(revenue) : all.mid(1, revenue - 1);
}

void AccountForm::fillIfrs() {
    kit::Texts &t = kit::Texts::shared();
    const QList<S::IfrsLine> choices = ifrsChoices();
    const QSignalBlocker quiet(ifrs);
    ifrs->clear();
    for (S::IfrsLine line : choices)
        ifrs->addItem(t(u"ifrsLine."_s + api::wire(line)), int(line));
    // A held line that is not among the current choices leaves the box empty but stays in
    // ifrsLine, so it shows again if the code returns to a class that offers it.
    ifrs->setCurrentIndex(ifrsLine ? ifrs->findData(int(*ifrsLine)) : -1);
}

void AccountForm::codeChanged() {
    // A class is asked for only with a new top-level code: "5" shows the box, while "5.1" hides
    // it, as does an empty code.
    const bool classShown = !account && !code->text().isEmpty() && !code->text().contains(u'.');
    accountClass->setVisible(classShown);
    classLabel->setVisible(classShown);
    // Another code can mean another root, and so another set of lines.
    fillIfrs();
}

void AccountForm::typeChanged() {
    const bool salesmanType = chosenCase<S::AccountType>(type) == S::AccountType::salesman;
    ratesRow->setVisible(salesmanType);
    ratesLabel->setVisible(salesmanType);
}

// Offers the active salesmen that are not groups, plus the account already held whatever its type
// or state: without it, a salesman since made inactive would vanish from the box and the next save
// would send none.
void AccountForm::fillSalesmen(QComboBox *box, const std::optional<QString> &held) {
    kit::Texts &t = kit::Texts::shared();
    box->clear();
    box->addItem(u"-"_s);
    for (const S::AccountInfo &known : books->accounts())
        if ((held && known.id == *held) ||
            (known._type == S::AccountType::salesman && !known.isGroup && known.isActive))
            box->addItem(known.code + u" - "_s + t.name(known.nameAr, known.nameEn), known.id);
    selectData(box, idData(held));
}

// Copies the details into the widgets, both for the blank start and after loading. It overwrites
// what the fields hold, which is why they are disabled until the details arrive. Setting the texts
// also clears the modified flags on which typedOr depends.
void AccountForm::showDetails() {
    const QList<std::pair<QLineEdit *, const std::optional<QString> *>> texts = {
        {address, &details.address}, {governorate, &details.governorate}, {city, &details.city},
        {mobile, &details.mobile},   {phone1, &details.phone1},           {phone2, &details.phone2},
        {fax, &details.fax},         {poBox, &details.poBox},             {email, &details.email},
        {website, &details.website}, {taxNumber, &details.taxNumber}};
    for (const auto &[field, value] : texts)
        field->setText(value->value_or(QString()));
    notes->setPlainText(details.notes.value_or(QString()));
    creditLimit->setText(details.creditLimit ? kit::Amount::show(kit::Amount::api(*details.creditLimit)) : QString());
    if (details.rates) {
        S::CollectionRates loaded = *details.rates;
        // The pointers refer to the local copy, which lives to the end of this block.
        const auto values = rateFields(loaded);
        // An unset rate stays empty, so that it is not sent back as 0.
        for (int i = 0; i < 6; ++i)
            rates[i]->setText(*values[i] ? kit::Amount::show(kit::Amount::api(**values[i])) : QString());
    }
    fillList(group, S::AccountListKind::accountGroup, details.groupId);
    fillList(status, S::AccountListKind::balanceStatus, details.statusId);
    fillSalesmen(salesman, details.salesmanId);
    fillSalesmen(salesman2, details.salesman2Id);
    tax->setCurrentIndex(details.tax ? tax->findData(int(*details.tax)) : 0);
    // An unset value selects the "-" entry; otherwise the stored bool is looked up.
    payment->setCurrentIndex(details.paysCash ? payment->findData(*details.paysCash) : 0);
    special->setChecked(details.isSpecial.value_or(false));
    for (int i = 0; i < 3; ++i) {
        // The three visits are separate members, so the index picks one by hand. A day that is not
        // found falls back to "-" through max(0, -1).
        const std::optional<S::DayOfWeek> &day = i == 0 ? details.visit1 : i == 1 ? details.visit2 : details.visit3;
        visits[i]->setCurrentIndex(day ? std::max(0, visits[i]->findData(int(*day))) : 0);
    }
    // The account's own attributes stay editable in the meantime; just the parts that come from
    // the details wait for them.
    detailsColumn->setEnabled(detailsReady);
    for (QWidget *row : std::as_const(partyRows))
        row->setEnabled(detailsReady);
    branchesButton->setEnabled(detailsReady);
}

QCoro::Task<void> AccountForm::loadCurrencies() {
    // The form may be deleted while the request is pending. The pointer lives in the coroutine's
    // own frame and becomes null in that case, so it must be tested after the wait and before any
    // member is touched.
    QPointer<AccountForm> self(this);
    QList<S::CurrencyInfo> loaded;
    try {
        loaded = co_await books->currencies();
    } catch (...) {
        // On failure the box keeps the entries set by the constructor, so the account can still be
        // saved with its present currency.
        co_return;
    }
    if (!self)
        co_return;
    kit::Texts &t = kit::Texts::shared();
    const QString base = books->company().baseCurrency;
    // The choice is read after the wait, so that what the user picked during the load is selected
    // again once the box is refilled.
    const std::optional<QString> held = chosenId(currency);
    const QSignalBlocker quiet(currency);
    currency->clear();
    currency->addItem(base);
    for (const S::CurrencyInfo &known : std::as_const(loaded))
        if (known.code != base)
            currency->addItem(known.code + u" - "_s + t.name(known.nameAr, known.nameEn), known.code);
    // A held currency that the list lacks is added back by its code alone, so that refilling does
    // not silently turn it into the base currency.
    if (held && currency->findData(*held) < 0)
        currency->addItem(*held, *held);
    selectData(currency, idData(held));
}

QCoro::Task<void> AccountForm::loadPlaces() {
    QPointer<AccountForm> self(this);
    S::Places places;
    try {
        places = co_await books->places();
    } catch (...) {
        // Places are mere suggestions; without them the two fields still accept any text.
        co_return;
    }
    if (!self)
        co_return;
    suggestPlaces(governorate, places.governorates);
    suggestPlaces(city, places.cities);
}

QCoro::Task<void> AccountForm::loadLists() {
    QPointer<AccountForm> self(this);
    QList<S::AccountListInfo> loaded;
    try {
        loaded = co_await books->accountLists();
    } catch (...) {
        co_return;
    }
    if (!self)
        co_return;
    // The entries are kept in the form because showDetails also fills the group and status boxes
    // from them.
    lists = std::move(loaded);
    fillList(group, S::AccountListKind::accountGroup, chosenId(group));
    fillList(status, S::AccountListKind::balanceStatus, chosenId(status));
}

// All kinds of entries share one list, so each box takes only those of its own kind.
void AccountForm::fillList(QComboBox *box, S::AccountListKind kind, const std::optional<QString> &held) {
    kit::Texts &t = kit::Texts::shared();
    box->clear();
    box->addItem(u"-"_s);
    for (const S::AccountListInfo &entry : std::as_const(lists))
        if (entry.kind == kind)
            box->addItem(t.name(entry.name, entry.nameEn), entry.id);
    selectData(box, idData(held));
}

QCoro::Task<void> AccountForm::loadDetails() {
    QPointer<AccountForm> self(this);
    const QString id = account->id;
    try {
        S::AccountDetailsInfo loaded = co_await books->details(id);
        if (!self)
            co_return;
        // The order matters: showDetails reads both the details and detailsReady, so both must be
        // set before it runs.
        details = std::move(loaded);
        detailsReady = true;
        showDetails();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        // detailsReady stays false after a failure. The party fields remain disabled under the
        // message, while the account's own attributes can still be changed and saved.
        detailsError->setText(kit::Texts::shared().error(failure));
        detailsError->show();
    }
}

std::optional<S::AccountDetailsInfo> AccountForm::detailsToSend() const {
    // Details that never loaded are not sent: empty ones would wipe the server's.
    if (!detailsReady)
        return std::nullopt;
    // Starting from the loaded details carries over the values that have no field here or were not
    // touched.
    S::AccountDetailsInfo sent = details;
    const QList<std::pair<QLineEdit *, std::optional<QString> *>> texts = {
        {address, &sent.address}, {governorate, &sent.governorate}, {city, &sent.city},
        {mobile, &sent.mobile},   {phone1, &sent.phone1},           {phone2, &sent.phone2},
        {fax, &sent.fax},         {poBox, &sent.poBox},             {email, &sent.email},
        {website, &sent.website}, {taxNumber, &sent.taxNumber}};
    for (const auto &[field, value] : texts)
        *value = typedOr(field, *value);
    // The notes follow the same rule as the line edits, through the modified flag of their
    // document.
    if (notes->document()->isModified())
        sent.notes = notes->toPlainText();
    // Text that cannot be read as an amount throws here, which ends save() before anything has
    // been sent.
    const kit::Decimal limit = amountOf(creditLimit);
    // A blank limit is sent as unset, meaning no limit, and not as an amount of zero.
    sent.creditLimit = blanksTrimmed(creditLimit->text()).isEmpty() ? std::nullopt
                                                                     : std::optional<QString>(kit::Amount::api(limit));
    // Rates belong to salesmen only. They are rebuilt from the fields each time, so an emptied
    // rate becomes unset, and for other types they are dropped, even if the account was a salesman
    // when loaded.
    if (chosenCase<S::AccountType>(type) == S::AccountType::salesman) {
        S::CollectionRates typed;
        const auto values = rateFields(typed);
        for (int i = 0; i < 6; ++i) {
            const kit::Decimal rate = amountOf(rates[i]);
            // An empty rate is left unset rather than sent as 0.
            if (!blanksTrimmed(rates[i]->text()).isEmpty())
                *values[i] = kit::Amount::api(rate);
        }
        sent.rates = typed;
    } else {
        sent.rates.reset();
    }
    sent.groupId = chosenId(group);
    sent.statusId = chosenId(status);
    sent.salesmanId = chosenId(salesman);
    sent.salesman2Id = chosenId(salesman2);
    // Unless the user touched the box, the loaded value is sent back, including an unset one that
    // the box shows as its first case.
    if (tax->property("touched").toBool())
        sent.tax = chosenCase<S::CustomerTax>(tax);
    // Index 0 is the "-" entry and sends the value unset; the other two items send their bool.
    sent.paysCash = payment->currentIndex() > 0 ? std::optional<bool>(payment->currentData().toBool()) : std::nullopt;
    if (special->property("touched").toBool())
        sent.isSpecial = special->isChecked();
    // Each of the three boxes writes to its own member; one left at "-" clears that visit.
    std::array<std::optional<S::DayOfWeek> *, 3> days = {&sent.visit1, &sent.visit2, &sent.visit3};
    for (int i = 0; i < 3; ++i)
        *days[i] = chosenCase<S::DayOfWeek>(visits[i]);
    return sent;
}

// The widgets are read before the first co_await, so a later edit, or the deletion of the form,
// cannot alter what is sent. A failed call leaves by exception and skips the completion callback.
QCoro::Task<void> AccountForm::save() {
    QPointer<AccountForm> self(this);
    // The code is normalised once, and this same text is both sent and handed to the callback; for
    // an existing account it is just the unchanged code.
    const QString sentCode = blanksTrimmed(kit::Digits::latin(code->text()));
    const std::optional<QString> english =
        blanksTrimmed(nameEn->text()).isEmpty() ? std::nullopt : std::optional<QString>(nameEn->text());
    const std::optional<S::AccountDetailsInfo> sentDetails = detailsToSend();
    const S::AccountType chosenType = chosenCase<S::AccountType>(type).value_or(S::AccountType::general);
    const std::optional<QString> chosenCurrency = chosenId(currency);
    if (account) {
        // A change carries no code, class or group flag: those are settled when the account is
        // created.
        S::AccountChange change;
        change.nameAr = nameAr->text();
        change._type = chosenType;
        change.isActive = active->isChecked();
        change.nameEn = english;
        change.currency = chosenCurrency;
        change.details = sentDetails;
        // An account without a line keeps none: nothing is sent for it.
        change.ifrsLine = ifrsLine;
        co_await books->changeAccount(account->id, std::move(change));
    } else {
        S::AccountInput input;
        input.code = sentCode;
        input.nameAr = nameAr->text();
        input._type = chosenType;
        input.isGroup = isGroup->isChecked();
        input.nameEn = english;
        // The class goes only with a top-level code such as "5"; for "5.1" it is left unset, in
        // step with the hidden class box.
        if (!code->text().contains(u'.'))
            input._class = chosenCase<S::AccountClass>(accountClass);
        input.currency = chosenCurrency;
        input.details = sentDetails;
        // The line may have been picked under another code. If an asset line was chosen and the
        // code was then changed to one under an income root, the line is no longer among the
        // choices and is not sent.
        if (ifrsLine && ifrsChoices().contains(*ifrsLine))
            input.ifrsLine = ifrsLine;
        co_await books->createAccount(std::move(input));
    }
    // sentCode is a local, so it is still valid here; the form itself must be checked before its
    // callback is read.
    if (self && done)
        done(sentCode);
}

void AccountForm::openBranches() {
    // A new account has no id yet to attach branches to, and a second sheet is not opened over one
    // already shown.
    if (!account || presentsSheet(this))
        return;
    auto *sheet = new PartyBranchesSheet(this, books, *account);
    sheet->open();
}

// ---------------------------------------------------------------------------------------------------------

PartyBranchesSheet::PartyBranchesSheet(QWidget *parent, std::shared_ptr<kit::CompanyBooks> openBooks,
                                       S::AccountInfo party)
    : QDialog(parent), books(std::move(openBooks)), account(std::move(party)), table(new QTableWidget(0, 2)),
      code(new QLineEdit), name(new QLineEdit), add(new QPushButton), remove(new QPushButton),
      error(new QLabel) {
    kit::Texts &t = kit::Texts::shared();
    // Window modality blocks the form beneath and its parents, not unrelated windows.
    setWindowModality(Qt::WindowModal);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    setFixedWidth(520);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(12);
    auto *title = new QLabel(t(u"partyBranch.title") + u": "_s + t.name(account.nameAr, account.nameEn));
    setWindowTitle(title->text());
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    stack->addWidget(title);
    table->setHorizontalHeaderLabels({t(u"partyBranch.code"), t(u"partyBranch.name")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are for reading only; branches change through the add and delete buttons, which go to
    // the server.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 110);
    table->setFixedHeight(220);
    stack->addWidget(table);
    auto *addRow = new QHBoxLayout;
    code->setPlaceholderText(t(u"partyBranch.code"));
    code->setFixedWidth(110);
    name->setPlaceholderText(t(u"partyBranch.name"));
    add->setText(t(u"action.add"));
    // Enter in either field adds the branch; the other two buttons give up auto-default so that
    // they do not take the key.
    add->setDefault(true);
    addRow->addWidget(code);
    addRow->addWidget(name, 1);
    addRow->addWidget(add);
    stack->addLayout(addRow);
    error->setWordWrap(true);
    error->setTextFormat(Qt::PlainText);
    setTone(error, Tone::warning);
    error->hide();
    stack->addWidget(error);
    auto *bottom = new QHBoxLayout;
    auto *closing = new QPushButton(t(u"action.close"));
    closing->setAutoDefault(false);
    remove->setText(t(u"action.delete") + u" (F4)"_s);
    remove->setAutoDefault(false);
    bottom->addWidget(closing);
    bottom->addStretch(1);
    bottom->addWidget(remove);
    stack->addLayout(bottom);
    connect(closing, &QPushButton::clicked, this, &PartyBranchesSheet::reject);
    connect(add, &QPushButton::clicked, this, [this] {
        if (add->isEnabled())
            run(Work::add);
    });
    connect(remove, &QPushButton::clicked, this, [this] { deleteChosen(); });
    // Only the name is watched, as the code is optional and does not affect whether a branch can
    // be added.
    connect(name, &QLineEdit::textChanged, this, &PartyBranchesSheet::refreshButtons);
    connect(table, &QTableWidget::itemSelectionChanged, this, &PartyBranchesSheet::refreshButtons);
    refreshButtons();
    applyLayoutDirection(this);
}

// Both buttons are off while a request runs. This must be called after each change to busy;
// changes of the name and of the selection call it through their signals.
void PartyBranchesSheet::refreshButtons() {
    add->setEnabled(!busy && !blanksTrimmed(name->text()).isEmpty());
    remove->setEnabled(!busy && chosenRow() >= 0);
}

void PartyBranchesSheet::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    code->setFocus(Qt::OtherFocusReason);
    // A widget can be shown more than once in its life; the flag limits the automatic first load
    // to the first time.
    if (!loaded) {
        loaded = true;
        // With Work::none, run() skips the change and just reads the list.
        run(Work::none);
    }
}

void PartyBranchesSheet::reject() {
    QDialog::reject();
}

void PartyBranchesSheet::keyPressEvent(QKeyEvent *event) {
    // Only a plain F4 is taken, so Alt+F4 keeps its usual meaning. The key is accepted even when
    // nothing can be deleted, and so does not travel on to the parent.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
        if (remove->isEnabled())
            deleteChosen();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Gives -1 when no row is selected; with single selection, the first row is the only one.
int PartyBranchesSheet::chosenRow() const {
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QCoro::Task<void> PartyBranchesSheet::deleteChosen() {
    const int row = chosenRow();
    // The row is used as an index into branches, so it is checked against that list as well as
    // against an empty selection.
    if (busy || row < 0 || row >= branches.size())
        co_return;
    // Asked like every other delete; the branch is the one the question named.
    const S::PartyBranchInfo chosen = branches[row];
    QPointer<PartyBranchesSheet> self(this);
    kit::Texts &t = kit::Texts::shared();
    kit::Texts::Args args;
    args.insert(u"branch"_s, chosen.name);
    const QString question = t(u"partyBranch.deleteQuestion", args);
    // The sheet may close while the question is open, hence the test of self before run() is
    // called on it.
    const bool confirmed = co_await confirmDestructive(this, question, t(u"action.delete"));
    if (!self || !confirmed)
        co_return;
    co_await run(Work::remove, chosen.id);
}

// Performs the requested change, if any, then reads the whole list again. branchId is taken by
// value, so it stays valid while the coroutine is suspended.
QCoro::Task<void> PartyBranchesSheet::run(Work work, QString branchId) {
    QPointer<PartyBranchesSheet> self(this);
    // Set before the first wait, so the buttons are already off when control returns to the event
    // loop. Each path that ends with the sheet alive must clear it again, or the buttons would
    // stay disabled.
    busy = true;
    error->hide();
    refreshButtons();
    kit::Texts &t = kit::Texts::shared();
    try {
        if (work == Work::add) {
            // An empty code is sent as unset, not as an empty text.
            const std::optional<QString> typedCode =
                code->text().isEmpty() ? std::nullopt : std::optional<QString>(code->text());
            co_await books->addPartyBranch(name->text(), typedCode, account.id);
            if (!self)
                co_return;
            // The fields are cleared only once the server has accepted the branch, so after a
            // failure the typed text is still there to correct. Focus then returns to the code for
            // the next entry.
            code->clear();
            name->clear();
            code->setFocus(Qt::OtherFocusReason);
        } else if (work == Work::remove) {
            co_await books->deletePartyBranch(branchId, account.id);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        error->setText(t.error(failure));
        error->show();
        // A failed change ends here without reading the list again; the table keeps its rows and
        // the message stays visible.
        busy = false;
        refreshButtons();
        co_return;
    }
    if (!self)
        co_return;
    try {
        QList<S::PartyBranchInfo> read = co_await books->partyBranches(account.id);
        if (!self)
            co_return;
        // The list and the table rows are replaced together, with no wait between, because row i
        // of the table must always mean branches[i].
        branches = std::move(read);
        table->setRowCount(0);
        table->setRowCount(int(branches.size()));
        for (int i = 0; i < branches.size(); ++i) {
            table->setItem(i, 0, new QTableWidgetItem(branches[i].code.value_or(QString())));
            table->setItem(i, 1, new QTableWidgetItem(branches[i].name));
        }
        // Neither a selection nor a current cell survives the refill, so the delete button stays
        // off until the user picks a row of the new list.
        table->clearSelection();
        table->setCurrentCell(-1, -1);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        // The change itself may already have succeeded here; the table then still shows the
        // earlier list beside the message.
        error->setText(t.error(failure));
        error->show();
    }
    busy = false;
    refreshButtons();
}

} // namespace ui
