/*
 * Runs the employee reports, payroll among them: it turns the filter bar into report options, asks
 * the company's books for the table and shows the reply in the grid. The options member is the
 * shared state: showOptions writes it into the bar's widgets and readOptions takes it back, so
 * code that changes options must call showOptions before the next load. The last reply stays in
 * table, through which a selected grid row finds the document or payslip it links to. Work that
 * waits on the books holds the screen by a QPointer and checks it afterwards, since the screen may
 * be gone by then.
 */
#include "AccountingUI/hr/EmployeeReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/MoreNote.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/hr/EmployeeReportForms.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Sort = S::EmployeeReportSort;

// The payroll table's columns that a narrow window leaves out, and the one never shown.
constexpr int narrowPayrollWidth = 1480;

// A free coroutine with its arguments by value, so they live in its own frame for as long as it
// waits; captures of a coroutine lambda would die with the lambda. The holder is filled only after
// a successful read and stays empty if the read throws.
QCoro::Task<void> fetchRates(std::shared_ptr<kit::CompanyBooks> books,
                             std::shared_ptr<std::optional<S::PayrollRates>> into) {
    S::PayrollRates rates = co_await books->payrollRates();
    *into = std::move(rates);
}

// Closes the sheet and rereads the report only once the save has succeeded. If it throws, neither
// step runs here and the exception goes to whoever awaits the task.
QCoro::Task<void> savingRates(std::shared_ptr<kit::CompanyBooks> books,
                              QPointer<EmployeeReportController> screen, S::PayrollRates rates) {
    co_await books->save(std::move(rates));
    dismissAllSheets(QPointer<QWidget>(screen.data()));
    if (screen)
        screen->readFilterBar();
}

QCoro::Task<void> reread(QPointer<EmployeeReportController> screen) {
    if (screen)
        co_await screen->readFilterBar();
}

// Selects the entry whose data equals the value. Entry 0 is "all" in both lists this serves, and
// it is also the fallback when no value is given or the value is no longer in the list, where
// findData returns -1.
void selectData(QComboBox *choice, const std::optional<QString> &value) {
    const int at = value ? choice->findData(*value) : -1;
    choice->setCurrentIndex(at > 0 ? at : 0);
}

} // namespace

// Given options are taken as they are, which is how a copy or a caller fixes the period. The month
// and sort lists must be filled before showOptions selects by index, and the sections come later,
// when loadSections finishes.
EmployeeReportController::EmployeeReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                   S::EmployeeReport kind,
                                                   std::optional<kit::EmployeeReportOptions> given,
                                                   QWidget *parent)
    : ReportController(openBooks, openBooks->reportFilter(), parent), report(kind),
      options(given.value_or(kit::EmployeeReportOptions())), yearField(new QLineEdit(this)),
      month(new QComboBox(this)), person(new QComboBox(this)), section(new QComboBox(this)),
      sort(new QComboBox(this)), more(new QLabel(this)) {
    // A payroll report needs a month, so without given options it starts at the month of the
    // books' working day.
    if (!given && report == S::EmployeeReport::payroll) {
        const kit::Day working = books->workingDay();
        options.year = working.year();
        options.month = working.month();
    }
    yearField->setFixedWidth(60);
    yearField->setAlignment(Qt::AlignCenter);
    keepLeftToRight(yearField);
    // This entry decides how index and month relate. With "all" at 0, index 3 is March; payroll
    // has no such entry, so there March is index 2. showOptions and readOptions both depend on it.
    if (report != S::EmployeeReport::payroll)
        month->addItem(t(u"report.all"));
    for (int each = 1; each <= 12; ++each)
        month->addItem(QString::number(each));
    const bool plainSorts = report == S::EmployeeReport::personal || report == S::EmployeeReport::payroll;
    for (Sort choice : sortChoices(report))
        sort->addItem(plainSorts ? t(choice == Sort::number ? u"employee.number" : u"employee.name")
                                 : t(u"employeeReportSort."_s + api::wire(choice)));
    QPointer<EmployeeReportController> self(this);
    // The activated signal comes only from the user's own choice, not from setCurrentIndex or
    // clear, so showOptions can refill these lists without starting a read each time.
    for (QComboBox *choice : {month, person, section, sort})
        connect(choice, &QComboBox::activated, this, [self] {
            if (self)
                self->readFilterBar();
        });
    makeMoreNote(more);
    wireGrid(shown, this, [this](int) { openSelectedRow(); });
    showOptions();
    loadSections();
}

// The order of this list is the order of the entries in the sort box. showOptions and readOptions
// translate between a sort and its index through it, so the box must be filled from the same list.
QList<Sort> EmployeeReportController::sortChoices(S::EmployeeReport kind) {
    if (kind == S::EmployeeReport::personal || kind == S::EmployeeReport::payroll)
        return {Sort::number, Sort::name};
    return {Sort::number, Sort::date, Sort::employee, Sort::name};
}

