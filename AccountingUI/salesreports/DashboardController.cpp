/*
 * Reads the dashboard's figures from the company's books into a shared model, whose change signal
 * makes the page rebuild itself. Opening with an empty model and the refresh command both go
 * through load(), which hands reading() to runBusy. The controller never passes figures to the
 * page directly.
 */
#include "AccountingUI/salesreports/DashboardController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/salesreports/DashboardPage.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

void DashboardModel::setView(std::optional<S::DashboardView> view) {
    if (view == figures)
        return;
    figures = std::move(view);
    // Emitted after the assignment because the page's rebuild reads view() again from inside the
    // signal.
    Q_EMIT changed();
}

DashboardController::DashboardController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                         std::shared_ptr<DashboardModel> shared, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), model(std::move(shared)),
      shown(new DashboardPage(model)) {
    shown->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layOutWithMessage(this, {shown}, message);
    // A rebuilt screen shows the figures it shares at once; only a new one reads them.
    if (!model->view()) {
        QPointer<DashboardController> self(this);
        // The zero timer puts the first read off until the event loop runs, when construction has
        // finished.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->load();
        });
    }
}

QString DashboardController::screenTitle() const {
    return t(u"bar.dashboard");
}

CommandList DashboardController::commands() {
    QPointer<DashboardController> self(this);
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = alwaysEnabled;
    // A command that outlives its screen finds self null and does nothing.
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->load() : noWork(); };
    const Command close = closeCommand(this);
    return {refresh, close};
}

ScreenController *DashboardController::freshCopy() {
    // The copy has no parent yet; if the model is still empty, it starts a read of its own.
    return new DashboardController(books, model);
}

QCoro::Task<void> DashboardController::load() {
    std::function<QCoro::Task<void>()> job = [this] { return reading(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> DashboardController::reading() {
    QPointer<DashboardController> self(this);
    // Local shared pointers keep the model and books alive across the await, even if the screen is
    // deleted meanwhile.
    const std::shared_ptr<DashboardModel> held = model;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The day is taken at each load: a screen left open overnight asks for the new day.
    S::DashboardView figures = co_await open->dashboard(kit::Day::today());
    // An exception from the await skips this line, so the model keeps its earlier figures.
    held->setView(std::move(figures));
}

} // namespace ui
