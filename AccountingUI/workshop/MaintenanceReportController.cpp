/*
 * Shows one maintenance report, whose kind is fixed at construction and decides which filters and
 * commands appear. The filter controls are the only place the options are kept: readOptions
 * collects them for both the table and the exported file, and copyControls carries them into
 * another screen. For the workshop customers the screen also offers their file and an import,
 * after which the filter bar is read again so that the table shows the new rows.
 */
#include "AccountingUI/workshop/MaintenanceReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// A coroutine of its own with books and bytes by value, so both stay alive until the request has
// ended.
QCoro::Task<S::ImportResult> sendCustomers(std::shared_ptr<kit::CompanyBooks> books, QByteArray bytes,
                                           bool checkOnly) {
    const S::ImportResult result = co_await books->importWorkshopCustomers(std::move(bytes), checkOnly);
    co_return result;
}

// The import can outlast the screen; with the screen gone there is nothing left to read again.
QCoro::Task<void> reread(QPointer<MaintenanceReportController> screen) {
    if (screen)
        co_await screen->readFilterBar();
}

// Decides whether the check box for open entries is shown; the other kinds do not offer it.
bool hasOpenChoice(S::MaintenanceReport report) {
    return report == S::MaintenanceReport::jobCards || report == S::MaintenanceReport::serviceSheets;
}

} // namespace

MaintenanceReportController::MaintenanceReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                         S::MaintenanceReport kind, QWidget *parent)
    : TableReportController(std::move(openBooks), {70, 95}, parent), report(kind), text(new QLineEdit(this)),
      open(new QCheckBox(this)), first(new DateField(std::nullopt, this)),
      last(new DateField(std::nullopt, this)) {
    text->setFixedWidth(200);
    open->setText(t(u"maintenance.onlyOpen"));
    // clicked is emitted for the user's click but not for setChecked, so copyControls can set the
    // box without starting a read.
    connect(open, &QCheckBox::clicked, this, [this] { readFilterBar(); });
    // Shown only where the kind lists them.
    for (QWidget *view : std::initializer_list<QWidget *>{text, open, first, last})
        view->hide();
}

// Reads every control, including those hidden for this kind. Both load and typedFile go through
// here, so a file holds what the filters say at the time of export.
kit::MaintenanceOptions MaintenanceReportController::readOptions() const {
    kit::MaintenanceOptions options;
    options.from = first->day();
    options.to = last->day();
    options.text = text->text().trimmed();
    options.onlyOpen = open->isChecked();
    return options;
}

bool MaintenanceReportController::mayImport() const {
    return !isBusy && books->can(u"maintenance.manage"_s);
}

QString MaintenanceReportController::screenTitle() const {
    return t(u"maintenanceReport."_s + api::wire(report));
}

// Copies the filters but loads nothing. A control added to this screen has to be copied here too,
// or the copies lose its value.
MaintenanceReportController *MaintenanceReportController::copyControls() {
    auto *copy = new MaintenanceReportController(books, report);
    copy->text->setText(text->text());
    copy->open->setChecked(open->isChecked());
    copy->first->setDay(first->day());
    copy->last->setDay(last->day());
    return copy;
}

ReportController *MaintenanceReportController::makeCopy() {
    return copyControls();
}

// Unlike makeCopy, this also passes the copy to reloadIfLoaded, so that a screen already showing
// its table does not come back empty.
ScreenController *MaintenanceReportController::freshCopy() {
    MaintenanceReportController *copy = copyControls();
    reloadIfLoaded(copy);
    return copy;
}

QList<QWidget *> MaintenanceReportController::filterViews() {
    QList<QWidget *> views;
    // The list of customers has no period, so the two dates are offered for the other kinds only.
    if (report != S::MaintenanceReport::workshopCustomers)
        views << captionLabel(u"report.from"_s) << first << captionLabel(u"report.to"_s) << last;
    views << captionLabel(u"action.search"_s) << text;
    if (hasOpenChoice(report))
        views << open;
    // The constructor hid the controls; only those placed in the bar for this kind are shown
    // again.
    for (QWidget *view : std::as_const(views))
        view->show();
    return views;
}

// Has to agree with filterViews: a date field that is not in the bar must not be listed as an
// input.
QList<QLineEdit *> MaintenanceReportController::inputFields() {
    if (report == S::MaintenanceReport::workshopCustomers)
        return {text};
    return {first, last, text};
}

// The filter passed in is ignored, because this report takes its period and text from its own
// controls. They are read before the request, so changes made while it runs do not mix into it.
QCoro::Task<void> MaintenanceReportController::load(kit::ReportFilter) {
    QPointer<MaintenanceReportController> self(this);
    kit::MaintenanceOptions options = readOptions();
    S::TableView reply = co_await books->maintenanceReport(report, std::move(options));
    if (self)
        showTable(std::move(reply));
}

QCoro::Task<kit::TypedFile> MaintenanceReportController::typedFile(S::ReportFormat format) {
    return books->maintenanceReportFile(report, readOptions(), format);
}

// Only the workshop customers have extra commands; the other kinds return an empty list.
CommandList MaintenanceReportController::moreCommands() {
    if (report != S::MaintenanceReport::workshopCustomers)
        return {};
    QPointer<MaintenanceReportController> self(this);
    CommandList list{std::nullopt};
    list.append(workshopCustomersFile(this, books, [self] { return self && !self->isBusy; }));
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = [self] { return self && self->mayImport();
};
import.run = [self]()->QCoro::Task<void> { return self ? self->importCustomers() : noWork();
}; // namespace ui
list.append(import);
return list;
}

void MaintenanceReportController::search() {
    text->setFocus(Qt::OtherFocusReason);
    text->selectAll();
}

// Hands the base class two steps: how to send the bytes and what to do on completion. send holds
// the books and not the screen, and passes checkOnly on unchanged, so a checking run and a real
// one take the same path.
QCoro::Task<void> MaintenanceReportController::importCustomers() {
    QPointer<MaintenanceReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    Send send = [held](QByteArray bytes, bool checkOnly) {
        return sendCustomers(held, std::move(bytes), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> { return reread(self); };
    co_await importFile(std::move(send), std::move(completed));
}

} // namespace ui
