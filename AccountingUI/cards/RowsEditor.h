// The editable lines inside a card page: shown read-only in a grid with an optional totals line, edited
// one at a time in a row form sheet, removed with the minus button. The lines live in the card's draft:
// every change is written with `set` and read back with `get`.
#pragma once

#include "AccountingUI/cards/CardField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Grid.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace ui {

class ScreenController;
class DateField;

using Values = QStringList;

class RowsEditor : public QObject {
    Q_OBJECT

public:
    struct Column {
        QString title{}; // a text key: the grid's header and the form's label
        CardField::Kind kind{};
        double width = 100;   // 0 keeps the column out of the grid
        bool isShown = false; // only shown: the form has no input for it
        std::function<QCoro::Task<QList<Choice>>(QString)> find{};
    };

    RowsEditor(QString title, QList<Column> columns, std::function<QList<Values>()> get,
               std::function<void(QList<Values>)> set,
               std::function<Values(const QList<Values> &)> totals = {});

    const QString title;
    const QList<Column> columns;
    Grid grid;
    QList<Values> rows;
    QToolButton *const add;
    QToolButton *const remove;
    const std::function<void(QList<Values>)> set;
    const std::function<QList<Values>()> get;
    const std::function<Values(const QList<Values> &)> totals;
    QPointer<ScreenController> owner;
    std::function<QCoro::Task<Values>(Values)> complete;
    bool isEditing = false;
    bool hasFixedRows = false;
    bool isTall = false;
    std::function<void()> onChange;
    std::function<void(int)> onRead;

    QWidget *makeView();
    void reload();
    // Lines may be added, changed or removed: the card is editing and runs no job.
    bool takesInput() const;
    void updateButtons();
    void updateFixedRows();
    void addRow();
    void removeRow();
    void openRow(int row);
    // The grid's texts of one line: the columns of the grid, amounts and days in their display form.
    QStringList cells(const Values &values) const;
    void showForm(int row, bool isNew);
    QCoro::Task<void> commitRow(Values values, int row, bool isNew, std::function<void()> dismiss);
};

// The sheet that edits one line: an input per column (none for shown-only and fixed columns), the
// suggestions of a column with a search under its input.
class RowForm : public FormSheet {
public:
    RowForm(QWidget *owner, QString title, QList<RowsEditor::Column> columns, Values values,
            std::function<QCoro::Task<void>(Values)> save, std::function<void()> cancel);

    Values values;
    QList<Choice> found; // the suggestions of the column typed in last

    QLineEdit *input(int column) const;
    DateField *dayInput(int column) const;
    QWidget *suggestionList(int column) const;

    QCoro::Task<void> submit();
    void pick(const Choice &choice, int column);
    // Values without the blanks around them; amounts in the server's form, days as ISO text. A bad amount
    // or a day that is no day is refused.
    static Values checked(const Values &values, const QList<RowsEditor::Column> &columns,
                          const QList<DateField *> &days = {});

private:
    QCoro::Task<void> search(int column, quint64 generation);
    void showFound(int column);

    QList<RowsEditor::Column> columns;
    std::function<QCoro::Task<void>(Values)> store;
    QList<QLineEdit *> inputs;
    QList<DateField *> days;
    QList<QWidget *> lists;
    QList<QTimer *> timers;
    quint64 generation = 0;
};

struct CardPage {
    QString title{};               // a text key
    QList<QList<FieldRef>> rows{}; // an empty row is a separator line
    QList<std::shared_ptr<RowsEditor>> editors{};
};

} // namespace ui
