/*
 * Shows the asset register as a report: the filter controls are turned into search criteria, the
 * server answers with rows and totals, and the grid draws them. The criteria live in one shared
 * member that is refreshed from the controls at each load, and the copy, the file export and the
 * depreciation entry all work from it. Making a journal entry therefore reads the filter bar
 * first, then prepares the draft in a busy job, asks when the month already has an entry, and
 * opens the draft on a new screen. After each wait, code that still needs the screen checks a
 * guarded pointer, since the screen can be closed meanwhile.
 */
#include "AccountingUI/assets/AssetReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/JournalSearch.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/journals/JournalEntryController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The orders offered: every one but the server's "null".
const QList<S::AssetSort> &sortsOffered() {
    // The position in this list is also the index in the sort box: the constructor fills the box
    // in this order and load maps the chosen index back through it.
    static const QList<S::AssetSort> sorts = {
        S::AssetSort::code,     S::AssetSort::name,     S::AssetSort::purchaseDate, S::AssetSort::assetType,
        S::AssetSort::location, S::AssetSort::cost,     S::AssetSort::lifeYears,    S::AssetSort::yearly,
        S::AssetSort::monthly,  S::AssetSort::employee,
    };
    return sorts;
}

QList<Grid::Column> registerColumns() {
    using K = Grid::Kind;
    // The order is a contract: assetCell and totalCells address columns by position, so inserting
    // one here means renumbering both. With 13 columns, cost is 7 and net is 12.
    return {
        {u"asset.code"_s, {}, K::code, 70},         {u"asset.name"_s, {}, K::text, 170},
        {u"asset.purchaseDate"_s, {}, K::code, 90}, {u"asset.assetType"_s, {}, K::text, 90},
        {u"asset.supplier"_s, {}, K::text, 120},    {u"asset.location"_s, {}, K::text, 95},
        {u"asset.employee"_s, {}, K::text, 95},     {u"asset.cost"_s, {}, K::amount, 95},
        {u"asset.lifeYears"_s, {}, K::code, 85},    {u"asset.yearly"_s, {}, K::amount, 100},
        {u"asset.monthly"_s, {}, K::amount, 100},   {u"asset.accumulated"_s, {}, K::amount, 110},
        {u"asset.net"_s, {}, K::amount, 95},
    };
}

// The field is made without a parent because it is built in the initialiser list; the
// constructor's body hands it to the screen, which then owns it.
QLineEdit *textField(const QString &text, int width) {
    auto *field = new QLineEdit(text);
    field->setFixedWidth(width);
    return field;
}

// Taking the books by value keeps them alive in the coroutine's frame for the whole upload, even
// if the screen that started it is gone.
QCoro::Task<S::ImportResult> sendAssets(std::shared_ptr<kit::CompanyBooks> books, QByteArray bytes,
                                        bool checkOnly) {
    const S::ImportResult result = co_await books->importAssets(std::move(bytes), checkOnly);
    co_return result;
}

// The pointer is null once the screen is destroyed, so an import that finishes after closing reads
// nothing again.
QCoro::Task<void> reread(QPointer<AssetReportController> screen) {
    if (screen)
        co_await screen->readFilterBar();
}

} // namespace

