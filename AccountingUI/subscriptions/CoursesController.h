// The riding school's courses: the list with delete, its spreadsheet and import, and the sheet that adds
// or changes one course.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "subscriptions/Records.h"

class QLineEdit;

namespace ui {

class CoursesController : public ListController<Components::Schemas::CourseView> {
    Q_OBJECT

public:
    explicit CoursesController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    QCoro::Task<QList<Components::Schemas::CourseView>> load() override;
    Grid::Row gridRow(const Components::Schemas::CourseView &course) const override;
    void open(const std::optional<Components::Schemas::CourseView> &course) override;

    QCoro::Task<void> importCourses();
};

// The sheet of one course: its name and notes.
class CourseForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::CourseInput)>;

    CourseForm(QWidget *parent, const std::optional<Components::Schemas::CourseView> &course, Save save,
               std::function<void()> cancel);

    QLineEdit *const name;
    QLineEdit *const notes;

    // The name exactly as typed; empty notes are left out, blank ones go as typed.
    Components::Schemas::CourseInput input() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> submit();
    Save saving;
};

} // namespace ui
