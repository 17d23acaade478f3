/*
 * Shows the sections as a list and edits one of them in a sheet. load() fetches them and gridRow()
 * turns each into cells. open() builds the form and gives it a save callback; on submit the result
 * of the form's input() goes through that callback to savingSection(), which stores it and then
 * has the screen close the sheet and reload. The requests share ownership of the books, and saving
 * holds the screen only by a weak pointer, since the screen can be gone before the answer comes.
 */
#include "AccountingUI/hr/EmployeeSectionsController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/TypedNumber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// A plain function and no coroutine lambda: its parameters live in the coroutine's frame and so
// outlast the callback that started it. over is the id of the section being edited, none for a new
// one.
QCoro::Task<void> savingSection(std::shared_ptr<kit::CompanyBooks> books,
                                QPointer<EmployeeSectionsController> screen, S::SectionInput input,
                                std::optional<QString> over) {
    co_await books->save(std::move(input), std::move(over));
    // The screen may have been destroyed during the wait, so the pointer is tested only now. When
    // save() throws, this is not reached and the sheet is not closed from here.
    if (screen)
        screen->closeSheetAndReload();
}

QCoro::Task<void> deleting(std::shared_ptr<kit::CompanyBooks> books, QString id) {
    co_await books->deleteEmployeeSection(std::move(id));
}

} // namespace

EmployeeSectionsController::EmployeeSectionsController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                       QWidget *parent)
    : ListController(std::move(openBooks), sectionColumns(), parent) {}

// gridRow() fills the cells by position, so a column added or moved here needs the same change
// there.
QList<Grid::Column> EmployeeSectionsController::sectionColumns() {
    return {
        {u"section.number"_s, {}, Grid::Kind::code, 70},    {u"section.nameAr"_s, {}, Grid::Kind::text, 190},
        {u"section.nameEn"_s, {}, Grid::Kind::text, 170},   {u"field.managerId"_s, {}, Grid::Kind::text, 180},
        {u"section.employees"_s, {}, Grid::Kind::code, 90}, {u"field.extension"_s, {}, Grid::Kind::code, 90},
        {u"field.phone1"_s, {}, Grid::Kind::code, 100},     {u"field.location"_s, {}, Grid::Kind::text, 150}};
}

QString EmployeeSectionsController::screenTitle() const {
    return t(u"map.8.03");
}

ScreenController *EmployeeSectionsController::freshCopy() {
    return new EmployeeSectionsController(books);
}

bool EmployeeSectionsController::mayEdit() const {
    return books->can(u"employees.manage"_s);
}

CommandList EmployeeSectionsController::moreCommands() {
    // The command holds the books and not this screen, so a deletion under way does not depend on
    // the screen staying open.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    return {deleteCommand(u"section.deleteQuestion"_s,
                          [open](QString id) { return deleting(open, std::move(id)); })};
}

QCoro::Task<QList<S::SectionView>> EmployeeSectionsController::load() {
    return books->employeeSections();
}

Grid::Row EmployeeSectionsController::gridRow(const S::SectionView &view) const {
    const S::SectionInput &section = view.section;
    QString manager;
    if (section.managerId) {
        // Held in a local so that begin, end and the found iterator belong to one list. An id
        // without an account leaves the manager cell empty.
        const QList<S::AccountInfo> accounts = books->accounts();
        const auto found = std::find_if(accounts.begin(), accounts.end(), [&](const S::AccountInfo &each) {
            return each.id == *section.managerId;
        });
        if (found != accounts.end())
            manager = t.name(found->nameAr, found->nameEn);
    }
    // With 12 employees and a staff count of 15 the cell reads "12 / 15", with no staff count just
    // "12". A staff count of 0 is still shown.
    QString employees = QString::number(view.employees);
    if (section.staffCount)
        employees += u" / "_s + QString::number(*section.staffCount);
    return {{QString::number(view.number), section.nameAr, section.nameEn.value_or(QString()), manager,
             employees, section._extension.value_or(QString()), section.phone1.value_or(QString()),
             section.location.value_or(QString())},
            false,
            0,
            std::nullopt};
}

