/*
 * Supplies the parts that report screens share: labels for totals, choice boxes, amounts and days
 * as text, an account field and a period sheet. A choice box keeps its value as item data, and an
 * item without data stands for no choice. The account field passes its keys to the report and has
 * a pick checked by the report's own rule before the focus moves on. Pickers and sheets answer
 * through callbacks, and those that reach back into a report test a QPointer first.
 */
#include "AccountingUI/framework/ReportFields.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/ReportController.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// Only the caption gets its text here; the value starts empty and is left for the caller to fill.
TotalPair makeTotalPair(const QString &key, QObject *owner) {
    auto *value = new ElidedLabel;
    // The interface font: its digits are of one width, and a fixed-pitch font breaks Arabic side words apart.
    QFont font = value->font();
    font.setPointSize(14);
    font.setWeight(QFont::DemiBold);
    value->setFont(font);
    keepLeftToRight(value);
    // Short of room the captions give way first: a figure is cut only when nothing else is left to cut.
    value->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto *label = new ElidedLabel(kit::Texts::shared()(key));
    label->setForegroundRole(QPalette::PlaceholderText);
    keepWithNext(label);
    ownUnplaced(owner, {label, value});
    return {label, value};
}

// Each caption comes directly before its figure. The order must hold, because makeTotalPair marks
// the caption to stay with whatever follows it.
QList<QWidget *> totalViews(const QList<TotalPair> &pairs) {
    QList<QWidget *> views;
    for (const TotalPair &pair : pairs)
        views << pair.label << pair.value;
    return views;
}

// No box, no current item and an item without a string all give nullopt. The type is tested first
// because toString would turn missing data into an empty string, which would look like a choice.
std::optional<QString> chosenString(const QComboBox *choice) {
    if (!choice || choice->currentIndex() < 0)
        return std::nullopt;
    const QVariant data = choice->currentData();
    if (data.typeId() != QMetaType::QString)
        return std::nullopt;
    return data.toString();
}

// The current value is read before clear() wipes it. `fallback` applies when nothing is chosen,
// and also when the first item is, since both read as nullopt. A box on "b" refilled with only "a"
// and "c" ends on the first item.
void refillChoice(QComboBox *choice, const QString &allKey, const QList<std::pair<QString, QString>> &entries,
                  const std::optional<QString> &fallback) {
    const std::optional<QString> current = chosenString(choice) ? chosenString(choice) : fallback;
    choice->clear();
    choice->addItem(kit::Texts::shared()(allKey));
    for (const auto &[value, title] : entries) {
        choice->addItem(title, value);
        if (current && *current == value)
            choice->setCurrentIndex(choice->count() - 1);
    }
}

// Widens columns and never narrows them. A heading 70 wide needs 88, so a column of 80 becomes 88
// and one of 120 stays.
QList<Grid::Column> fittedHeadings(QList<Grid::Column> columns) {
    const QFontMetrics metrics(QApplication::font());
    for (Grid::Column &column : columns)
        column.width =
            std::max(column.width, double(metrics.horizontalAdvance(Grid::headerText(column)) + 18));
    return columns;
}

