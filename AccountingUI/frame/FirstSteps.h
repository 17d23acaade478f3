// The checklist of a new company: eleven set-up steps from the company card to the users, each marked done
// or open, explained, and with a button to the screen where it is done. Nothing is stored: every time the
// checklist is shown it asks the server and the open books again.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/Screen.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace kit {
class CompanyBooks;
}

namespace ui {

class FirstStepsView;

class FirstStepsController : public ScreenController {
    Q_OBJECT

public:
    // In the order of the checklist; the raw value is the case's name.
    enum class Step {
        card,
        chart,
        links,
        stores,
        parties,
        items,
        openingSheet,
        openingJournal,
        openingStock,
        openingCheques,
        users,
    };
    static const QList<Step> &allSteps();
    static QString rawValue(Step step);

    // The screen where a step is done; none for a screen the program does not have yet. The application
    // shell gives it, since it owns the screen factory.
    using ScreenMaker = std::function<ScreenController *(Step)>;

    // The step screens of every checklist that was given no maker of its own; the shell installs it.
    using StepScreens = std::function<ScreenController *(const std::shared_ptr<kit::CompanyBooks> &, Step)>;
    static StepScreens &stepScreens();

    explicit FirstStepsController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    ScreenMaker makeScreen;
    // Found done by the last probe that succeeded.
    const QSet<Step> &done() const { return finished; }
    FirstStepsView *view() const { return host; }

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    // The first day of the open year; none without a year or with a date that does not parse.
    std::optional<kit::Day> openingDay() const;
    static std::optional<kit::Day> openingDayOf(const kit::CompanyBooks &books);

    // The probe under the busy flag; a second reload while one runs is dropped.
    QCoro::Task<void> reload();
    // Finds the done steps one request after the other and shows those whose reads succeeded; the first
    // failure is passed on once every read was tried.
    QCoro::Task<void> probe();
    QCoro::Task<bool> hasOpeningJournal() const;
    QCoro::Task<void> addReadyChart();
    void open(Step step);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pushScreenOf(Step step);

    QSet<Step> finished;
    FirstStepsView *host;
};

// The rows of the checklist in a scrolling column.
class FirstStepsView : public QWidget {
    Q_OBJECT

public:
    FirstStepsView(std::function<void(FirstStepsController::Step)> open, QWidget *parent = nullptr);

    void setDone(const QSet<FirstStepsController::Step> &done);
    // The state each row shows: "done" or "open".
    QString markOf(FirstStepsController::Step step) const;
    QWidget *goButton(FirstStepsController::Step step) const;

private:
    std::function<void(FirstStepsController::Step)> open;
    QList<QWidget *> marks;
    QList<QWidget *> buttons;
};

} // namespace ui
