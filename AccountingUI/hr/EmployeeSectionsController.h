// The employee sections of the open company: the list with its delete command, and the sheet that creates
// or edits one section.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "employees/Records.h"

#include <QMap>

class QComboBox;
class QLineEdit;

namespace ui {

class EmployeeSectionsController : public ListController<Components::Schemas::SectionView> {
    Q_OBJECT

public:
    explicit EmployeeSectionsController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    static QList<Grid::Column> sectionColumns();

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    QCoro::Task<QList<Components::Schemas::SectionView>> load() override;
    Grid::Row gridRow(const Components::Schemas::SectionView &section) const override;
    void open(const std::optional<Components::Schemas::SectionView> &section) override;
};

// The sheet of one section: the names, the manager among the employees, the staff count and the contacts.
class EmployeeSectionForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::SectionInput)>;

    EmployeeSectionForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
                        std::optional<Components::Schemas::SectionInput> section, Save save,
                        std::function<void()> cancel);

    // The text fields in screen order; each key is its label's text key.
    static const QStringList &fieldKeys();

    QMap<QString, QLineEdit *> inputs;
    QComboBox *const manager; // "-" first: no manager

    // What a field holds: none when empty or blank, else the text as typed, blanks kept.
    std::optional<QString> value(const QString &key) const;
    // The section as typed; a staff count that is no whole number is refused ("employee.numberInvalid").
    Components::Schemas::SectionInput input() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> submit();
    Save saving;
};

} // namespace ui
