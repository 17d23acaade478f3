/*
 * Runs two lists over the books, exchange rates and currency revaluations, with the sheets that
 * change them. The rate and reporting currency sheets open only after a busy job has fetched the
 * currencies they offer, while the revaluation sheet asks for a new preview whenever its day
 * changes. Saves run in free coroutines that hold the books strongly and the screen weakly, and
 * that close the sheet and reload once the write has succeeded. Deleting and voiding take the
 * row's id first, then ask, run as a busy job and reload.
 */
#include "AccountingUI/company/CurrenciesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// A day as the list shows it: the display form, or the server's text when it is no ISO day.
QString shownDay(const QString &iso) {
    const std::optional<kit::Day> day = kit::Day::fromIso(iso);
    return day ? day->shown() : iso;
}

// Used for revaluation differences and preview values. Rates do not pass through here and keep the
// server's text.
QString shownAmount(const QString &text) {
    return kit::Amount::show(kit::Amount::api(text));
}

// A sheet's width less its margins: what its wrapped texts have.
constexpr int sheetText = 460 - 40;

// A window does not grow for a wrapped label's lines by itself: the label asks for the height its width
// needs.
void keepWholeHeight(QLabel *label, int width) {
    // Wrapping goes on before the height is asked for, so that the answer counts the wrapped
    // lines. The text must be set by then too: a label whose text changes later needs another
    // call, as showPreview does for the failure text.
    label->setWordWrap(true);
    label->setMinimumHeight(label->heightForWidth(width));
}

// The text is plain, so any markup in it shows as typed. Its height is worked out for 420 pixels,
// the sheet's 460 less 40.
QLabel *hintLabel(const QString &text) {
    auto *hint = new QLabel(text);
    hint->setTextFormat(Qt::PlainText);
    hint->setForegroundRole(QPalette::PlaceholderText);
    keepWholeHeight(hint, sheetText);
    return hint;
}

// The list is filled in place: the caller keeps it for the sheet that follows.
QCoro::Task<void> loadCurrencies(std::shared_ptr<kit::CompanyBooks> books, bool foreignOnly,
                                 std::shared_ptr<QList<S::CurrencyInfo>> into) {
    const QList<S::CurrencyInfo> all = co_await books->currencies();
    const QString base = books->company().baseCurrency;
    // With foreignOnly the base currency is left out and the order kept: from SAR, USD and EUR
    // with SAR as the base, USD and EUR remain. Entries are appended, so the list handed in has to
    // start empty.
    for (const S::CurrencyInfo &currency : all)
        if (!foreignOnly || currency.code != base)
            into->append(currency);
}

// The rate travels as the text that was typed. A value in over names the saved rate to replace;
// without one a new rate is made. An exception from the save skips the closing of the sheet.
QCoro::Task<void> savingRate(std::shared_ptr<kit::CompanyBooks> books, QPointer<ExchangeRatesController> screen,
                             QString currency, kit::Day day, QString rate, std::optional<QString> over) {
    co_await books->saveExchangeRate(std::move(currency), std::move(day), std::move(rate), std::move(over));
    if (screen)
        screen->closeSheetAndReload();
}

QCoro::Task<void> savingReporting(std::shared_ptr<kit::CompanyBooks> books,
                                  QPointer<ExchangeRatesController> screen, QString chosen) {
    // The base currency is no reporting currency of its own.
    std::optional<QString> currency;
    // Choosing the base therefore sends no currency at all. screenTitle and
    // chooseReportingCurrency turn that absence back into the base with value_or, so the user
    // still sees the base as the current choice.
    if (chosen != books->company().baseCurrency)
        currency = chosen;
    co_await books->setReportingCurrency(std::move(currency));
    if (screen)
        screen->closeSheetAndReload();
}

QCoro::Task<void> posting(std::shared_ptr<kit::CompanyBooks> books, QPointer<RevaluationController> screen,
                          kit::Day day) {
    co_await books->postRevaluation(std::move(day));
    if (screen)
        screen->closeSheetAndReload();
}