// Started from the constructor without being awaited: a QCoro task begins running at once. The
// shared pointer to the books is copied first so that they stay alive during the wait even if the
// screen is deleted.
QCoro::Task<void> EmployeeReportController::loadSections() {
    QPointer<EmployeeReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<S::SectionView> read;
    try {
        read = co_await open->employeeSections();
    } catch (...) {
        // Without the sections the choice offers all of them; the report itself still loads.
    }
    if (!self)
        co_return;
    sections = std::move(read);
    // The section box can now select options.sectionId by its id; before this it had no entry for
    // it and showed "all".
    showOptions();
}

QString EmployeeReportController::screenTitle() const {
    return t(u"employeeReport."_s + api::wire(report));
}

// Passing the options makes the copy keep this report's period and criteria; without them a
// payroll copy would return to the working month.
ReportController *EmployeeReportController::makeCopy() {
    return new EmployeeReportController(books, report, options);
}

QList<QWidget *> EmployeeReportController::filterViews() {
    return {captionLabel(u"employee.month"_s),
            month,
            yearField,
            captionLabel(u"employee.section"_s),
            section,
            captionLabel(u"employee.name"_s),
            person,
            captionLabel(u"report.order"_s),
            sort,
            more};
}

// Writes options into the bar, rebuilding the section and person lists on the way. Since clear
// drops the selection, each is selected again after its refill.
void EmployeeReportController::showOptions() {
    const bool payroll = report == S::EmployeeReport::payroll;
    // March is index 3 in a list that begins with "all" and index 2 in payroll's. An absent month
    // gives index 0.
    month->setCurrentIndex(!options.month ? 0 : static_cast<int>(*options.month) - (payroll ? 1 : 0));
    yearField->setText(options.year ? QString::number(*options.year) : QString());
    section->clear();
    section->addItem(t(u"report.all"));
    for (const S::SectionView &each : std::as_const(sections))
        section->addItem(t.name(each.section.nameAr, each.section.nameEn), each.id);
    selectData(section, options.sectionId);
    person->clear();
    person->addItem(t(u"report.all"));
    for (const S::AccountInfo &each : books->employees())
        person->addItem(each.code + u' ' + t.name(each.nameAr, each.nameEn), each.id);
    selectData(person, options.accountId);
    // indexOf returns -1 for a sort this report does not offer; the first choice is shown then.
    const int sortAt = static_cast<int>(sortChoices(report).indexOf(options.sort));
    sort->setCurrentIndex(std::max(0, sortAt));
    showMoreNote(more, options.hasMore());
}

// Reads the year field: empty gives no year, anything else must be a whole number from 1900 to
// 2200 or the call throws. Surrounding spaces and a leading sign are accepted, so " +2024 " gives
// 2024, while "20x4", "1899" and a lone "+" throw.
std::optional<qint64> EmployeeReportController::typedYear(const QString &text) {
    const QString year = kit::Digits::latin(text).trimmed();
    if (year.isEmpty())
        return std::nullopt;
    const qsizetype digitsFrom = year.startsWith(u'+') || year.startsWith(u'-') ? 1 : 0;
    bool whole = year.size() > digitsFrom;
    for (qsizetype at = digitsFrom; whole && at < year.size(); ++at)
        whole = year[at] >= u'0' && year[at] <= u'9';
    bool fits = false;
    // The conversion fails on a digit string too long for 64 bits, which then throws like any
    // other invalid year.
    const qint64 number = whole ? year.toLongLong(&fits) : 0;
    if (!fits || number < 1900 || number > 2200)
        throw kit::ServerError(u"employee.monthInvalid"_s);
    return number;
}

// Takes the bar back into options. Both checks of the year come before the first assignment, so a
// throw leaves options as they were. Only the criteria with a widget on the bar are replaced;
// anything else in options survives.
void EmployeeReportController::readOptions() {
    const std::optional<qint64> year = typedYear(yearField->text());
    const bool payroll = report == S::EmployeeReport::payroll;
    if (!year && payroll)
        throw kit::ServerError(u"employee.monthInvalid"_s);
    options.year = year;
    const int monthAt = month->currentIndex();
    // Payroll index 0 is January, so index 2 gives 3, and even an empty selection of -1 gives 1.
    // Elsewhere the index is already the month number, and 0 means no month.
    if (payroll)
        options.month = std::max(0, monthAt) + 1;
    else
        options.month = monthAt > 0 ? std::optional<qint64>(monthAt) : std::nullopt;
    // Until the sections arrive the choice holds only "all": the criterion stays as it was.
    if (!sections.isEmpty())
        options.sectionId = chosenString(section);
    options.accountId = chosenString(person);
    const QList<Sort> choices = sortChoices(report);
    const int sortAt = sort->currentIndex();
    options.sort = sortAt >= 0 && sortAt < choices.size() ? choices[sortAt] : choices.first();
}

