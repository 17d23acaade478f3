#include "AccountingUI/cards/RowsEditor.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using K = CardField::Kind;

QCoro::Task<void> none() {
    co_return;
}

QList<Grid::Column> gridColumns(const QList<RowsEditor::Column> &columns) {
    QList<Grid::Column> shown;
    for (const RowsEditor::Column &column : columns) {
        if (column.width == 0)
            continue;
        const Grid::Kind kind = column.kind == K::amount || column.kind == K::fixed ? Grid::Kind::amount
                                : column.kind == K::day                             ? Grid::Kind::code
                                                                                    : Grid::Kind::text;
        shown.append({column.title, {}, kind, column.width, false, false});
    }
    return shown;
}

QToolButton *lineButton(const QString &symbol) {
    auto *button = new QToolButton;
    button->setIcon(commandIcon(symbol));
    button->setAutoRaise(false);
    button->setFixedSize(28, 24);
    return button;
}

// Text typed on the table (keys, an input method's commit, a paste): its lines change in a form, never in
// a cell, so no text the table gets has a place to go. It is refused with a note saying how lines change,
// beside the line or the blank area clicked, never taken as a search of the rows that moves the selection.
class TypedOnRows final : public QObject {
public:
    explicit TypedOnRows(RowsEditor *editor)
        : QObject(editor), table(editor->grid.table()), viewport(table->viewport()) {
        table->installEventFilter(this);
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Compared by their pointers alone: while the table is torn down its widgets send their last events
        // as plain widgets.
        if (watched == viewport) {
            if (event->type() == QEvent::MouseButtonPress) {
                pressedAt = static_cast<QMouseEvent *>(event)->position().toPoint();
                onLine = table->indexAt(pressedAt).isValid();
            }
            return false;
        }
        if (watched != table)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // A Tab or the program's focus comes to the current line; a click says itself where it went.
            if (focusAimsAtCurrent(table, static_cast<QFocusEvent *>(event)->reason()))
                onLine = true;
            return false;
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            if (event->type() == QEvent::KeyPress && !table->hasFocus())
                return false;
            if (!textOf(event))
                return false;
            refuseTyping(viewport, refusalPlace(table, onLine, pressedAt), u"typing.linesInForm");
            return true;
        default:
            return false;
        }
    }

private:
    QTableView *table;
    QWidget *viewport;
    QPoint pressedAt;
    bool onLine = true;
};

} // namespace

RowsEditor::RowsEditor(QString titleKey, QList<Column> editorColumns, std::function<QList<Values>()> getter,
                       std::function<void(QList<Values>)> setter,
                       std::function<Values(const QList<Values> &)> sum)
    : title(std::move(titleKey)), columns(std::move(editorColumns)), grid(gridColumns(columns)),
      add(lineButton(u"plus"_s)), remove(lineButton(u"minus"_s)), set(std::move(setter)),
      get(std::move(getter)), totals(std::move(sum)) {
    connect(add, &QToolButton::clicked, this, &RowsEditor::addRow);
    connect(remove, &QToolButton::clicked, this, &RowsEditor::removeRow);
    grid.onOpen = [this](int row) { openRow(row); };
    new TypedOnRows(this);
    updateButtons();
}