// The text fields are initialised from the member "wanted", not from the moved-from parameter, so
// "wanted" must stay declared before them in the class. Without a purchase period in the criteria,
// the two date fields start from the report filter's days while the check box stays clear.
AssetReportController::AssetReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                             kit::AssetSearch start, kit::ReportFilter reportFilter,
                                             QWidget *parent)
    : ReportController(std::move(openBooks), reportFilter, parent), wanted(std::move(start)),
      codeFrom(textField(wanted.codeFrom, 80)), codeTo(textField(wanted.codeTo, 80)),
      nameField(textField(wanted.name, 190)), supplierField(textField(wanted.supplier, 150)),
      employeeField(textField(wanted.employee, 150)),
      boughtFrom(new DateField(wanted.bought ? wanted.bought->from : reportFilter.from)),
      boughtTo(new DateField(wanted.bought ? wanted.bought->to : reportFilter.to)), byDate(new QCheckBox),
      presence(new QComboBox), sort(new QComboBox), count(makeTotalPair(u"asset.count"_s, this)),
      table(fittedHeadings(registerColumns())) {
    for (QWidget *view : std::initializer_list<QWidget *>{codeFrom, codeTo, nameField, supplierField,
                                                          employeeField, boughtFrom, boughtTo, byDate,
                                                          presence, sort, count.label, count.value})
        view->setParent(this);
    byDate->setText(t(u"asset.boughtBetween"));
    byDate->setChecked(wanted.bought.has_value());
    presence->addItem(t(u"report.all"));
    presence->addItem(t(u"asset.exists"));
    presence->addItem(t(u"asset.isSold"));
    // Index 0 is no restriction, 1 is not sold and 2 is sold; load decodes the same three
    // positions.
    presence->setCurrentIndex(!wanted.isSold ? 0 : (*wanted.isSold ? 2 : 1));
    for (S::AssetSort each : sortsOffered())
        sort->addItem(t(u"assetSort."_s + api::tableOf<S::AssetSort>().wires[int(each)]));
    // A sort that isn't offered gives -1 from indexOf, which is raised to 0, so the box falls back
    // to code.
    sort->setCurrentIndex(std::max(0, int(sortsOffered().indexOf(wanted.sort))));
    // The signals clicked and activated come only from the user, not from setChecked or
    // setCurrentIndex, so filling the controls above starts no reading.
    connect(byDate, &QCheckBox::clicked, this, &AssetReportController::chosenByMouse);
    connect(presence, &QComboBox::activated, this, &AssetReportController::chosenByMouse);
    connect(sort, &QComboBox::activated, this, &AssetReportController::chosenByMouse);
    table.onOpen = [this](int row) { openRow(row); };
    // The totals row sits at index rows.size(), so it gets an empty text here and shows the texts
    // stored in its own row. The const access keeps the list from detaching, which could copy
    // every row for one cell.
    table.cellSource = [this](int row, int column) {
        return report && row < report->rows.size() ? assetCell(std::as_const(report->rows)[row], column)
                                                   : QString();
    };
    table.onSelect = [this] {
        if (onChange)
            onChange();
    };
}

// Only the end day is replaced by the working day; the books' start day stays and prefills the
// purchase-date field.
AssetReportController *AssetReportController::standard(const std::shared_ptr<kit::CompanyBooks> &books) {
    kit::ReportFilter filter = books->reportFilter();
    filter.to = books->workingDay();
    return new AssetReportController(books, kit::AssetSearch(), filter);
}

// The copy starts from the criteria as last stored, so text typed since the last load isn't
// carried over.
ReportController *AssetReportController::makeCopy() {
    return new AssetReportController(books, wanted, filter);
}

QList<QWidget *> AssetReportController::filterViews() {
    return {captionLabel(u"asset.code"_s),
            codeFrom,
            codeTo,
            captionLabel(u"asset.name"_s),
            nameField,
            captionLabel(u"asset.supplier"_s),
            supplierField,
            captionLabel(u"asset.employee"_s),
            employeeField};
}

QList<QWidget *> AssetReportController::secondRowViews() {
    return {byDate,   boughtFrom,
            boughtTo, captionLabel(u"asset.presence"_s),
            presence, captionLabel(u"report.order"_s),
            sort};
}

// The purchase dates count as inputs only while the box is ticked, matching load, which ignores
// them otherwise.
QList<QLineEdit *> AssetReportController::inputFields() {
    QList<QLineEdit *> fields{codeFrom, codeTo, nameField, supplierField, employeeField};
    if (byDate->isChecked())
        fields << boughtFrom << boughtTo;
    fields.append(ReportController::inputFields());
    return fields;
}

