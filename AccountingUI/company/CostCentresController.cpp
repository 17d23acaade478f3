/*
 * Lists the cost centres of the open company and edits, imports and exports them through the
 * shared books object. A load first refreshes the books and then reads the list they hold. Opening
 * a row, or no row for a new centre, builds a sheet whose save callback writes to the books, then
 * closes the sheet and reloads the list. Work that waits for an answer holds the books by shared
 * pointer and the screen by QPointer, so it can finish after the screen is gone.
 */
#include "AccountingUI/company/CostCentresController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The order here is the order in which gridRow fills its cells; the two change together.
QList<Grid::Column> centreColumns() {
    return {{u"centre.code"_s, {}, Grid::Kind::code, 110},
            {u"account.nameAr"_s, {}, Grid::Kind::text, 300},
            {u"account.nameEn"_s, {}, Grid::Kind::text, 300},
            {u"account.state"_s, {}, Grid::Kind::text, 100}};
}

// The books come by value, so the coroutine keeps them alive across the wait. The list is read
// after the refresh; read before it, the rows would be the ones held earlier.
QCoro::Task<QList<S::CostCentreInfo>> refreshed(std::shared_ptr<kit::CompanyBooks> books) {
    co_await books->refresh();
    co_return books->costCentres();
}

// Without a value in over the input makes a new centre, with an id it replaces that one. A save
// that throws leaves here before the sheet is closed.
QCoro::Task<void> savingCentre(std::shared_ptr<kit::CompanyBooks> books, QPointer<CostCentresController> screen,
                               S::CostCentreInput input, std::optional<QString> over) {
    // Saved is saved: a reload of the books that fails afterwards is the list's next load to show.
    const kit::Changed<void> saved = co_await books->saveCostCentre(std::move(input), std::move(over));
    Q_UNUSED(saved);
    // The screen may have been destroyed during the wait; its QPointer is then null and there is
    // nothing to close.
    if (screen)
        screen->closeSheetAndReload();
}

QCoro::Task<QByteArray> centresFile(std::shared_ptr<kit::CompanyBooks> books) {
    const kit::TypedFile file = co_await books->costCentresFile();
    co_return file.bytes;
}

} // namespace

CostCentresController::CostCentresController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ListController(std::move(openBooks), centreColumns(), parent) {}

QString CostCentresController::screenTitle() const {
    return t(u"screen.costCentres");
}

ScreenController *CostCentresController::freshCopy() {
    return new CostCentresController(books);
}

bool CostCentresController::mayEdit() const {
    return books->can(u"accounts.manage"_s);
}

CommandList CostCentresController::moreCommands() {
    QPointer<CostCentresController> self(this);
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = [self] { return self && !self->isBusy && self->books->can(u"accounts.manage"_s); };
    import.run = [self]() -> QCoro::Task<void> { return self ? self->import() : noWork(); };
    // The export captures the books alone, so reading the file does not depend on the screen still
    // being there.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    Command excel = exportCommand(
        this, {.id = u"excel"_s, .icon = u"tablecells"_s}, [self] { return self && !self->isBusy; },
        [open] { return centresFile(open); });
    return {import, excel};
}

QCoro::Task<QList<S::CostCentreInfo>> CostCentresController::load() {
    return refreshed(books);
}

// Only an inactive centre gets a text in the state column; an active one, like a missing English
// name, leaves its cell blank.
Grid::Row CostCentresController::gridRow(const S::CostCentreInfo &centre) const {
    return {{centre.code, centre.nameAr, centre.nameEn.value_or(QString()),
             centre.isActive ? QString() : t(u"account.inactive")},
            false,
            0,
            std::nullopt};
}

void CostCentresController::open(const std::optional<S::CostCentreInfo> &centre) {
    // One sheet at a time: a second open while one is showing does nothing.
    if (presentsSheet(this))
        return;
    QPointer<CostCentresController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const std::optional<QString> over = centre ? std::optional<QString>(centre->id) : std::nullopt;
    CostCentreForm::Save save = [open, self, over](S::CostCentreInput input) {
        return savingCentre(open, self, std::move(input), over);
    };
    auto *form = new CostCentreForm(this, centre, std::move(save),
                                    [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> CostCentresController::import() {
    QPointer<CostCentresController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // checkOnly is passed through as given, so the one callback serves a trial run and the import
    // itself.
    Send send = [open](QByteArray file, bool checkOnly) { return open->importCostCentres(std::move(file), checkOnly); };
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> {
        return self ? self->reload() : noWork();
    };
    co_await importFile(std::move(send), std::move(completed));
}

// The lambda given to the base reads code and saving, which are built after the base. It must
// therefore not run before construction is over.
CostCentreForm::CostCentreForm(QWidget *parent, std::optional<S::CostCentreInfo> centre, Save save,
                               std::function<void()> cancel)
    : FormSheet(parent, kit::Texts::shared()(u"screen.costCentres"), u"action.save"_s, 460,
                [this] { return saving(input()); }, std::move(cancel)),
      code(new QLineEdit), nameAr(new QLineEdit), nameEn(new QLineEdit),
      active(centre ? new QCheckBox : nullptr), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    // The sheet deletes itself once it closes, so open() keeps no pointer to it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(t(u"centre.code"), code);
    fields()->addRow(t(u"account.nameAr"), nameAr);
    fields()->addRow(t(u"account.nameEn"), nameEn);
    if (centre) {
        code->setText(centre->code);
        nameAr->setText(centre->nameAr);
        nameEn->setText(centre->nameEn.value_or(QString()));
        active->setText(t(u"account.active"));
        active->setChecked(centre->isActive);
        fields()->addRow(QString(), active);
    }
    applyLayoutDirection(this);
}

S::CostCentreInput CostCentreForm::input() const {
    S::CostCentreInput made;
    made.code = kit::Digits::latin(code->text());
    made.nameAr = nameAr->text();
    made.nameEn = nameEn->text().isEmpty() ? std::nullopt : std::optional<QString>(nameEn->text());
    // A new centre has no checkbox and is sent as active.
    made.isActive = active ? active->isChecked() : true;
    return made;
}

void CostCentreForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    code->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