QWidget *RowsEditor::makeView() {
    grid.scroll()->setMinimumHeight(84);
    // A value's column stays in view beside a long work or name: the grid's text columns give way.
    grid.textsGiveWay = true;
    auto *view = new QWidget;
    auto *stack = new QVBoxLayout(view);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto *caption = new QLabel(kit::text(title));
    caption->setTextFormat(Qt::PlainText);
    caption->setForegroundRole(QPalette::PlaceholderText);
    stack->addWidget(caption);
    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    body->addWidget(grid.scroll(), 1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    body->addLayout(buttons);
    stack->addLayout(body, 1);
    return view;
}

namespace {

// A value as its grid column shows it: amounts and days in their display form.
QString shownValue(const RowsEditor::Column &column, const QString &value) {
    if (column.kind == K::amount || column.kind == K::fixed)
        return value.isEmpty() ? QString() : kit::Amount::show(kit::Amount::api(value));
    if (column.kind == K::day) {
        const std::optional<kit::Day> day = kit::Day::fromIso(value);
        return day ? day->shown() : QString();
    }
    return value;
}

// Past this many cells the grid formats only what it shows or reads.
constexpr qsizetype eagerCells = 2000;

} // namespace

QStringList RowsEditor::cells(const Values &values) const {
    QStringList shown;
    const qsizetype count = std::min(columns.size(), values.size());
    for (qsizetype i = 0; i < count; ++i)
        if (columns[i].width != 0)
            shown.append(shownValue(columns[i], values[i]));
    return shown;
}

void RowsEditor::reload() {
    QList<Values> before = std::exchange(rows, get());
    QList<int> gridColumns; // the editor's column of each grid column
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width != 0)
            gridColumns.append(i);
    // A large table (a sheet of groups by materials) keeps no texts in its rows: the grid formats a
    // cell when it paints or reads it, so the table costs what its shown rows cost.
    const bool lazily = rows.size() * gridColumns.size() > eagerCells;
    grid.cellSource = nullptr;
    if (lazily) {
        // Quantities repeat across such a table: each is formatted once while the rows stand.
        auto amounts = std::make_shared<QHash<QString, QString>>();
        grid.cellSource = [this, gridColumns, amounts](int row, int column) {
            const int at = gridColumns.value(column, -1);
            if (row < 0 || row >= rows.size() || at < 0 || at >= rows[row].size())
                return QString();
            const Column &shown = columns[at];
            const QString &value = rows[row][at];
            if (shown.kind != K::amount && shown.kind != K::fixed)
                return shownValue(shown, value);
            auto known = amounts->constFind(value);
            if (known == amounts->cend())
                known = amounts->insert(value, shownValue(shown, value));
            return *known;
        };
    }
    const QStringList totalsBefore =
        !before.isEmpty() && totals && !grid.rows.isEmpty() ? grid.rows.last().cells : QStringList();
    QList<Grid::Row> shown;
    shown.reserve(rows.size() + 1);
    for (const Values &row : std::as_const(rows))
        shown.append({lazily ? QStringList() : cells(row), false, 0, std::nullopt});
    if (!rows.isEmpty() && totals)
        shown.append({cells(totals(rows)), true, 0, std::nullopt});
    grid.rows = std::move(shown);
    if (before.isEmpty()) {
        grid.reload();
        return;
    }
    // A change of the lines leaves most of them as they were: the lines alike at both ends stand, only
    // those between (and the totals line, when its texts changed) are measured again.
    const qsizetype common = std::min(before.size(), rows.size());
    qsizetype head = 0;
    while (head < common && before[head] == rows[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && before[before.size() - 1 - tail] == rows[rows.size() - 1 - tail])
        ++tail;
    QList<int> changed;
    for (qsizetype row = head; row < rows.size() - tail; ++row)
        changed.append(int(row));
    if (!rows.isEmpty() && totals && grid.rows.last().cells != totalsBefore)
        changed.append(int(rows.size()));
    grid.refresh(changed);
}

bool RowsEditor::takesInput() const {
    // A job of the card (a save on its way) brings back the lines: no line is changed meanwhile.
    return isEditing && !(owner && owner->isBusy);
}

void RowsEditor::updateButtons() {
    add->setEnabled(takesInput());
    remove->setEnabled(takesInput());
}

void RowsEditor::updateFixedRows() {
    add->setVisible(!hasFixedRows);
    remove->setVisible(!hasFixedRows);
}

void RowsEditor::openRow(int row) {
    if (isEditing)
        showForm(row, false); // refused with a beep while a job runs
    else if (row >= 0 && row < rows.size() && onRead)
        onRead(row);
}

void RowsEditor::addRow() {
    showForm(0, true);
}

void RowsEditor::removeRow() {
    const int row = grid.selectedRow();
    if (!takesInput() || hasFixedRows || row < 0 || row >= rows.size()) {
        QApplication::beep();
        return;
    }
    QList<Values> kept = rows;
    kept.removeAt(row);
    set(std::move(kept));
    reload();
    if (onChange)
        onChange();
}

void RowsEditor::showForm(int row, bool isNew) {
    if (!owner || presentsSheet(owner))
        return;
    if (owner->isBusy) {
        QApplication::beep(); // the answer of the job brings back the lines
        return;
    }
    if (!isNew && (row < 0 || row >= rows.size()))
        return;
    // A line short of values would leave inputs without one.
    if (!isNew && rows[row].size() < columns.size()) {
        QApplication::beep();
        return;
    }
    const QPointer<QWidget> screen(owner.data());
    const std::function<void()> dismiss = [screen] { dismissAllSheets(screen); };
    Values values = isNew ? Values(columns.size()) : rows[row];
    const QPointer<RowsEditor> self(this);
    std::function<QCoro::Task<void>(Values)> save = [self, row, isNew, dismiss](Values checkedValues) {
        return self ? self->commitRow(std::move(checkedValues), row, isNew, dismiss) : none();
    };
    auto *form = new RowForm(owner, kit::text(title), columns, std::move(values), std::move(save), dismiss);
    connect(form, &QDialog::finished, form, &QObject::deleteLater);
    form->open();
}

QCoro::Task<void> RowsEditor::commitRow(Values values, int row, bool isNew, std::function<void()> dismiss) {
    QPointer<RowsEditor> self(this);
    if (complete) {
        Values completed = co_await complete(std::move(values));
        if (!self)
            co_return;
        values = std::move(completed);
    }
    QList<Values> changed = rows;
    if (isNew)
        changed.append(std::move(values));
    else if (row >= 0 && row < changed.size())
        changed[row] = std::move(values);
    else
        co_return;
    dismiss();
    set(std::move(changed));
    reload();
    if (onChange)
        onChange();
}

RowForm::RowForm(QWidget *owner, QString title, QList<RowsEditor::Column> formColumns, Values start,
                 std::function<QCoro::Task<void>(Values)> save, std::function<void()> cancelAction)
    : FormSheet(
          owner, std::move(title), u"action.save"_s, 460, [this] { return submit(); },
          std::move(cancelAction)),
      values(std::move(start)), columns(std::move(formColumns)), store(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    for (int i = 0; i < columns.size(); ++i) {
        const RowsEditor::Column &column = columns[i];
        inputs.append(nullptr);
        days.append(nullptr);
        lists.append(nullptr);
        timers.append(nullptr);
        if (column.kind == K::fixed || column.isShown)
            continue;
        const QString label = t(column.title);
        if (column.kind == K::day) {
            auto *field = new DateField(kit::Day::fromIso(values.value(i)));
            days[i] = field;
            fields()->addRow(label, field);
            continue;
        }
        auto *line = new QLineEdit(values.value(i));
        if (column.kind == K::amount || column.kind == K::count) {
            line->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
            keepLeftToRight(line);
        }
        inputs[i] = line;
        fields()->addRow(label, line);
        connect(line, &QLineEdit::textChanged, this, [this, i](const QString &text) { values[i] = text; });
        if (!column.find)
            continue;
        auto *list = new QWidget;
        auto *stack = new QVBoxLayout(list);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        list->hide();
        lists[i] = list;
        fields()->addRow(QString(), list);
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(150);
        timers[i] = timer;
        connect(timer, &QTimer::timeout, this, [this, i] { search(i, generation); });
        connect(line, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            // Every change drops the search before it: only the last text can fill the list.
            ++generation;
            if (text.trimmed().isEmpty()) {
                timers[i]->stop();
                found.clear();
                showFound(i);
                return;
            }
            timers[i]->start();
        });
    }
    applyLayoutDirection(this);
}