// The base filter is ignored, because this report keeps its criteria in options. An invalid year
// throws inside the coroutine, before the request is made, and reaches the awaiting caller.
QCoro::Task<void> EmployeeReportController::load(kit::ReportFilter) {
    readOptions();
    QPointer<EmployeeReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::TableView reply = co_await open->employeeReport(report, options);
    if (!self)
        co_return;
    showReply(std::move(reply));
}

// Keeps the reply in table before filling the grid, because selectedLink looks rows up there.
void EmployeeReportController::showReply(S::TableView loaded) {
    table = std::move(loaded);
    const S::TableView &reply = *table;
    const bool payroll = report == S::EmployeeReport::payroll;
    QList<Grid::Column> columns;
    for (const S::TableColumn &column : reply.columns) {
        const bool isAmount = column.kind == S::CellKind::amount;
        // Amount and text keep their kinds; every other cell kind, dates included, is shown as a
        // code, with dates marked by the last flag.
        const Grid::Kind kind = isAmount                           ? Grid::Kind::amount
                                : column.kind == S::CellKind::text ? Grid::Kind::text
                                                                   : Grid::Kind::code;
        // Payroll packs its columns tighter: a text column of width 20 gets 118 here and 148 in
        // the other reports. Outside payroll a minimum applies, so a width of 4, which would give
        // 29.6, is raised to 40, or to 76 for an amount.
        const double width = payroll ? (isAmount ? 66 : column.width * 5.9)
                                     : std::max(column.width * 7.4, isAmount ? 76.0 : 40.0);
        columns.append({column.title, {}, kind, width, true, false, column.kind == S::CellKind::date});
    }
    // Rows that come again under the same columns leave them standing, as in every report.
    if (columns != shown.columns())
        shown.setColumns(columns);
    // The payroll table shows its third to sixth columns only where they fit; a shorter table shows whole.
    if (payroll && reply.columns.size() >= 6) {
        const bool narrow = width() < narrowPayrollWidth;
        // Indexes count from 0. Index 3 is hidden at any width; 2, 4 and 5 are hidden only below
        // narrowPayrollWidth and are shown again by a reply that arrives when the screen is wide
        // enough.
        for (int at = 2; at <= 5; ++at)
            shown.table()->setColumnHidden(at, at == 3 || narrow);
    }
    // The grid formats only the rows it shows, from its own share of the table.
    shown.serveRows(std::make_shared<const S::TableView>(reply), false);
    // A day cut short reads as another day: its columns widen to the days shown.
    QList<Grid::Fit> days;
    for (int at = 0; at < reply.columns.size(); ++at)
        if (reply.columns[at].kind == S::CellKind::date)
            days.append({at, 160});
    shown.fitToContents(days);
}

QCoro::Task<kit::TypedFile> EmployeeReportController::typedFile(S::ReportFormat format) {
    return books->employeeReportFile(report, options, format);
}

// Uses the grid's row number directly as an index into table, so both must keep the same row
// order. No selection, no reply yet or a row beyond either list gives no link.
std::optional<S::RowLink> EmployeeReportController::selectedLink() const {
    const int row = shown.selectedRow();
    if (row < 0 || row >= shown.rows.size() || !table || row >= table->rows.size())
        return std::nullopt;
    return table->rows[row].link;
}

void EmployeeReportController::openSelectedRow() {
    const std::optional<S::RowLink> link = selectedLink();
    if (link && app)
        app->showDocument(link->_type, link->id);
}

// The extra commands depend on the report: personal has the cards export and the import, payroll
// has payslips and rates, the others none. The closures hold the screen by QPointer and test it,
// since they may be called after it is deleted.
CommandList EmployeeReportController::moreCommands() {
    QPointer<EmployeeReportController> self(this);
    const auto idle = [self] { return self && !self->isBusy; };
    const auto managing = [self] { return self && !self->isBusy && self->books->can(u"employees.manage"_s); };
    const std::shared_ptr<kit::CompanyBooks> open = books;
    if (report == S::EmployeeReport::personal) {
        Command cards = servedExportCommand(this, {u"cardsFile"_s, u"tablecells.badge.ellipsis"_s}, idle,
                                            [open] { return open->employeesFile(); });
        Command importing{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
        importing.isEnabled = managing;
        importing.run = [self]() -> QCoro::Task<void> { return self ? self->importEmployees() : noWork(); };
        return {std::nullopt, cards, importing};
    }
    if (report != S::EmployeeReport::payroll)
        return {};
    Command payslip{.id = u"payslip"_s, .icon = u"doc.text"_s, .key = functionKey(4)};
    payslip.isEnabled = [self] { return self && !self->isBusy && self->selectedLink().has_value(); };
    payslip.run = [self]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        // The link is looked up again at run time, because the selection may have changed since
        // isEnabled was asked.
        const std::optional<S::RowLink> link = self->selectedLink();
        return link ? self->showPayslips(link->id) : noWork();
    };
    Command payslips{.id = u"payslips"_s, .icon = u"doc.on.doc"_s, .key = functionKey(3)};
    payslips.isEnabled = [self] {
        return self && !self->isBusy && self->table && !self->table->rows.isEmpty();
    };
    payslips.run = [self]() -> QCoro::Task<void> {
        return self ? self->showPayslips(std::nullopt) : noWork();
    };
    Command rates{.id = u"payrollRates"_s, .icon = u"percent"_s};
    rates.isEnabled = managing;
    rates.run = [self]() -> QCoro::Task<void> { return self ? self->editPayrollRates() : noWork(); };
    return {std::nullopt, payslip, payslips, rates};
}