// This checks against the grid's rows only. Code that goes on to index items compares the row with
// their size as well.
bool rowSelected(const ListBase &list) {
    const int row = list.grid.selectedRow();
    return row >= 0 && row < list.grid.rows.size();
}

} // namespace

// The code is stored as the item's data beside the translated label. chosenCurrency and the forms'
// findData calls rely on that data, never on the label. Clearing first lets the same box be filled
// again without doubled entries.
void fillCurrencies(QComboBox *choice, const QList<S::CurrencyInfo> &currencies) {
    kit::Texts &t = kit::Texts::shared();
    choice->clear();
    for (const S::CurrencyInfo &currency : currencies)
        choice->addItem(currency.code + u" - "_s + t.name(currency.nameAr, currency.nameEn), currency.code);
}

// With nothing selected the index is -1 and the answer is an empty string, which RateForm::send
// takes as a sign to fall back on the rate's own currency.
QString chosenCurrency(const QComboBox *choice) {
    return choice->currentIndex() >= 0 ? choice->currentData().toString() : QString();
}

// ---- exchange rates ----

ExchangeRatesController::ExchangeRatesController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ListController(std::move(openBooks),
                     {{u"field.currency"_s, {}, Grid::Kind::code, 120},
                      {u"field.date"_s, {}, Grid::Kind::code, 130},
                      {u"field.rate"_s, {}, Grid::Kind::amount, 160}},
                     parent) {}

// Without a reporting currency the title names the base. The text is made anew from the books at
// each call, so a changed setting shows the next time the title is asked for.
QString ExchangeRatesController::screenTitle() const {
    const QString shown = books->reportingCurrency().value_or(books->company().baseCurrency);
    return t(u"screen.exchangeRates") + u" \u00B7 "_s + t(u"currency.reportingIs", {{u"currency"_s, shown}});
}

ScreenController *ExchangeRatesController::freshCopy() {
    return new ExchangeRatesController(books);
}

bool ExchangeRatesController::mayEdit() const {
    return books->can(u"accounts.manage"_s);
}

CommandList ExchangeRatesController::moreCommands() {
    QPointer<ExchangeRatesController> self(this);
    Command remove{.id = u"delete"_s, .icon = u"trash"_s, .key = forwardDeleteKey(), .flags = controlModifier};
    // The row test belongs to this command alone; choosing the reporting currency needs no
    // selection. Both lambdas test the screen pointer first, since a command may be kept longer
    // than the screen.
    remove.isEnabled = [self] {
        return self && !self->isBusy && self->books->can(u"accounts.manage"_s) && rowSelected(*self);
    };
    remove.run = [self]() -> QCoro::Task<void> { return self ? self->deleteRate() : noWork(); };
    Command reporting{.id = u"reportingCurrency"_s, .icon = u"dollarsign.circle"_s};
    reporting.isEnabled = [self] { return self && !self->isBusy && self->books->can(u"accounts.manage"_s); };
    reporting.run = [self]() -> QCoro::Task<void> { return self ? self->chooseReportingCurrency() : noWork(); };
    return {remove, reporting};
}

QCoro::Task<QList<S::RateInfo>> ExchangeRatesController::load() {
    return books->exchangeRates(std::nullopt);
}

Grid::Row ExchangeRatesController::gridRow(const S::RateInfo &rate) const {
    return {{rate.currency, shownDay(rate.date), rate.rate}, false, 0, std::nullopt};
}

// The task is not awaited here: a QCoro coroutine starts at once and runs to its end without its
// task object. The sheet thus appears some time after this call has returned.
void ExchangeRatesController::open(const std::optional<S::RateInfo> &rate) {
    openForm(rate);
}