QString AssetReportController::assetCell(const S::AssetView &view, int column) {
    const S::AssetCard &card = view.card;
    switch (column) {
    case 0:
        return card.code;
    case 1:
        return card.name;
    case 2:
        return shownDay(card.purchaseDate);
    case 3:
        return card.assetType.value_or(QString());
    case 4:
        return card.supplier.value_or(QString());
    case 5:
        return card.location.value_or(QString());
    case 6:
        return card.employee.value_or(QString());
    case 7:
        return amountCell(card.cost);
    case 8:
        return card.lifeYears ? QString::number(*card.lifeYears) : QString();
    case 9:
        return amountCell(view.yearly);
    case 10:
        return amountCell(view.monthly);
    case 11:
        return amountCell(view.accumulated);
    case 12:
        return shownAmount(view.net);
    default:
        return {};
    }
}

// Columns without a total stay empty; the word for the total goes in the name column.
QStringList AssetReportController::totalCells(const S::AssetTotals &totals) {
    QStringList cells(13);
    cells[1] = kit::text(u"report.total"_s);
    cells[7] = amountCell(totals.cost);
    cells[9] = amountCell(totals.yearly);
    cells[10] = amountCell(totals.monthly);
    cells[11] = amountCell(totals.accumulated);
    cells[12] = amountCell(totals.net);
    return cells;
}

void AssetReportController::showReport(S::AssetReport reply) {
    // The report is stored before the grid reloads because cellSource reads the rows from it.
    // Three assets give four grid rows with the totals at index 3; no assets give no rows and no
    // totals. The count shown leaves the totals row out.
    report = std::move(reply);
    // The assets' rows carry no texts (the grid asks for those it shows); the totals row carries its own.
    table.emptyRows(report->rows.size() + (report->rows.isEmpty() ? 0 : 1));
    if (!table.rows.isEmpty())
        table.rows.last() = Grid::Row{totalCells(report->totals), true};
    count.value->setText(QString::number(report->rows.size()));
    table.reload();
}

QCoro::Task<void> AssetReportController::load(kit::ReportFilter loaded) {
    QPointer<AssetReportController> self(this);
    wanted.codeFrom = codeFrom->text();
    wanted.codeTo = codeTo->text();
    wanted.name = nameField->text();
    wanted.supplier = supplierField->text();
    wanted.employee = employeeField->text();
    const int shown = presence->currentIndex();
    wanted.isSold = shown == 1 ? std::optional(false) : shown == 2 ? std::optional(true) : std::nullopt;
    const int order = sort->currentIndex();
    // An index outside the list, such as -1 for no choice, sorts by code.
    wanted.sort = order >= 0 && order < sortsOffered().size() ? sortsOffered()[order] : S::AssetSort::code;
    // The period is cleared first and set again only when the box is ticked and both days can be
    // read, so one missing day means no restriction by purchase date.
    wanted.bought.reset();
    if (byDate->isChecked())
        if (const std::optional<kit::Day> from = boughtFrom->day(), to = boughtTo->day(); from && to)
            wanted.bought = kit::Day::Period{*from, *to};
    S::AssetReport reply = co_await books->assets(wanted, loaded.to);
    // The screen may have been destroyed during the request, so no member may be touched before
    // this check.
    if (!self)
        co_return;
    showReport(std::move(reply));
}

QCoro::Task<kit::TypedFile> AssetReportController::typedFile(S::ReportFormat format) {
    return books->assetsFile(wanted, filter.to, format);
}

CommandList AssetReportController::moreCommands() {
    // The commands can outlive the screen, so their closures hold a guarded pointer: once it is
    // null they are disabled, and running them does nothing.
    QPointer<AssetReportController> self(this);
    Command journal{.id = u"makeJournal"_s, .icon = u"square.and.pencil"_s};
    journal.isEnabled = [self] {
        return self && !self->isBusy && self->books->can(u"journals.edit"_s) &&
               self->books->can(u"journals.view"_s);
    };
    journal.run = [self]() -> QCoro::Task<void> { return self ? self->makeJournal() : noWork(); };
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = [self] { return self && !self->isBusy && self->books->can(u"assets.manage"_s);
};
import.run = [self]()->QCoro::Task<void> { return self ? self->importAssets() : noWork();
}; // namespace ui
return {std::nullopt, journal, import};
}

void AssetReportController::search() {
    nameField->setFocus(Qt::ShortcutFocusReason);
    nameField->selectAll();
}