void EmployeeSectionsController::open(const std::optional<S::SectionView> &view) {
    // One sheet at a time: a second request while one is up is dropped.
    if (presentsSheet(this))
        return;
    QPointer<EmployeeSectionsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The id is copied, because view is a reference and the callback runs later. Without a view
    // there is no id, and the form starts blank.
    const std::optional<QString> over = view ? std::optional<QString>(view->id) : std::nullopt;
    EmployeeSectionForm::Save save = [open, self, over](S::SectionInput input) {
        return savingSection(open, self, std::move(input), over);
    };
    auto *form = new EmployeeSectionForm(this, books, view ? std::optional(view->section) : std::nullopt,
                                         std::move(save),
                                         [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

// ---- the sheet

const QStringList &EmployeeSectionForm::fieldKeys() {
    // Positions matter: the constructor puts the first two before the manager and the rest after,
    // and fills the inputs by index.
    static const QStringList keys = {u"section.nameAr"_s,  u"section.nameEn"_s, u"field.staffCount"_s,
                                     u"field.extension"_s, u"field.phone1"_s,   u"field.phone2"_s,
                                     u"field.location"_s};
    return keys;
}

EmployeeSectionForm::EmployeeSectionForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
                                         std::optional<S::SectionInput> section, Save save,
                                         std::function<void()> cancel)
    : FormSheet(
          parent, kit::Texts::shared()(u"map.8.03"), u"action.save"_s, 460, [this] { return submit(); },
          std::move(cancel)),
      manager(new QComboBox), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    for (const QString &key : fieldKeys())
        inputs.insert(key, new QLineEdit);
    const QStringList &keys = fieldKeys();
    fields()->addRow(t(keys[0]), inputs[keys[0]]);
    fields()->addRow(t(keys[1]), inputs[keys[1]]);
    // The empty id behind "-" is what input() turns into no manager.
    manager->addItem(u"-"_s, QString());
    for (const S::AccountInfo &employee : books->employees())
        manager->addItem(employee.code + u' ' + t.name(employee.nameAr, employee.nameEn), employee.id);
    fields()->addRow(t(u"field.managerId"), manager);
    for (qsizetype at = 2; at < keys.size(); ++at)
        fields()->addRow(t(keys[at]), inputs[keys[at]]);

    if (section) {
        const auto fill = [&](const QString &key, const std::optional<QString> &text) {
            if (text)
                inputs[key]->setText(*text);
        };
        fill(keys[0], section->nameAr);
        fill(keys[1], section->nameEn);
        fill(keys[2],
             section->staffCount ? std::optional(QString::number(*section->staffCount)) : std::nullopt);
        fill(keys[3], section->_extension);
        fill(keys[4], section->phone1);
        fill(keys[5], section->phone2);
        fill(keys[6], section->location);
        // A manager the employees lack stays chosen until another is picked.
        if (section->managerId) {
            int at = manager->findData(*section->managerId);
            if (at < 0) {
                // The id serves as label and data alike, and input() hands it back unchanged.
                manager->addItem(*section->managerId, *section->managerId);
                at = manager->count() - 1;
            }
            manager->setCurrentIndex(at);
        }
    }
    applyLayoutDirection(this);
}

std::optional<QString> EmployeeSectionForm::value(const QString &key) const {
    const QLineEdit *input = inputs.value(key);
    if (!input)
        return std::nullopt;
    return kit::drafts::typedOrAbsent(input->text());
}

S::SectionInput EmployeeSectionForm::input() const {
    std::optional<qint32> staff;
    // A blank staff count stays absent and does not become 0; typed text that gives no number
    // throws, so submit() does not get to saving.
    if (const std::optional<QString> typed = value(u"field.staffCount"_s)) {
        staff = typedWholeNumber(*typed);
        if (!staff)
            throw kit::ServerError(u"employee.numberInvalid"_s);
    }
    S::SectionInput made;
    // Unlike the other texts this one is not optional in the record: left blank, it goes out as an
    // empty string.
    made.nameAr = value(u"section.nameAr"_s).value_or(QString());
    made.nameEn = value(u"section.nameEn"_s);
    const QString chosen = manager->currentData().toString();
    made.managerId = chosen.isEmpty() ? std::nullopt : std::optional(chosen);
    made.staffCount = staff;
    made._extension = value(u"field.extension"_s);
    made.phone1 = value(u"field.phone1"_s);
    made.phone2 = value(u"field.phone2"_s);
    made.location = value(u"field.location"_s);
    return made;
}

QCoro::Task<void> EmployeeSectionForm::submit() {
    S::SectionInput made = input();
    co_await saving(std::move(made));
}

void EmployeeSectionForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    // Set after the base class has handled the event, so this focus is the later one; it returns
    // to the first name each time the sheet is shown.
    inputs[fieldKeys().first()]->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
