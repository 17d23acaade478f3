/*
 * Builds two dialogs over item data: an editor for the list of codes of one item, and a form that
 * sends one discount percent for a chosen list value. The editor works on its own copy of the
 * list; adding and deleting change that copy and redraw the table from it, and the result leaves
 * through one callback, with the list on OK and with nothing on cancel. The discount form keeps
 * its choice in a state shared by the picker's handler and the submit coroutine. That coroutine
 * checks the input, asks for confirmation and only then awaits the caller's save.
 */
#include "AccountingUI/items/ItemSheets.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

// Only an absent value takes the default; a stored zero still shows as zero. The default is wire
// text like the value itself, so both take the same path through parsing and formatting.
QString shownAmount(const std::optional<QString> &text, const QString &missing) {
    return kit::Amount::show(kit::Amount::api(text.value_or(missing)));
}

// Return in a field of the entry row adds the code.
class ReturnAdds : public QObject {
public:
    // The sheet is also the QObject parent, so the filter is deleted with it and the plain pointer
    // stays good for the filter's life.
    ReturnAdds(ItemCodesSheet *sheet) : QObject(sheet), sheet(sheet) {}
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                sheet->add();
                // True swallows the key: neither the field nor the dialog sees the Return after
                // the code is added.
                return true;
            }
        }
        return QObject::eventFilter(object, event);
    }

private:
    ItemCodesSheet *sheet;
};

} // namespace

// With changes false no entry row, Add or OK is built, and their pointers stay null; code that
// uses them must test for that or be reachable only from those widgets.
ItemCodesSheet::ItemCodesSheet(QWidget *parent, QList<S::ItemCodeInfo> given,
                               QList<S::ItemListInfo> unitEntries, bool changes,
                               std::function<void(std::optional<QList<S::ItemCodeInfo>>)> answer)
    : QDialog(parent), edited(std::move(given)), units(std::move(unitEntries)), mayChange(changes),
      done(std::move(answer)) {
    kit::Texts &t = kit::Texts::shared();
    setObjectName(u"itemCodes"_s);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(800);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(12);
    auto *title = new QLabel(t(u"itemCode.title"));
    setWindowTitle(title->text());
    QFont heading = title->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    heading.setWeight(QFont::DemiBold);
    title->setFont(heading);
    stack->addWidget(title);

    table = new QTableWidget(0, 8);
    table->setHorizontalHeaderLabels({t(u"itemCode.kind"), t(u"item.code"), t(u"itemCode.description"),
                                      t(u"item.unit"), t(u"itemCode.quantity"), t(u"item.salePrice"),
                                      t(u"item.wholesalePrice"), QString()});
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setMinimumHeight(200);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = table->horizontalHeader();
    // Qt's least section is the font's widest glyph, which an Arabic font makes 98 points: every column
    // then took that much, and with prices of millions the delete buttons went past the table's edge.
    header->setMinimumSectionSize(24);
    // The fixed columns take 508 of the 760 points left inside the margins, so the description,
    // whose 0 is a mere placeholder, stretches over roughly the remaining 250.
    const std::array<int, 8> widths = {95, 110, 0, 55, 70, 75, 75, 28};
    for (int c = 0; c < 8; ++c) {
        header->setSectionResizeMode(c, c == 2 ? QHeaderView::Stretch : QHeaderView::Fixed);
        if (c != 2)
            header->resizeSection(c, widths[c]);
    }
    stack->addWidget(table);

    QPointer<ItemCodesSheet> self(this);
    if (mayChange) {
        auto *row = new QHBoxLayout;
        kind = new QComboBox;
        kind->setFixedWidth(130);
        // The enum's number travels as the item's data and add() casts it back, so the order of
        // this list may change freely. The wire name picks the translated text.
        for (const S::ItemCodeKind choice :
             {S::ItemCodeKind::barcode, S::ItemCodeKind::original, S::ItemCodeKind::foreign})
            kind->addItem(t(u"itemCodeKind."_s + api::wire(choice)), int(choice));
        kind->setCurrentIndex(0);
        auto *returns = new ReturnAdds(this);
        // Stores the new field in the member passed by reference and returns it, so one expression
        // both creates and places it. A width of 0 leaves the field free to stretch.
        auto field = [&](QLineEdit *&into, const char16_t *placeholder, int width) {
            into = new QLineEdit;
            into->setPlaceholderText(t(placeholder));
            if (width)
                into->setFixedWidth(width);
            into->installEventFilter(returns);
            return into;
        };
        unit = new QComboBox;
        unit->setFixedWidth(90);
        // The empty id stands for no unit; add() turns it into an absent unitId.
        unit->addItem(u"-"_s, QString());
        for (const S::ItemListInfo &entry : units)
            unit->addItem(entry.name, entry.id);
        row->addWidget(kind);
        row->addWidget(field(code, u"item.code", 130));
        row->addWidget(field(description, u"itemCode.description", 0), 1);
        row->addWidget(unit);
        row->addWidget(field(quantity, u"itemCode.quantity", 60));
        row->addWidget(field(sale, u"item.salePrice", 80));
        row->addWidget(field(wholesale, u"item.wholesalePrice", 80));
        quantity->setText(u"1"_s);
        for (QLineEdit *figures : {quantity, sale, wholesale}) {
            figures->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            keepLeftToRight(figures);
            // A price of millions typed shows whole, the description giving way.
            holdFigure(figures, figures->minimumWidth());
        }
        keepLeftToRight(code);
        stack->addLayout(row);
    }

    message = new QLabel;
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    setTone(message, Tone::warning);
    message->hide();
    stack->addWidget(message);

    auto *buttons = new QHBoxLayout;
    cancelButton = new QPushButton(t(mayChange ? u"action.cancel" : u"action.close"));
    // Buttons in a QDialog are auto-default unless told otherwise, and a Return could then press
    // one; here Return is left to the entry row's filter.
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &ItemCodesSheet::reject);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    if (mayChange) {
        addButton = new QPushButton(t(u"action.add"));
        addButton->setAutoDefault(false);
        addButton->setEnabled(false);
        connect(addButton, &QPushButton::clicked, this, &ItemCodesSheet::add);
        connect(code, &QLineEdit::textChanged, addButton,
                [this] { addButton->setEnabled(!code->text().isEmpty()); });
        okButton = new QPushButton(t(u"action.ok"));
        okButton->setAutoDefault(false);
        connect(okButton, &QPushButton::clicked, this, &ItemCodesSheet::confirm);
        buttons->addWidget(addButton);
        buttons->addWidget(okButton);
    }
    stack->addLayout(buttons);
    fill();
    applyLayoutDirection(this);
}