QLineEdit *RowForm::input(int column) const {
    return inputs.value(column);
}

DateField *RowForm::dayInput(int column) const {
    return days.value(column);
}

QWidget *RowForm::suggestionList(int column) const {
    return lists.value(column);
}

QCoro::Task<void> RowForm::search(int column, quint64 asked) {
    const QString text = values.value(column).trimmed();
    if (text.isEmpty())
        co_return;
    QPointer<RowForm> self(this);
    QList<Choice> results;
    try {
        results = co_await columns[column].find(text);
    } catch (...) {
        // A failed search leaves the list as it was.
        co_return;
    }
    if (!self || asked != generation)
        co_return;
    const QString typed = kit::Digits::latin(text);
    const bool exact = std::any_of(results.cbegin(), results.cend(),
                                   [&](const Choice &choice) { return choice.code == typed; });
    found = exact ? QList<Choice>() : results;
    showFound(column);
}

void RowForm::showFound(int column) {
    QWidget *list = lists.value(column);
    if (!list)
        return;
    // A suggestion picked by a click empties the list from within that click.
    for (QPushButton *old : list->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        deleteSoon(old);
    for (qsizetype i = 0; i < std::min<qsizetype>(found.size(), 8); ++i) {
        const Choice choice = found[i];
        auto *link = new QPushButton(choice.code + u"  "_s + choice.name, list);
        link->setFlat(true);
        link->setAutoDefault(false);
        link->setCursor(Qt::PointingHandCursor);
        followAppearance(
            link, [link] { link->setStyleSheet(u"text-align: left; color: palette(link); padding: 0;"_s); });
        connect(link, &QPushButton::clicked, this, [this, choice, column] { pick(choice, column); });
        list->layout()->addWidget(link);
    }
    list->setVisible(!found.isEmpty());
}

void RowForm::pick(const Choice &choice, int column) {
    if (QLineEdit *line = inputs.value(column))
        line->setText(choice.code);
    found.clear();
    showFound(column);
}

Values RowForm::checked(const Values &values, const QList<RowsEditor::Column> &columns,
                        const QList<DateField *> &days) {
    Values out;
    const qsizetype count = std::min(values.size(), columns.size());
    for (qsizetype i = 0; i < count; ++i) {
        QString value = values[i].trimmed();
        const RowsEditor::Column &column = columns[i];
        if (DateField *field = days.value(i)) {
            // A day typed half or wrong is refused, not stored as an empty value.
            const std::optional<kit::Day> day = field->day();
            if (!kit::Day::digits(field->text()).isEmpty() && !day)
                throw kit::ServerError(QStringLiteral("client.dateInvalid"));
            value = day ? day->iso() : QString();
        } else if (column.kind == K::amount && !value.isEmpty()) {
            const std::optional<kit::Decimal> number = kit::Amount::parse(value);
            if (!number)
                throw kit::ServerError(QStringLiteral("client.amountInvalid"));
            value = kit::Amount::api(*number);
        }
        out.append(value);
    }
    return out;
}

QCoro::Task<void> RowForm::submit() {
    Values ready = checked(values, columns, days);
    co_await store(std::move(ready));
}

} // namespace ui