QCoro::Task<void> AssetReportController::makeJournal() {
    QPointer<AssetReportController> self(this);
    // Reading the bar first brings the criteria and the day up to date with what is typed; a
    // failed reading ends the command.
    const bool read = co_await readFilterBar();
    if (!read || !self)
        co_return;
    // The busy job reports only success or failure, so its result comes back through this member.
    // Clearing it first means a value found afterwards belongs to this run.
    prepared.reset();
    std::function<QCoro::Task<void>()> job = [this, search = wanted, of = filter.to] {
        return prepareJournal(search, of);
    };
    const bool ready = co_await runBusy(std::move(job));
    if (!self || !ready || !prepared)
        co_return;
    Prepared made = std::move(*prepared);
    prepared.reset();
    // The server would take a second entry for the month; the user decides whether one is meant.
    if (made.savedNumber || made.hasDraft) {
        // A saved entry takes precedence over an open draft, since its number can be named in the
        // question.
        const QString question = made.savedNumber
                                     ? t(u"asset.journalExists"_s, {{u"number"_s, *made.savedNumber}})
                                     : t(u"asset.journalDrafted"_s, {{u"month"_s, made.month}});
        const bool again = co_await confirmDestructive(this, question, t(u"action.makeJournal"));
        if (!again || !self)
            co_return;
    }
    if (!app)
        co_return;
    auto *journal = new JournalEntryController(books);
    app->push(journal);
    journal->start(std::move(made.draft), std::nullopt, S::EntryKind::standard);
    // Remembering the screen lets the next run for the same month notice the draft; a later one
    // for that month replaces it, and the pointer turns null when the screen is destroyed.
    openedDrafts[made.month] = journal;
}

QCoro::Task<void> AssetReportController::prepareJournal(kit::AssetSearch search, kit::Day of) {
    QPointer<AssetReportController> self(this);
    kit::JournalDraft draft = co_await books->depreciation(std::move(search), of);
    // The month isn't padded, so March 2025 gives "3/2025"; this text is the key of openedDrafts.
    const QString month = QString::number(of.month()) + u'/' + QString::number(of.year());
    kit::JournalSearch saved;
    saved.month = of.month();
    saved.year = of.year();
    saved.text = draft.description;
    const S::JournalPage page = co_await books->journals(std::move(saved), 1);
    if (!self)
        co_return;
    // The search result is narrowed to entries whose description equals the draft's exactly, and
    // the first match wins. Its text number is preferred, with the plain number used when that is
    // empty.
    std::optional<QString> number;
    for (const S::JournalSummary &entry : page.items)
        if (!number && entry.description.value_or(QString()) == draft.description)
            number = entry.numberText.isEmpty() ? QString::number(entry.number) : entry.numberText;
    // An unknown month yields a null pointer, which counts as no draft. A screen whose entry has
    // been saved doesn't count either.
    const QPointer<JournalEntryController> opened = openedDrafts.value(month);
    const bool hasDraft = opened && !opened->saved;
    prepared = Prepared{std::move(draft), month, number, hasDraft};
}

QCoro::Task<void> AssetReportController::importAssets() {
    QPointer<AssetReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    Send send = [open](QByteArray bytes, bool checkOnly) {
        return sendAssets(open, std::move(bytes), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> { return reread(self); };
    co_await importFile(std::move(send), std::move(completed));
}

// The row must be below rows.size(), so opening the totals row does nothing.
void AssetReportController::openRow(int row) {
    if (!report || row < 0 || row >= report->rows.size() || !app || !app->openBooks())
        return;
    // The shell brings forward a card that shows the asset in any tab, or reads it as of the working day.
    app->showDocument(u"asset"_s, report->rows[row].id);
}

void AssetReportController::chosenByMouse() {
    readFilterBar();
}

void AssetReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    // Showing the screen again keeps a report already loaded; without one, each showing tries
    // again.
    if (report || isBusy)
        return;
    QPointer<AssetReportController> self(this);
    // The zero timer puts the first reading off until the event loop runs again, after this event
    // is handled. The conditions are tested once more because a load may have started in between.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->report && !self->isBusy)
            self->refreshAndFocus();
    });
}

} // namespace ui