void ItemCodesSheet::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A sheet that is only for viewing has no code field to focus.
    if (code)
        code->setFocus(Qt::OtherFocusReason);
}

QString ItemCodesSheet::wrong() const {
    // Asks isHidden, not isVisible: a label counts as not visible while its window is not shown,
    // which would lose a message set before then.
    return message->isHidden() ? QString() : message->text();
}

void ItemCodesSheet::setWrong(const QString &text) {
    message->setText(text);
    message->setVisible(!text.isEmpty());
}

// Redraws every row from the edited list, so it must follow each change to that list. Items set in
// a cell replace and delete the earlier ones.
void ItemCodesSheet::fill() {
    kit::Texts &t = kit::Texts::shared();
    table->setRowCount(int(edited.size()));
    for (int r = 0; r < int(edited.size()); ++r) {
        const S::ItemCodeInfo &entry = edited[r];
        QString unitName;
        // A unit missing from the list leaves the cell blank, while the entry keeps its unitId and
        // goes back with it.
        if (entry.unitId)
            for (const S::ItemListInfo &known : units)
                if (known.id == *entry.unitId) {
                    unitName = known.name;
                    break;
                }
        // Seven texts for columns 0 to 6, in the order of the headings; column 7 holds the delete
        // button. From index 4 on they are figures, hence the right alignment below.
        const QStringList cells = {
            t(u"itemCodeKind."_s + api::wire(entry.kind)), entry.code,
            entry.description.value_or(QString()),         unitName,
            shownAmount(entry.quantity, u"1"_s),           shownAmount(entry.salePrice, u"0"_s),
            shownAmount(entry.wholesalePrice, u"0"_s)};
        for (int c = 0; c < int(cells.size()); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
        if (mayChange) {
            auto *trash = new QToolButton;
            trash->setIcon(QIcon::fromTheme(u"edit-delete"_s));
            trash->setAutoRaise(true);
            trash->setAccessibleName(t(u"action.delete"));
            // The button remembers its row number, which stays right because removeAt() refills
            // the table and so gives every remaining row a new button.
            connect(trash, &QToolButton::clicked, this, [this, r] { removeAt(r); });
            table->setCellWidget(r, 7, trash);
        } else {
            table->removeCellWidget(r, 7);
        }
    }
    // Codes and figures read whole (a barcode of thirteen figures), under whole headings: their columns
    // widen to the longest, the description giving way.
    const std::array<int, 4> whole = {1, 4, 5, 6};
    // The current width is one of the three candidates, so a column grows but does not shrink:
    // code at 110 with a text needing 140 goes to 140 and stays there after that row is deleted.
    for (const int c : whole)
        table->horizontalHeader()->resizeSection(
            c, std::max({table->horizontalHeader()->sectionSize(c), wholeTextsWidth(table, c),
                         table->horizontalHeader()->sectionSizeHint(c)}));
}

// All checks come before the first change, so a refused entry leaves the list and the typed fields
// as they were. The outcome is reported through the message, which confirm() reads.
void ItemCodesSheet::add() {
    if (!mayChange)
        return;
    kit::Texts &t = kit::Texts::shared();
    const std::optional<kit::Decimal> pieces = kit::Amount::parse(quantity->text());
    const std::optional<kit::Decimal> salePrice = kit::Amount::parse(sale->text());
    const std::optional<kit::Decimal> wholesalePrice = kit::Amount::parse(wholesale->text());
    // The quantity must be above zero: 0.5 passes, 0 is refused. The test for a value comes first
    // because the comparison dereferences it.
    if (!pieces || !(kit::Amount::api(u"0") < *pieces) || !salePrice || !wholesalePrice) {
        setWrong(t(u"error.client.amountInvalid"));
        return;
    }
    // Normalised before the comparison and the storing, so the same code typed with other digits
    // or outer spaces is still found as a duplicate.
    const QString typed = kit::drafts::trimmedSpaces(kit::Digits::latin(code->text()));
    if (typed.isEmpty())
        return;
    const S::ItemCodeKind chosenKind = S::ItemCodeKind(kind->currentData().toInt());
    // Kind and code together must be unique: the same number may stand once as a barcode and once
    // as an original number, but a different unit or price does not make a second entry
    // acceptable.
    for (const S::ItemCodeInfo &entry : std::as_const(edited))
        if (entry.kind == chosenKind && entry.code == typed) {
            setWrong(t(u"error.item.codeTaken", {{u"code"_s, typed}}));
            return;
        }
    S::ItemCodeInfo entry;
    entry.kind = chosenKind;
    entry.code = typed;
    entry.description = description->text().isEmpty() ? std::nullopt : std::optional(description->text());
    const QString unitId = unit->currentData().toString();
    entry.unitId = unitId.isEmpty() ? std::nullopt : std::optional(unitId);
    entry.quantity = kit::Amount::api(*pieces);
    entry.salePrice = kit::Amount::api(*salePrice);
    entry.wholesalePrice = kit::Amount::api(*wholesalePrice);
    edited.append(entry);
    fill();
    // Clearing the code also disables Add through its textChanged. The kind and unit stay chosen
    // for the next code, and the quantity returns to 1.
    code->clear();
    description->clear();
    sale->clear();
    wholesale->clear();
    quantity->setText(u"1"_s);
    setWrong(QString());
    code->setFocus();
}

void ItemCodesSheet::removeAt(int row) {
    if (row < 0 || row >= edited.size())
        return;
    edited.removeAt(row);
    fill();
}

// A code still waiting in the entry row is added first, so that OK does not drop it; if add()
// leaves a message, the sheet stays open with the text in place. Needs the entry row to exist.
void ItemCodesSheet::confirm() {
    if (!code->text().isEmpty()) {
        add();
        if (!wrong().isEmpty())
            return;
    }
    if (done)
        done(edited);
}

// QDialog brings Escape and the window's close button here as well. The absent value means no
// answer, unlike an empty list, which means that every code was removed. Hiding the sheet is left
// to the callback, as in confirm().
void ItemCodesSheet::reject() {
    if (done)
        done(std::nullopt);
}

// ---- The discount form

namespace {

// Shared by the picker's handler and the submit closure. The widgets are held by QPointer, which
// turns null when they are deleted, so the state neither owns them nor outlives them with a stale
// pointer.
struct DiscountState {
    std::optional<QString> chosen;
    QPointer<QLineEdit> percent;
    QPointer<FormSheet> sheet;
    QString chosenName;
};

// Both parameters are taken by value: the coroutine's frame keeps its own copies while it is
// suspended at the question or the save. Failed checks are thrown, and reach the awaiting form as
// a failed save does.
QCoro::Task<void> submitDiscount(std::shared_ptr<DiscountState> state,
                                 std::function<QCoro::Task<void>(QString, kit::Decimal)> save) {
    if (!state->chosen)
        throw kit::ServerError(u"client.listValueUnknown"_s);
    const QString typed = state->percent ? state->percent->text() : QString();
    const std::optional<kit::Decimal> percent = kit::Amount::parse(typed);
    // The blank test stands apart from parsing because 0 is a real order here, clearing the
    // discount; an empty field must not pass for it.
    if (!percent || kit::drafts::trimmedSpaces(typed).isEmpty())
        throw kit::ServerError(u"client.amountInvalid"_s);
    // Every item of the value changes at once: at most the whole price; 0 clears the value's discount.
    if (*percent < kit::Amount::api(u"0") || kit::Amount::api(u"100") < *percent)
        throw kit::ServerError(u"client.discountInvalid"_s);
    kit::Texts &t = kit::Texts::shared();
    const QString question = t(u"item.discountQuestion",
                               {{u"name"_s, state->chosenName}, {u"percent"_s, kit::Amount::show(*percent)}});
    const bool confirmed = co_await confirmDestructive(state->sheet.data(), question, t(u"action.save"));
    if (!confirmed)
        co_return;
    QString id = *state->chosen;
    co_await save(std::move(id), *percent);
}

} // namespace

FormSheet *makeDiscountForm(QWidget *parent, S::ItemListKind list, QList<S::ItemListInfo> entries,
                            std::optional<QString> chosen, std::function<void()> cancel,
                            std::function<QCoro::Task<void>(QString, kit::Decimal)> save) {
    kit::Texts &t = kit::Texts::shared();
    // Made before the sheet, because the sheet's constructor needs the submit closure and the
    // closure needs the state; the sheet and the percent field are filled in once they exist.
    auto state = std::make_shared<DiscountState>();
    state->chosen = chosen;
    // The wire name completes two text keys, the form's title and the picker's label, so each list
    // kind offered here needs both texts.
    const QString word = api::wire(list);
    std::function<QCoro::Task<void>()> submit = [state, save] { return submitDiscount(state, save); };
    auto *sheet = new FormSheet(parent, t(u"action.discount."_s + word), u"action.save"_s, 460, submit,
                                std::move(cancel));
    sheet->setObjectName(u"itemDiscount"_s);
    state->sheet = sheet;
    auto *picker = new QComboBox;
    picker->addItem(u"-"_s, QString());
    for (const S::ItemListInfo &entry : entries)
        picker->addItem(entry.name, entry.id);
    // A value the list lacks shows no name but is still the one sent.
    picker->setCurrentIndex(chosen ? picker->findData(*chosen) : 0);
    for (const S::ItemListInfo &entry : entries)
        if (chosen && entry.id == *chosen)
            state->chosenName = entry.name;
    // Unlike currentIndexChanged, activated fires only on the user's choice, so a preset value
    // that the list lacks stays in the state until another is picked. Picking the dash empties the
    // choice, and submitting then fails.
    QObject::connect(picker, &QComboBox::activated, sheet, [state, picker](int index) {
        const QString id = picker->itemData(index).toString();
        state->chosen = id.isEmpty() ? std::nullopt : std::optional(id);
        state->chosenName = id.isEmpty() ? QString() : picker->itemText(index);
    });
    auto *percent = new QLineEdit;
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    keepLeftToRight(percent);
    state->percent = percent;
    sheet->fields()->addRow(t(u"item."_s + word), picker);
    sheet->fields()->addRow(t(u"item.discountPercent"), percent);
    applyLayoutDirection(sheet);
    return sheet;
}

} // namespace ui
