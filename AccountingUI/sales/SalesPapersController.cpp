/*
 * Lists the saved papers of one kind in the shared table report and requests the same selection as
 * a file. The kind is fixed at construction and decides the title, the filters shown and what the
 * server is asked for. Both load and file read the controls when called, not the ReportFilter, so
 * a file follows what is typed at that moment even if the table still shows an earlier search.
 */
#include "AccountingUI/sales/SalesPapersController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The list shows the server's texts as they come (days excepted) and no totals row.
S::TableView asListed(S::TableView table) {
    for (S::TableColumn &column : table.columns)
        if (column.kind == S::CellKind::amount)
            column.kind = S::CellKind::code;
    table.totals.reset();
    return table;
}

} // namespace

// Both date fields are made for every kind and start without a day, so load and file can pass
// their days without asking which paper this is.
SalesPapersController::SalesPapersController(std::shared_ptr<kit::CompanyBooks> openBooks, S::SalesPaper kind,
                                             QWidget *parent)
    : TableReportController(std::move(openBooks), {70, 70}, parent), paper(kind), text(new QLineEdit(this)),
      first(new DateField(std::nullopt, this)), last(new DateField(std::nullopt, this)) {
    text->setFixedWidth(200);
    // Shown only where the paper lists them.
    for (QWidget *view : std::initializer_list<QWidget *>{text, first, last})
        view->hide();
}

QString SalesPapersController::titleKey(S::SalesPaper paper) {
    switch (paper) {
    case S::SalesPaper::routes:
        return u"map.4.49"_s;
    case S::SalesPaper::exchanges:
        return u"map.4.50"_s;
    case S::SalesPaper::buttonPages:
        break;
    }
    return u"map.10.21"_s;
}

QString SalesPapersController::screenTitle() const {
    return t(titleKey(paper));
}

// Carries over the filter values but no rows. makeCopy hands this out as it is, while freshCopy
// also calls reloadIfLoaded. The copy has no parent, so the receiver has to take ownership.
SalesPapersController *SalesPapersController::copyControls() {
    auto *copy = new SalesPapersController(books, paper);
    copy->text->setText(text->text());
    copy->first->setDay(first->day());
    copy->last->setDay(last->day());
    return copy;
}

ReportController *SalesPapersController::makeCopy() {
    return copyControls();
}

ScreenController *SalesPapersController::freshCopy() {
    SalesPapersController *copy = copyControls();
    reloadIfLoaded(copy);
    return copy;
}

QList<QWidget *> SalesPapersController::filterViews() {
    QList<QWidget *> views;
    if (hasDays())
        views << captionLabel(u"report.from"_s) << first << captionLabel(u"report.to"_s) << last;
    views << captionLabel(u"action.search"_s) << text;
    // Undoes the hiding in the constructor for the listed views alone; the date fields of a paper
    // without days stay hidden.
    for (QWidget *view : std::as_const(views))
        view->show();
    return views;
}

QList<QLineEdit *> SalesPapersController::inputFields() {
    if (hasDays())
        return {first, last, text};
    return {text};
}

QCoro::Task<void> SalesPapersController::load(kit::ReportFilter) {
    // The screen can be closed while the reply is awaited; the pointer is then null and the reply
    // is dropped.
    QPointer<SalesPapersController> self(this);
    S::TableView reply =
        co_await books->salesPapers(paper, first->day(), last->day(), text->text().trimmed());
    if (self)
        showTable(asListed(std::move(reply)));
}

// Not a coroutine itself: the controls are read at once, and the returned task needs nothing more
// from this controller.
QCoro::Task<QByteArray> SalesPapersController::file(S::ReportFormat format) {
    return books->salesPapersFile(paper, first->day(), last->day(), text->text().trimmed(), format);
}

void SalesPapersController::search() {
    text->setFocus(Qt::OtherFocusReason);
    text->selectAll();
}

} // namespace ui
