/*
 * Collects the data of a new company and drives its creation, with `made` carrying the progress
 * from one press to the next. Showing the sheet loads the workspace's currencies; pressing the
 * action runs create(), which insists on a loaded list, sends what company() reads from the fields
 * and hands the resulting books to `finished`. The sheet can be deleted while a call is awaited,
 * so its coroutines watch it through a QPointer and check that before touching a member again.
 */
#include "AccountingUI/company/NewCompanyForm.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/company/CurrenciesController.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Takes its arguments by value, so the coroutine's own frame keeps the session and the progress
// record alive even if the sheet goes away meanwhile.
QCoro::Task<void> creating(std::shared_ptr<kit::Session> session, kit::NewCompany company,
                           S::WorkspaceInfo workspace, std::shared_ptr<kit::CompanyMade> made) {
    const kit::StoreNames store{u"المستودع الرئيسي"_s, u"Main store"_s};
    co_await kit::create(std::move(session), std::move(company), store, std::move(workspace), made);
}

} // namespace

// `from` and `to` are declared before `initial`, so they read the parameter before it is moved
// from; reordering the members in the header would break this.
NewCompanyForm::NewCompanyForm(QWidget *parent, std::shared_ptr<kit::Session> signedIn, S::WorkspaceInfo chosen,
                               kit::NewCompany company, Done done, std::function<void()> cancel)
    : FormSheet(parent, kit::Texts::shared()(u"company.new"), u"action.createCompany"_s, 520,
                [this] { return create(); }, std::move(cancel)),
      nameAr(new QLineEdit), nameEn(new QLineEdit), code(new QLineEdit), taxNumber(new QLineEdit),
      phone(new QLineEdit), currency(new QComboBox), from(new DateField(company.from)),
      to(new DateField(company.to)), readyChart(new QRadioButton), ownChart(new QRadioButton),
      made(std::make_shared<kit::CompanyMade>()), session(std::move(signedIn)), workspace(std::move(chosen)),
      initial(std::move(company)), finished(std::move(done)), note(new QLabel) {
    kit::Texts &t = kit::Texts::shared();
    // The sheet deletes itself once the dialog finishes, whichever way it ended.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    nameAr->setText(initial.nameAr);
    nameEn->setText(initial.nameEn);
    code->setText(initial.code);
    taxNumber->setText(initial.taxNumber);
    phone->setText(initial.phone);
    fields()->addRow(t(u"company.nameAr"), nameAr);
    fields()->addRow(t(u"company.nameEn"), nameEn);
    fields()->addRow(t(u"company.code"), code);
    fields()->addRow(t(u"company.taxNumber"), taxNumber);
    fields()->addRow(t(u"company.phone"), phone);
    fields()->addRow(t(u"account.currency"), currency);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    setTone(note, Tone::warning);
    note->hide();
    fields()->addRow(note);
    fields()->addRow(t(u"company.yearFrom"), from);
    fields()->addRow(t(u"company.yearTo"), to);
    readyChart->setText(t(u"company.readyChart"));
    ownChart->setText(t(u"company.ownChart"));
    // The group makes the two buttons exclusive, so company() needs to read only one of them.
    auto *charts = new QButtonGroup(this);
    charts->addButton(readyChart);
    charts->addButton(ownChart);
    (initial.hasReadyChart ? readyChart : ownChart)->setChecked(true);
    auto *choice = new QWidget;
    auto *column = new QVBoxLayout(choice);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(readyChart);
    column->addWidget(ownChart);
    fields()->addRow(t(u"screen.accounts"), choice);
    applyLayoutDirection(this);
}

// Asks isHidden(), not the text, because loadCurrencies() sets the text even after a success.
QString NewCompanyForm::currenciesNote() const {
    return note->isHidden() ? QString() : note->text();
}

// Starts from `initial`, so whatever has no field here passes through unchanged.
kit::NewCompany NewCompanyForm::company() const {
    kit::NewCompany now = initial;
    now.code = code->text();
    now.nameAr = nameAr->text();
    now.nameEn = nameEn->text();
    now.taxNumber = taxNumber->text();
    now.phone = phone->text();
    now.currency = chosenCurrency(currency);
    now.from = from->day();
    now.to = to->day();
    now.hasReadyChart = readyChart->isChecked();
    return now;
}

void NewCompanyForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    nameAr->setFocus(Qt::OtherFocusReason);
    // A spontaneous show event comes from the window system, for instance on restoring a minimised
    // window, and must not load the list again.
    if (!event->spontaneous())
        loadCurrencies();
}

// Does not throw when the call fails: the result is left in `currenciesLoaded` and the note.
QCoro::Task<void> NewCompanyForm::loadCurrencies() {
    QPointer<NewCompanyForm> self(this);
    const std::shared_ptr<kit::Session> signedIn = session;
    QList<S::CurrencyInfo> listed;
    bool loaded = true;
    try {
        listed = co_await kit::currencies(signedIn, workspace);
    } catch (...) {
        loaded = false;
    }
    if (!self)
        co_return;
    currenciesLoaded = loaded;
    // Without the list no currency is offered, and none is sent that the user never saw.
    note->setText(kit::Texts::shared()(u"company.currenciesFailed"));
    note->setVisible(!loaded);
    // A reload keeps the user's choice; an empty box falls back to the initial currency. A code
    // missing from the list makes findData() return -1, which selects nothing.
    const QString keep = currency->count() > 0 ? chosenCurrency(currency) : initial.currency;
    fillCurrencies(currency, listed);
    currency->setCurrentIndex(currency->findData(keep));
    refit();
}

void NewCompanyForm::lockMade() {
    // The company may exist already: its code and currency are what it was made with.
    const bool begun = made->books || made->sent;
    code->setEnabled(!begun);
    currency->setEnabled(!begun);
}

QCoro::Task<void> NewCompanyForm::create() {
    QPointer<NewCompanyForm> self(this);
    if (!currenciesLoaded) {
        co_await loadCurrencies();
        if (!self)
            co_return;
        if (!currenciesLoaded)
            throw kit::ServerError(u"client.currenciesUnavailable"_s);
        // The list is there now: the user sees the currency before anything is made.
        co_return;
    }
    // The failure is held because co_await is not allowed inside a catch block and lockMade() has
    // to run after success and failure alike.
    std::exception_ptr failure;
    try {
        co_await creating(session, company(), workspace, made);
        // `finished` may be an empty function, and calling that would throw.
        if (made->books && finished)
            co_await finished(made->books);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        lockMade();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ui
