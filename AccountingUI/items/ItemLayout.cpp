// The item card's view: a grid of labelled fields in four pairs of columns, the flags, kind and picture
// under it, then the stock line and the message line with the item's number.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FittingGrid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/items/ListField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

// The colour is named by its palette role, not fixed, so captions follow the light or dark theme.
QLabel *fieldLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Two views side by side, the one that stretches given.
QWidget *pair(QWidget *first, QWidget *second, bool firstStretches = false) {
    // Adding the two views to the layout makes them children of the new row, which deletes them
    // with itself. A stretch of 1 gives that view the spare width, and 0 leaves the other at its
    // own.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(first, firstStretches ? 1 : 0);
    layout->addWidget(second, firstStretches ? 0 : 1);
    return row;
}

// A label of reasons as high as its words take at its width: the card's page would give it only one line.
class WrappedReason : public QLabel {
protected:
    // The needed height is known only once the width is, so it is worked out after each resize and
    // set as the minimum.
    void resizeEvent(QResizeEvent *event) override {
        QLabel::resizeEvent(event);
        const int high = heightForWidth(width());
        // Raising the minimum causes another resize. At the same width the height comes out equal
        // the second time, and the comparison ends the round. A label without word wrap reports -1
        // and is left alone.
        if (high > 0 && minimumHeight() != high)
            setMinimumHeight(high);
    }
};

} // namespace