// Without an account id the request names no single employee. Year and month are copied before the
// job starts, so the request and the preview's title agree even if options change meanwhile.
QCoro::Task<void> EmployeeReportController::showPayslips(std::optional<QString> of) {
    // The month of the last read of the bar, the one the grid shows.
    if (!options.year || !options.month)
        co_return;
    const qint64 year = *options.year;
    const qint64 monthShown = *options.month;
    // The lambda is not a coroutine itself: it only calls payslipsJob, whose by-value parameters
    // carry the values through the wait.
    std::function<QCoro::Task<void>()> job = [this, year, monthShown, of] {
        return payslipsJob(year, monthShown, of);
    };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> EmployeeReportController::payslipsJob(qint64 year, qint64 monthShown,
                                                        std::optional<QString> of) {
    QPointer<EmployeeReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const kit::TypedFile file = co_await open->payslips(year, monthShown, std::move(of), options.sectionId);
    const QByteArray bytes = pdfBytes(file);
    if (!self || !self->app)
        co_return;
    // Shown in the preview only; written nowhere until the user saves it there.
    PreviewController::Title title = [monthShown, year] {
        return kit::text(u"payroll.slip") + u' ' + QString::number(monthShown) + u'/' + QString::number(year);
    };
    app->push(new PreviewController(bytes, std::move(title), false));
}

QCoro::Task<void> EmployeeReportController::editPayrollRates() {
    QPointer<EmployeeReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The job given to runBusy returns no value, so the rates come back through this shared
    // holder, which outlives both the job and the screen.
    auto rates = std::make_shared<std::optional<S::PayrollRates>>();
    std::function<QCoro::Task<void>()> fetch = [open, rates] { return fetchRates(open, rates); };
    const bool read = co_await runBusy(std::move(fetch));
    // The sheet check belongs after the wait, as another sheet may have opened in the meantime.
    if (!self || !read || !*rates || presentsSheet(this))
        co_return;
    PayrollRatesForm::Save save = [open, self](S::PayrollRates edited) {
        return savingRates(open, self, std::move(edited));
    };
    auto *form = new PayrollRatesForm(this, **rates, std::move(save),
                                      [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> EmployeeReportController::importEmployees() {
    QPointer<EmployeeReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // One call serves both the trial and the real import; checkOnly tells the books which is
    // meant.
    Send send = [open](QByteArray file, bool checkOnly) {
        return open->importEmployees(std::move(file), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self] { return reread(self); };
    co_await importFile(std::move(send), std::move(completed));
}

// Reads the bar first so the sheet opens with what the user has already typed there. An invalid
// year is shown with a beep, and no sheet opens.
void EmployeeReportController::search() {
    try {
        readOptions();
    } catch (...) {
        show(std::current_exception());
        QApplication::beep();
        return;
    }
    if (presentsSheet(this))
        return;
    QPointer<EmployeeReportController> self(this);
    // The sheet answers with the chosen options, or with none, in which case it is closed and
    // nothing changes. The order afterwards matters: load takes its options from the bar, so
    // without showOptions first the bar's old values would overwrite the chosen ones.
    auto *sheet = new EmployeeReportOptionsView(this, report, options,
                                                [self](std::optional<kit::EmployeeReportOptions> chosen) {
                                                    dismissAllSheets(QPointer<QWidget>(self.data()));
                                                    if (!self || !chosen)
                                                        return;
                                                    self->options = *chosen;
                                                    self->showOptions();
                                                    self->readFilterBar();
                                                });
    sheet->open();
}

// The isBusy test keeps a second appearance from starting another request while the first is
// running. A load that failed leaves table empty, so the next appearance tries again.
void EmployeeReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    // Until a report has come back, each appearance asks for it; later ones keep what is shown.
    if (!table && !isBusy)
        refreshAndFocus();
}

} // namespace ui
