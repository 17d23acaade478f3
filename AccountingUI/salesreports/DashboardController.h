// The dashboard: the open company's trade of the day, month and year by invoice kind, the sales papers by
// type, the item counts and a chart of the year's invoice amounts by month. Read once when opened and on
// "refresh"; the figures live in a model that a rebuilt copy of the screen shares.
#pragma once

#include "AccountingUI/framework/Screen.h"
#include "salesreports/Records.h"

#include <QObject>

#include <memory>
#include <optional>

namespace kit {
class CompanyBooks;
}

namespace ui {

class DashboardPage;

class DashboardModel : public QObject {
    Q_OBJECT

public:
    const std::optional<Components::Schemas::DashboardView> &view() const { return figures; }
    // Tells the page only when the figures differ from those held.
    void setView(std::optional<Components::Schemas::DashboardView> view);

Q_SIGNALS:
    void changed();

private:
    std::optional<Components::Schemas::DashboardView> figures;
};

class DashboardController : public ScreenController {
    Q_OBJECT

public:
    DashboardController(std::shared_ptr<kit::CompanyBooks> books, std::shared_ptr<DashboardModel> model,
                        QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    const std::shared_ptr<DashboardModel> model;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;
    DashboardPage *page() const { return shown; }

    // Today's figures; a failure is shown and the figures before stay.
    QCoro::Task<void> load();

private:
    QCoro::Task<void> reading();

    DashboardPage *shown;
};

} // namespace ui