// The rate comes by value because the caller's reference may be gone by the time the currencies
// have arrived.
QCoro::Task<void> ExchangeRatesController::openForm(std::optional<S::RateInfo> rate) {
    QPointer<ExchangeRatesController> self(this);
    auto offered = std::make_shared<QList<S::CurrencyInfo>>();
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::function<QCoro::Task<void>()> job = [open, offered] { return loadCurrencies(open, true, offered); };
    const bool loaded = co_await runBusy(std::move(job));
    // The screen is tested before anything else touches it, as it may have been destroyed during
    // the wait. The sheet test comes after the wait because another sheet can have opened
    // meanwhile.
    if (!self || !loaded || presentsSheet(this))
        co_return;
    // The id is copied out before the rate is moved into the form below.
    const std::optional<QString> over = rate ? std::optional<QString>(rate->id) : std::nullopt;
    RateForm::Save save = [open, self, over](QString currency, kit::Day day, QString typed) {
        return savingRate(open, self, std::move(currency), std::move(day), std::move(typed), over);
    };
    auto *form = new RateForm(this, *offered, std::move(rate), std::move(save),
                              [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> ExchangeRatesController::deleteRate() {
    // The row has to exist in both the grid and the items, since the id is read from the items.
    if (!rowSelected(*this) || grid.selectedRow() >= items.size())
        co_return;
    // The rate is taken before the question: a reload meanwhile cannot change which one goes.
    const QString id = items[grid.selectedRow()].id;
    QPointer<ExchangeRatesController> self(this);
    const bool confirmed =
        co_await confirmDestructive(this, t(u"currency.deleteQuestion"), t(u"action.delete"));
    // While the question was open the screen may have gone, or another job may have started; in
    // either case nothing is deleted.
    if (!self || !confirmed || isBusy)
        co_return;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::function<QCoro::Task<void>()> job = [open, id] { return open->deleteExchangeRate(id); };
    const bool deleted = co_await runBusy(std::move(job));
    // The list is reloaded only when the job reports success; otherwise the rows stay as they
    // were.
    if (self && deleted)
        co_await reload();
}

QCoro::Task<void> ExchangeRatesController::chooseReportingCurrency() {
    QPointer<ExchangeRatesController> self(this);
    auto all = std::make_shared<QList<S::CurrencyInfo>>();
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The base currency is kept in this list, unlike the one for a rate, because picking it is how
    // the reporting currency is taken away again.
    std::function<QCoro::Task<void>()> job = [open, all] { return loadCurrencies(open, false, all); };
    const bool loaded = co_await runBusy(std::move(job));
    if (!self || !loaded || presentsSheet(this))
        co_return;
    const QString base = books->company().baseCurrency;
    ReportingCurrencyForm::Save save = [open, self](QString chosen) {
        return savingReporting(open, self, std::move(chosen));
    };
    auto *form = new ReportingCurrencyForm(this, *all, base, books->reportingCurrency().value_or(base),
                                           std::move(save),
                                           [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

// The lambda passed to the base calls send(), which reads members built after the base, so it may
// run only once construction is over.
RateForm::RateForm(QWidget *parent, QList<S::CurrencyInfo> currencies, std::optional<S::RateInfo> changed,
                   Save save, std::function<void()> cancel)
    : FormSheet(parent, kit::Texts::shared()(u"screen.exchangeRates"), u"action.save"_s, 460,
                [this] { return send(); }, std::move(cancel)),
      currency(new QComboBox), day(new DateField(kit::Day::today())), value(new QLineEdit),
      rate(std::move(changed)), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fillCurrencies(currency, currencies);
    value->setPlaceholderText(t(u"field.rate"));
    keepLeftToRight(value);
    // Without AlignAbsolute Qt would swap right for left in a right-to-left layout; with it the
    // figures stay on the right in Arabic too.
    value->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    fields()->addRow(t(u"field.currency"), currency);
    fields()->addRow(t(u"field.date"), day);
    fields()->addRow(value);
    fields()->addRow(hintLabel(t(u"currency.rateHint")));
    if (rate) {
        // A currency the choice does not offer (the base one) stays the rate's own until another is picked.
        currency->setCurrentIndex(currency->findData(rate->currency));
        day->setDay(kit::Day::fromIso(rate->date));
        value->setText(rate->rate);
    }
    applyLayoutDirection(this);
}

QCoro::Task<void> RateForm::send() {
    const std::optional<kit::Day> typed = day->day();
    // An unreadable day ends the save here with an error text key, before anything is sent.
    if (!typed)
        throw kit::ServerError(u"client.dateInvalid"_s);
    QString code = chosenCurrency(currency);
    // This is the case of a rate in a currency that the box does not offer: findData gave -1,
    // nothing is selected and the code is empty, so the rate keeps its currency. Once the user
    // picks another one, that choice wins.
    if (code.isEmpty() && rate)
        code = rate->currency;
    co_await saving(std::move(code), *typed, value->text());
}

// The day already stands at today or at the rate's own date, so typing begins in the rate field.
void RateForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    value->setFocus(Qt::OtherFocusReason);
}

ReportingCurrencyForm::ReportingCurrencyForm(QWidget *parent, QList<S::CurrencyInfo> currencies, QString base,
                                             QString chosen, Save save, std::function<void()> cancel)
    : FormSheet(parent, kit::Texts::shared()(u"field.reportingCurrency"), u"action.save"_s, 460,
                [this] { return saving(chosenCurrency(currency)); }, std::move(cancel)),
      currency(new QComboBox), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fillCurrencies(currency, currencies);
    // The choice is set after the box is filled, because a box that gets its first item selects it
    // by itself.
    currency->setCurrentIndex(currency->findData(chosen));
    fields()->addRow(t(u"field.reportingCurrency"), currency);
    fields()->addRow(hintLabel(t(u"currency.reportingHint", {{u"base"_s, base}})));
    applyLayoutDirection(this);
}

// ---- revaluation ----

RevaluationController::RevaluationController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ListController(std::move(openBooks),
                     {{u"journal.number"_s, {}, Grid::Kind::code, 100},
                      {u"field.date"_s, {}, Grid::Kind::code, 130},
                      {u"revaluation.difference"_s, {}, Grid::Kind::amount, 160},
                      {u"account.state"_s, {}, Grid::Kind::text, 120}},
                     parent) {}

QString RevaluationController::screenTitle() const {
    return t(u"screen.revaluation");
}

ScreenController *RevaluationController::freshCopy() {
    return new RevaluationController(books);
}

bool RevaluationController::mayEdit() const {
    return books->can(u"fiscal.manage"_s);
}

CommandList RevaluationController::moreCommands() {
    QPointer<RevaluationController> self(this);
    Command cancel{.id = u"voidDocument"_s, .icon = u"xmark.octagon"_s};
    cancel.isEnabled = [self] {
        if (!self || self->isBusy || !self->books->can(u"fiscal.manage"_s) || !rowSelected(*self))
            return false;
        // The row is compared with the items before it is used as an index. A revaluation that is
        // already voided does not enable the command.
        const int row = self->grid.selectedRow();
        return row < self->items.size() && !self->items[row].isVoided;
    };
    cancel.run = [self]() -> QCoro::Task<void> { return self ? self->voidSelected() : noWork(); };
    return {cancel};
}

QCoro::Task<QList<S::RevaluationInfo>> RevaluationController::load() {
    return books->revaluations();
}

// The state cell has a text only for a voided revaluation; one that still stands leaves it blank.
Grid::Row RevaluationController::gridRow(const S::RevaluationInfo &revaluation) const {
    return {{revaluation.number, shownDay(revaluation.date), shownAmount(revaluation.difference),
             revaluation.isVoided ? t(u"journal.status.voided") : QString()},
            false,
            0,
            std::nullopt};
}

// A posted revaluation has no sheet to edit it: opening an existing row does nothing, and only a
// call without one brings up the form.
void RevaluationController::open(const std::optional<S::RevaluationInfo> &revaluation) {
    if (revaluation || presentsSheet(this))
        return;
    QPointer<RevaluationController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    RevaluationForm::Save save = [open, self](kit::Day day) { return posting(open, self, std::move(day)); };
    // The form gets the books as well as the save callback, since it fetches its previews itself.
    auto *form = new RevaluationForm(this, books, std::move(save),
                                     [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> RevaluationController::voidSelected() {
    if (!rowSelected(*this) || grid.selectedRow() >= items.size())
        co_return;
    // The id is copied before the question, so a reload behind the dialog cannot redirect the void
    // to another row.
    const QString id = items[grid.selectedRow()].id;
    QPointer<RevaluationController> self(this);
    const bool confirmed =
        co_await confirmDestructive(this, t(u"revaluation.voidQuestion"), t(u"action.voidDocument"));
    // This is checked again after the question: the screen may be gone, or a job may have started
    // while the dialog stood open.
    if (!self || !confirmed || isBusy)
        co_return;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::function<QCoro::Task<void>()> job = [open, id] { return open->voidRevaluation(id); };
    const bool voided = co_await runBusy(std::move(job));
    if (self && voided)
        co_await reload();
}

// lineRows is built on lines, and members are initialised in the order of their declaration, so
// the class has to declare lines first.
RevaluationForm::RevaluationForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> openBooks, Save save,
                                 std::function<void()> cancel)
    : FormSheet(parent, kit::Texts::shared()(u"screen.revaluation"), u"action.post"_s, 460,
                [this] { return send(); }, std::move(cancel)),
      day(new DateField(std::nullopt)), books(std::move(openBooks)), saving(std::move(save)),
      failure(new QLabel), lines(new QWidget), lineRows(new QFormLayout(lines)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(t(u"report.upTo"), day);
    fields()->addRow(hintLabel(t(u"revaluation.hint")));
    failure->setTextFormat(Qt::PlainText);
    failure->setWordWrap(true);
    setTone(failure, Tone::warning);
    failure->hide();
    fields()->addRow(failure);
    lineRows->setContentsMargins(0, 0, 0, 0);
    lines->hide();
    fields()->addRow(lines);
    applyLayoutDirection(this);
    // The connection is made before the day is set below. The other way round, the opening day
    // would raise no textChanged here and the sheet would start without a preview.
    connect(day, &QLineEdit::textChanged, this, [this] { dayTyped(); });
    // The sheet opens on the working day and previews it at once.
    day->setDay(books->workingDay());
}

void RevaluationForm::dayTyped() {
    const std::optional<kit::Day> typed = day->day();
    // An incomplete day keeps what is shown; the same day is not asked twice.
    if (!typed || asked == typed->iso())
        return;
    // The day is noted before the request starts, because previewOf compares its answer with it.
    // Until that answer arrives answered is false, while the earlier preview may still be showing.
    asked = typed->iso();
    answered = false;
    previewOf(*typed);
}

// Answers may come back in any order. If day A is asked and then day B, asked holds B: the answer
// for A no longer matches and is dropped, whether it comes before or after the one for B. The
// books are copied to a local so that they outlive the form during the wait.
QCoro::Task<void> RevaluationForm::previewOf(kit::Day wanted) {
    QPointer<RevaluationForm> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::optional<S::RevaluationPreview> preview;
    QString error;
    // Nobody awaits this coroutine, so a failure is caught here and turned into a text for the
    // sheet. Either the preview is filled or the error is.
    try {
        preview = co_await open->revaluationPreview(wanted);
    } catch (...) {
        error = kit::Texts::shared().error(std::current_exception());
    }
    // An answer for a day no longer asked for is dropped.
    if (!self || asked != wanted.iso())
        co_return;
    answered = true;
    showPreview(preview, error);
}

// Replaces all that the previous answer left: the error text, the account rows and the total. With
// an error there is no preview, so the rows are emptied and hidden and only the message remains.
void RevaluationForm::showPreview(const std::optional<S::RevaluationPreview> &preview, const QString &error) {
    kit::Texts &t = kit::Texts::shared();
    failure->setText(error);
    failure->setVisible(!error.isEmpty());
    keepWholeHeight(failure, sheetText);
    // Removing a row also deletes its widgets and moves the later rows up, so the first row is
    // taken until none is left.
    while (lineRows->rowCount() > 0)
        lineRows->removeRow(0);
    lines->setVisible(preview.has_value());
    if (!preview) {
        refit();
        return;
    }
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Each label gets its own copy of the fixed-width font, so the bold of the total does not
    // spread to the account rows.
    const auto amountLabel = [&](const QString &text, bool bold) {
        auto *label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        QFont font = digits;
        font.setBold(bold);
        label->setFont(font);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keepLeftToRight(label);
        return label;
    };
    // Each account adds exactly two spanning rows, which shownLines pairs up again. For 100 USD at
    // a rate of 3.75 the caption ends in the balance, USD, the multiplication sign and 3.75; the
    // row below shows the book value, an arrow and the revalued amount. All figures come from the
    // server's preview, none is computed here.
    for (const S::RevaluationLine &line : preview->lines) {
        // The balance, its currency and the rate read left to right as one piece in Arabic too.
        auto *caption = new QLabel(line.code + u' ' + t.name(line.nameAr, line.nameEn) + u" \u00B7 \u2066"_s +
                                   shownAmount(line.balance) + u' ' + line.currency + u" \u00D7 "_s + line.rate +
                                   u'\u2069');
        caption->setTextFormat(Qt::PlainText);
        keepWholeHeight(caption, sheetText);
        // The account on a line of its own, its two values under it: neither is ever cut.
        lineRows->addRow(caption);
        lineRows->addRow(amountLabel(shownAmount(line.book) + u" \u2192 "_s + shownAmount(line.revalued), false));
    }
    // The total has a label and a field instead of a spanning widget, and that is how shownLines
    // tells it from an account.
    auto *total = new QLabel(t(u"revaluation.difference"));
    lineRows->addRow(total, amountLabel(shownAmount(preview->difference), true));
    // These labels were made after the constructor had applied the direction, so it is applied
    // again to their container.
    applyLayoutDirection(lines);
    // Through the sheet, so that a long preview scrolls within the window rather than growing past it.
    refit();
}

// Gives the preview as text, one entry for each account and one for the total. With one account,
// rows 0 and 1 span and row 2 is labelled, which makes two entries: the caption with its values,
// then the difference with its amount.
QStringList RevaluationForm::shownLines() const {
    QStringList shown;
    // isHidden tells whether the lines themselves were hidden, so the answer does not depend on
    // the sheet being on screen.
    if (lines->isHidden())
        return shown;
    // Each account spans two rows (its caption, then its values); the difference is one labelled row.
    QString pending;
    for (int row = 0; row < lineRows->rowCount(); ++row) {
        QLayoutItem *spanning = lineRows->itemAt(row, QFormLayout::SpanningRole);
        if (spanning) {
            const QString text = qobject_cast<QLabel *>(spanning->widget())->text();
            // An empty pending means that this row is a caption, otherwise it is the values row
            // that completes the pair. A caption is never empty, as it has fixed separators in it,
            // so the two cannot be confused.
            if (pending.isEmpty()) {
                pending = text;
            } else {
                shown.append(pending + u" | "_s + text);
                pending.clear();
            }
            continue;
        }
        const auto *caption = qobject_cast<QLabel *>(lineRows->itemAt(row, QFormLayout::LabelRole)->widget());
        const auto *value = qobject_cast<QLabel *>(lineRows->itemAt(row, QFormLayout::FieldRole)->widget());
        shown.append(caption->text() + u" | "_s + value->text());
    }
    return shown;
}

// Empty when the last answer shown was a preview or none has come yet. After a change of day the
// former text stays until the new answer replaces it.
QString RevaluationForm::previewError() const {
    return failure->text();
}

// The day is read from the field at this moment. Only the day is passed on, not the figures of the
// preview; an incomplete one throws before anything is posted.
QCoro::Task<void> RevaluationForm::send() {
    const std::optional<kit::Day> typed = day->day();
    if (!typed)
        throw kit::ServerError(u"client.dateInvalid"_s);
    co_await saving(*typed);
}

} // namespace ui