// Makes the controls, then wires them, then lays them out. The order matters: allFields(),
// listFields() and amountFields() hand out the member pointers, so every field must exist before
// the first loop over them.
void ItemController::buildView() {
    auto line = [this] {
        auto *field = new QLineEdit;
        // The filter sends the field's keys and focus changes through the card's eventFilter();
        // without it the field would neither step nor commit. The field gets its parent later,
        // from the layout.
        field->installEventFilter(this);
        return field;
    };
    nameField = line();
    codeField = line();
    nameEnField = line();
    purchase = line();
    sale = line();
    wholesale = line();
    tax = line();
    reorder = line();
    // These two show computed values, so they get no event filter and no textEdited connection:
    // nothing in them is ever committed.
    withTax = new QLineEdit;
    profit = new QLineEdit;
    auto listField = [this](S::ItemListKind kind) {
        auto *field = new ListField(kind);
        field->installEventFilter(this);
        return field;
    };
    unit = listField(S::ItemListKind::unit);
    type = listField(S::ItemListKind::_type);
    origin = listField(S::ItemListKind::origin);
    group = listField(S::ItemListKind::group);
    family1 = listField(S::ItemListKind::family1);
    family2 = listField(S::ItemListKind::family2);
    colour = listField(S::ItemListKind::colour);
    auto supplier = [this] {
        auto *field = new AccountField(store->accounts());
        // Lifts any width limits the account field has of its own, so that the grid's column
        // decides how wide it is.
        field->setMinimumWidth(0);
        field->setMaximumWidth(QWIDGETSIZE_MAX);
        field->installEventFilter(this);
        return field;
    };
    supplier1 = supplier();
    supplier2 = supplier();
    location = line();
    location2 = line();
    offer1 = line();
    offer2 = line();
    original = line();
    foreign = line();
    notes = line();
    serial = line();
    bagPrice = line();
    points = line();
    packing = line();
    discount = line();

    // The callbacks below are plain functions, which Qt does not disconnect when the card is
    // deleted, so they test this pointer first.
    QPointer<ItemController> self(this);
    // textEdited comes only from the user's editing, not from setText(), so filling the card does
    // not mark it as changed.
    for (QLineEdit *field : allFields())
        connect(field, &QLineEdit::textEdited, this, [this, field] { textChanged(field); });
    // Picking a suggestion with the mouse takes it and goes on.
    auto forward = [self] {
        if (self)
            self->moveFocus(+1);
    };
    for (ListField *list : listFields())
        list->popup->onClick = forward;
    supplier1->onPick = forward;
    supplier2->onPick = forward;

    for (QLineEdit *field : amountFields() + QList<QLineEdit *>{withTax, profit}) {
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keepLeftToRight(field);
    }
    // Click focus lets the user select and copy the value with the mouse, while Tab passes these
    // two by.
    for (QLineEdit *field : {withTax, profit}) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::ClickFocus);
        field->setForegroundRole(QPalette::PlaceholderText);
    }
    QFont name = nameField->font();
    // The name is scaled from the current font, not given a fixed size: 13 points become 14, and
    // 26 would become 28.
    name.setPointSizeF(name.pointSizeF() * 14.0 / 13.0);
    name.setWeight(QFont::DemiBold);
    nameField->setFont(name);
    keepLeftToRight(codeField);
    holdTextFields(allFields());

    auto checkBox = [this](const char16_t *key) {
        auto *box = new QCheckBox(t(QStringLiteral("item.") + QString::fromUtf16(key)));
        // clicked comes from the user and not from setChecked(), so showing a card's flags does
        // not count as a change.
        connect(box, &QCheckBox::clicked, this, [this] { checked(); });
        return box;
    };
    taxBySale = checkBox(u"taxBySalePrice");
    exempt = checkBox(u"isTaxExempt");
    hasSerials = checkBox(u"hasSerials");
    active = checkBox(u"isActive");
    miscellaneous = checkBox(u"isMiscellaneous");

    // Builds a row of buttons of which one at a time is checked, and stores the new group in the
    // member passed by reference.
    auto segments = [this](QButtonGroup *&into, const QString &prefix, const QStringList &words) {
        // A button group is no widget and no layout would adopt it, so the card is made its parent
        // and deletes it.
        into = new QButtonGroup(this);
        into->setExclusive(true);
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < words.size(); ++i) {
            auto *button = new QPushButton(t(prefix + words[i]));
            button->setCheckable(true);
            button->setObjectName(words[i]);
            // The place in the list becomes the button's id, which checked() casts to the enum.
            // The words must therefore stand in the order of the enum's values: "service", the
            // fourth kind, has id 3.
            into->addButton(button, i);
            layout->addWidget(button);
        }
        connect(into, &QButtonGroup::idClicked, this, [this] { checked(); });
        return row;
    };
    QWidget *kindRow =
        segments(kinds, u"itemKind."_s, {u"ready"_s, u"rawMaterial"_s, u"packing"_s, u"service"_s});
    QWidget *measureRow = segments(measures, u"itemMeasure."_s, {u"scale"_s, u"piece"_s});

    codesButton = new QPushButton(u"..."_s);
    codesButton->setObjectName(u"codesButton"_s);
    codesButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The width is measured from the text in the button's font plus 24 for its edges, so it grows
    // with a larger font.
    codesButton->setFixedWidth(codesButton->fontMetrics().horizontalAdvance(codesButton->text()) + 24);
    connect(codesButton, &QPushButton::clicked, this, [this] { showCodes(); });

    numberLabel = new QLabel;
    numberLabel->setForegroundRole(QPalette::PlaceholderText);
    stockBar = new QLabel;
    stockBar->setObjectName(u"stockBar"_s);
    QFont bar = stockBar->font();
    bar.setWeight(QFont::DemiBold);
    stockBar->setFont(bar);
    // The ignored width keeps a long stock line from widening the whole card; it takes the width
    // it is given.
    stockBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Short of room the line goes on below rather than cutting a store's quantity ("75." of 75.000).
    stockBar->setWordWrap(true);
    pictureView = new PictureBox;
    pictureView->onDoubleClick = [self] {
        if (self)
            self->enlarge();
    };

    // The fields four pairs to a line, or, in a view too narrow for them, two.
    auto *gridHolder = new QWidget;
    auto *fitting = new FittingGrid(gridHolder);
    QGridLayout *wide = fitting->addArrangement();
    QGridLayout *narrow = fitting->addArrangement();
    for (QGridLayout *grid : {wide, narrow}) {
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(7);
    }
    QHash<QString, QLabel *> labels;
    // Each caption is asked for twice, once for each arrangement. The hash returns the label made
    // the first time, so both arrangements share one widget, as they share the fields.
    auto label = [this, &labels](const char16_t *key) {
        const QString name = QString::fromUtf16(key);
        QLabel *&made = labels[name];
        if (!made)
            made = fieldLabel(t(QStringLiteral("item.") + name));
        return made;
    };
    // A code another item has is said under it, read whole: beside it the code's column would cut it.
    auto *codeReason = new WrappedReason;
    // The reason is shown character for character; anything in it that looks like markup is not
    // interpreted.
    codeReason->setTextFormat(Qt::PlainText);
    codeReason->setWordWrap(true);
    codeReason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // While hidden the label takes no room in its column, so the code's line is no higher than the
    // others.
    codeReason->hide();
    saysBeside(codeField, codeReason);
    auto *codeRow = new QWidget;
    auto *codeColumn = new QVBoxLayout(codeRow);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->setSpacing(2);
    codeColumn->addWidget(pair(codeField, codesButton, true));
    codeColumn->addWidget(codeReason);
    QWidget *supplier1Row = pair(supplier1, supplier1->nameLabel);
    QWidget *supplier2Row = pair(supplier2, supplier2->nameLabel);
    // A long supplier name would otherwise ask for its full width and push the other columns
    // aside.
    supplier1->nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    supplier2->nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A captioned field in the arrangement's line, at its pair of columns, spanning so many columns.
    auto put = [&](QGridLayout *grid, int row, int pairAt, const char16_t *key, QWidget *field,
                   int span = 1) {
        // Each pair is a caption column and a field column: pair 3 puts the caption in column 6
        // and the field in 7. A span counts from the field, so the name at pair 0 with span 5
        // covers columns 1 to 5.
        fitting->put(grid, label(key), row, 2 * pairAt);
        fitting->putField(grid, field, row, 2 * pairAt + 1, 1, span);
    };
    put(wide, 0, 0, u"name", nameField, 5);
    put(wide, 0, 3, u"code", codeRow);
    put(wide, 1, 0, u"nameEn", nameEnField, 5);
    // The table serves both arrangements, so a field added here appears in each. A null key leaves
    // a gap in the wide one and is skipped in the narrow one.
    const std::array<std::array<std::pair<const char16_t *, QWidget *>, 4>, 4> rows = {{
        {{{u"purchasePrice", purchase},
          {u"purchaseWithTax", withTax},
          {u"profitPercent", profit},
          {nullptr, nullptr}}},
        {{{u"salePrice", sale},
          {u"wholesalePrice", wholesale},
          {u"taxPercent", tax},
          {u"reorderLevel", reorder}}},
        {{{u"unit", unit}, {u"type", type}, {u"origin", origin}, {u"group", group}}},
        {{{u"family1", family1}, {u"family2", family2}, {u"colour", colour}, {u"location", location}}},
    }};
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 4; ++c)
            if (rows[r][c].first)
                put(wide, r + 2, c, rows[r][c].first, rows[r][c].second);
    // A span of 3 covers columns 1 to 3; the second supplier's caption follows in column 4 and its
    // field in 5 to 7.
    put(wide, 6, 0, u"supplier1", supplier1Row, 3);
    put(wide, 6, 2, u"supplier2", supplier2Row, 3);
    put(wide, 7, 0, u"offer1", offer1);
    put(wide, 7, 1, u"offer2", offer2);
    put(wide, 7, 2, u"originalNumber", original);
    put(wide, 8, 0, u"notes", notes, 3);
    put(wide, 8, 2, u"foreignNumber", foreign);
    put(wide, 9, 0, u"serialNumber", serial);
    put(wide, 9, 1, u"bagPrice", bagPrice);
    put(wide, 9, 2, u"points", points);
    put(wide, 10, 0, u"location2", location2);
    // The measure has no caption, so it starts in the caption column of pair 1 and covers columns
    // 2 and 3.
    fitting->put(wide, measureRow, 10, 2, 1, 2, Qt::AlignLeading);
    put(wide, 10, 2, u"packing", packing);
    put(wide, 10, 3, u"discountPercent", discount);
    // Only the odd columns, which hold the fields, share the spare width; the captions keep their
    // natural size.
    for (int c = 1; c < 8; c += 2)
        wide->setColumnStretch(c, 1);

    // Two pairs to a line, in the order of the four above.
    int at = 0;
    // `at` is the current line. It is raised with the last field put on a line, so a plain `at`
    // means another field follows beside it.
    put(narrow, at++, 0, u"name", nameField, 3);
    put(narrow, at++, 0, u"nameEn", nameEnField, 3);
    put(narrow, at, 0, u"code", codeRow);
    QList<std::pair<const char16_t *, QWidget *>> paired;
    for (const auto &row : rows)
        for (const auto &[key, field] : row)
            if (key)
                paired.append({key, field});
    // The code shares its line with the purchase price, and so on two by two.
    put(narrow, at++, 1, paired[0].first, paired[0].second);
    // Field 0 already stands beside the code, so odd places go left and even places right: 1 and 2
    // share a line, then 3 and 4. The line is closed after each even place.
    for (qsizetype i = 1; i < paired.size(); ++i) {
        put(narrow, at, int((i - 1) % 2), paired[i].first, paired[i].second);
        if (i % 2 == 0)
            ++at;
    }
    // With an even count the last field stands alone on the left and its line is still open. The
    // table gives 15 fields now, so the loop has closed the last line itself; a sixteenth would
    // need this step.
    if (paired.size() % 2 == 0)
        ++at;
    put(narrow, at++, 0, u"supplier1", supplier1Row, 3);
    put(narrow, at++, 0, u"supplier2", supplier2Row, 3);
    put(narrow, at, 0, u"offer1", offer1);
    put(narrow, at++, 1, u"offer2", offer2);
    put(narrow, at, 0, u"originalNumber", original);
    put(narrow, at++, 1, u"foreignNumber", foreign);
    put(narrow, at++, 0, u"notes", notes, 3);
    put(narrow, at, 0, u"serialNumber", serial);
    put(narrow, at++, 1, u"bagPrice", bagPrice);
    put(narrow, at, 0, u"points", points);
    put(narrow, at++, 1, u"packing", packing);
    put(narrow, at, 0, u"location2", location2);
    // Columns 2 and 3 are the right-hand pair here, so the measure stands beside the second
    // location, again without a caption.
    fitting->put(narrow, measureRow, at++, 2, 1, 2, Qt::AlignLeading);
    put(narrow, at++, 0, u"discountPercent", discount);
    for (int c = 1; c < 4; c += 2)
        narrow->setColumnStretch(c, 1);

    auto *under = new QWidget;
    auto *underRow = new QHBoxLayout(under);
    underRow->setContentsMargins(0, 0, 0, 0);
    underRow->setSpacing(8);
    auto *flagsColumn = new QVBoxLayout;
    auto row = [](const QList<QWidget *> &widgets) {
        auto *holder = new QHBoxLayout;
        holder->setSpacing(8);
        for (QWidget *widget : widgets)
            holder->addWidget(widget);
        // The stretch at the end keeps the widgets together at the start of the row instead of
        // spreading them over its width.
        holder->addStretch(1);
        return holder;
    };
    flagsColumn->addLayout(row({taxBySale, exempt}));
    flagsColumn->addLayout(row({hasSerials, active, miscellaneous}));
    flagsColumn->addLayout(row({fieldLabel(t(u"item.kind")), kindRow}));
    underRow->addLayout(flagsColumn);
    // Takes up the room between the flags and the picture, so the picture stands at the far end of
    // the row.
    underRow->addStretch(1);
    underRow->addWidget(pictureView, 0, Qt::AlignTop);

    auto *filler = new QWidget;
    // The filler takes the height left over, so the rows above it are not pulled apart in a tall
    // window.
    filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *messageRow = new QWidget;
    auto *messageLayout = new QHBoxLayout(messageRow);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(8);
    // The message takes the spare width and the item's number keeps its own size at the end of the
    // line.
    messageLayout->addWidget(message, 1);
    messageLayout->addWidget(numberLabel);
    QWidget *stack = makeFormStack({gridHolder, under, stockBar, messageRow, filler});
    // Putting the stack into the card's own layout makes the card the ancestor of everything laid
    // out above, so the controls made without a parent are deleted with it.
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
}

} // namespace ui