QLabel *captionLabel(const QString &key) {
    auto *label = new QLabel(kit::Texts::shared()(key));
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A zero is shown as a figure here, unlike in amountCell.
QString shownAmount(const QString &text) {
    return kit::Amount::show(kit::Amount::api(text));
}

// Zero leaves the cell blank. The test is on the parsed value, so "0.00" is blank just as "0" is.
QString amountCell(const QString &text) {
    const kit::Decimal value = kit::Amount::api(text);
    return value.isZero() ? QString() : kit::Amount::show(value);
}

// Text that is not an ISO day gives an empty string, not the raw text.
QString shownDay(const QString &iso) {
    const std::optional<kit::Day> day = kit::Day::fromIso(iso);
    return day ? day->shown() : QString();
}

// Counts a minus sign as a place: -120 starts at 2 and gains one each for 120 and 12, which makes
// 4. Zero gives 1.
qsizetype digitCount(qint64 number) {
    qsizetype count = number < 0 ? 2 : 1;
    // The negation is done unsigned because the lowest qint64 has no positive counterpart, and
    // negating it as signed would overflow.
    for (quint64 rest = number < 0 ? 0 - quint64(number) : quint64(number); rest >= 10; rest /= 10)
        ++count;
    return count;
}

// Waits for one turn of the event loop, then takes the focus only if nothing else has it and the
// screen is still visible and not loaded. The owner is tested before isLoaded is called, so that
// function may safely refer to the screen.
void focusWhenIdle(QWidget *screen, QLineEdit *field, std::function<bool()> isLoaded) {
    const QPointer<QWidget> owner(screen);
    const QPointer<QLineEdit> target(field);
    QTimer::singleShot(0, screen, [owner, target, isLoaded] {
        if (!owner || !target || !owner->isVisible() || isLoaded() || QApplication::focusWidget())
            return;
        target->setFocus(Qt::OtherFocusReason);
        target->selectAll();
    });
}

// `after` is told whether an account was chosen, so it also runs with false when the picker is
// cancelled. It is not called if a sheet was already open or the report is gone.
void pickAccount(ReportController *report, AccountField *field, std::function<void(bool)> after) {
    if (presentsSheet(report))
        return;
    field->popup->hide();
    QList<S::AccountInfo> active;
    for (const S::AccountInfo &account : report->books->accounts())
        if (account.isActive)
            active.append(account);
    const QPointer<ReportController> owner(report);
    const QPointer<AccountField> into(field);
    // Only a user who may change accounts can make one from the picker.
    std::shared_ptr<kit::CompanyBooks> creating =
        report->books->can(u"accounts.manage"_s) ? report->books : nullptr;
    auto *picker = new AccountPicker(report, std::move(active), false, std::nullopt, std::move(creating));
    picker->done = [owner, into, after](const std::optional<S::AccountInfo> &account) {
        if (!owner)
            return;
        dismissAllSheets(QPointer<QWidget>(owner.data()));
        if (into && account)
            into->setAccounts(*account);
        if (after)
            after(account.has_value());
    };
    picker->open();
}

// An id that matches no account leaves the field empty, just as no id does.
UnderAccountField::UnderAccountField(ReportController *report, const std::optional<QString> &selected)
    : field(new AccountField(report->books->accounts(), true)) {
    std::optional<S::AccountInfo> shown;
    if (selected)
        for (const S::AccountInfo &account : report->books->accounts())
            if (!shown && account.id == *selected)
                shown = account;
    field->setFixedSize(110, 24);
    field->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    field->nameLabel->setMinimumWidth(120);
    field->nameLabel->setMaximumWidth(160);
    field->setAccount(shown);
    field->setPlaceholderText(kit::Texts::shared()(u"report.all"));
    // The report's fieldKey then handles Return, Tab and Escape here, provided the screen lists
    // this field in its inputFields.
    field->installEventFilter(report);
    QPointer<ReportController> owner(report);
    QPointer<AccountField> entered(field);
    // A pick finishes the field, so the focus goes on to the start date. If the report refuses the
    // account, the focus stays.
    field->onPick = [owner, entered] {
        if (!owner || !entered || !owner->checkFilterField(entered))
            return;
        owner->fromField->setFocus(Qt::OtherFocusReason);
        owner->fromField->selectAll();
    };
    QObject::connect(field, &QLineEdit::textEdited, field, &AccountField::suggest);
    owned = {field, field->nameLabel};
}

// Each QPointer turns null when a screen has already deleted its view, so nothing is deleted
// twice.
UnderAccountField::~UnderAccountField() {
    // Views never placed in a screen belong to no one else.
    for (const QPointer<QWidget> &view : std::as_const(owned))
        if (view && !view->parent())
            delete view.data();
}

// Builds the list once and returns the same widgets afterwards. The caption joins `owned` so that
// the destructor covers it as well.
const QList<QWidget *> &UnderAccountField::views() {
    if (built.isEmpty()) {
        auto *caption = new QLabel(kit::Texts::shared()(u"report.underAccount"));
        caption->setTextFormat(Qt::PlainText);
        caption->setForegroundRole(QPalette::PlaceholderText);
        owned.append(caption);
        built = {caption, field, field->nameLabel};
    }
    return built;
}

// The functions handed to FormSheet use members that are constructed after it, so they may run
// only once this constructor is done. Cancelling answers with two empty days. The form deletes
// itself when finished, so the opener must not keep a plain pointer to it.
PeriodForm::PeriodForm(QWidget *parent, QString title, std::optional<kit::Day> from,
                       std::optional<kit::Day> to, Done finished)
    : FormSheet(
          parent, std::move(title), u"action.show"_s, 460, [this] { return confirm(); },
          [this] {
              if (answer)
                  answer(std::nullopt, std::nullopt);
          }),
      fromField(new DateField(from)), toField(new DateField(to)), answer(std::move(finished)) {
    kit::Texts &t = kit::Texts::shared();
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    applyLayoutDirection(this);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

// The lines after each `refuse` count on it not returning, since both days are then read without
// another test.
QCoro::Task<void> PeriodForm::confirm() {
    const std::optional<kit::Day> from = fromField->day();
    const std::optional<kit::Day> to = toField->day();
    if (!from)
        refuse(fromField, kit::ServerError(u"client.dateInvalid"_s));
    if (!to)
        refuse(toField, kit::ServerError(u"client.dateInvalid"_s));
    // ISO days put the year first at a fixed width, so comparing text compares dates: within a
    // year 09-30 sorts before 10-01. Equal days pass as a period of one day.
    if (to->iso() < from->iso())
        refuse(toField, kit::ServerError(u"report.rangeInvalid"_s));
    if (answer)
        answer(from, to);
    co_return;
}

} // namespace ui
