// The fiscal years of the open company, each with its periods beneath it: the next year made, a year or a
// period locked and unlocked, a year closed into a result account and reopened.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
#include "fiscal/Records.h"

#include <QSet>

#include <memory>
#include <optional>

namespace kit {
class CompanyBooks;
}

namespace ui {

class YearsController : public ScreenController {
    Q_OBJECT

public:
    explicit YearsController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    struct Line {
        Components::Schemas::FiscalYearInfo year;
        std::optional<Components::Schemas::PeriodInfo> period;
    };

    // What "new" offers after the years: the day after the last year's end through a year on, named by
    // the end's year; the current calendar year when there is none or its end is no day.
    struct Proposal {
        QString name;
        kit::Day from;
        kit::Day to;
        bool operator==(const Proposal &) const = default;
    };
    static Proposal proposal(const QList<Components::Schemas::FiscalYearInfo> &years, const kit::Day &today);

    const std::shared_ptr<kit::CompanyBooks> books;
    QList<Components::Schemas::FiscalYearInfo> years;
    QList<Line> lines;
    std::optional<QSet<QString>> folded;
    Grid grid;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    QCoro::Task<void> reload();
    std::optional<Line> selectedLine() const;
    bool mayClose() const;
    void newYear();
    QCoro::Task<void> setLock(bool locked);
    QCoro::Task<void> closeYear();
    void reopenYear();
    void fold(int row, bool open);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild(std::optional<QString> key);
    Grid::Row gridRow(const Line &line) const;
    static QString keyOf(const Line &line);
    void sheetSaved();
    QCoro::Task<void> loading();
    QCoro::Task<void> locking(bool locked, QString yearId, std::optional<QString> periodId);
    QCoro::Task<void> reloadAndFocus();

    bool started = false;
};

} // namespace ui
