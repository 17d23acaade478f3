// The item card's view: a grid of labelled fields in four pairs of columns, the flags, kind and picture
// under it, then the stock line and the message line with the item's number.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/items/ListField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

QLabel *fieldLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Two views side by side, the one that stretches given.
QWidget *pair(QWidget *first, QWidget *second, bool firstStretches = false) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(first, firstStretches ? 1 : 0);
    layout->addWidget(second, firstStretches ? 0 : 1);
    return row;
}

} // namespace

void ItemController::buildView() {
    auto line = [this] {
        auto *field = new QLineEdit;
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

    QPointer<ItemController> self(this);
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
    for (QLineEdit *field : {withTax, profit}) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::ClickFocus);
        field->setForegroundRole(QPalette::PlaceholderText);
    }
    QFont name = nameField->font();
    name.setPointSizeF(name.pointSizeF() * 14.0 / 13.0);
    name.setWeight(QFont::DemiBold);
    nameField->setFont(name);
    keepLeftToRight(codeField);

    auto checkBox = [this](const char16_t *key) {
        auto *box = new QCheckBox(t(QStringLiteral("item.") + QString::fromUtf16(key)));
        connect(box, &QCheckBox::clicked, this, [this] { checked(); });
        return box;
    };
    taxBySale = checkBox(u"taxBySalePrice");
    exempt = checkBox(u"isTaxExempt");
    hasSerials = checkBox(u"hasSerials");
    active = checkBox(u"isActive");
    miscellaneous = checkBox(u"isMiscellaneous");

    auto segments = [this](QButtonGroup *&into, const QString &prefix, const QStringList &words) {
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
    codesButton->setFixedWidth(codesButton->fontMetrics().horizontalAdvance(codesButton->text()) + 24);
    connect(codesButton, &QPushButton::clicked, this, [this] { showCodes(); });

    numberLabel = new QLabel;
    numberLabel->setForegroundRole(QPalette::PlaceholderText);
    stockBar = new QLabel;
    stockBar->setObjectName(u"stockBar"_s);
    QFont bar = stockBar->font();
    bar.setWeight(QFont::DemiBold);
    stockBar->setFont(bar);
    stockBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pictureView = new PictureBox;
    pictureView->onDoubleClick = [self] {
        if (self)
            self->enlarge();
    };

    auto *gridHolder = new QWidget;
    auto *grid = new QGridLayout(gridHolder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(7);
    auto label = [this](const char16_t *key) {
        return fieldLabel(t(QStringLiteral("item.") + QString::fromUtf16(key)));
    };
    auto put = [grid](int row, int column, QWidget *widget, int span = 1) {
        grid->addWidget(widget, row, column, 1, span);
    };
    put(0, 0, label(u"name"));
    put(0, 1, nameField, 5);
    put(0, 6, label(u"code"));
    put(0, 7, pair(codeField, codesButton, true));
    put(1, 0, label(u"nameEn"));
    put(1, 1, nameEnField, 5);
    const std::array<std::array<std::pair<const char16_t *, QWidget *>, 4>, 3> rows = {{
        {{{u"purchasePrice", purchase},
          {u"purchaseWithTax", withTax},
          {u"profitPercent", profit},
          {nullptr, nullptr}}},
        {{{u"salePrice", sale},
          {u"wholesalePrice", wholesale},
          {u"taxPercent", tax},
          {u"reorderLevel", reorder}}},
        {{{u"unit", unit}, {u"type", type}, {u"origin", origin}, {u"group", group}}},
    }};
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 4; ++c)
            if (rows[r][c].first) {
                put(r + 2, 2 * c, label(rows[r][c].first));
                put(r + 2, 2 * c + 1, rows[r][c].second);
            }
    const std::array<std::pair<const char16_t *, QWidget *>, 4> row5 = {
        {{u"family1", family1}, {u"family2", family2}, {u"colour", colour}, {u"location", location}}};
    for (int c = 0; c < 4; ++c) {
        put(5, 2 * c, label(row5[c].first));
        put(5, 2 * c + 1, row5[c].second);
    }
    supplier1->nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    supplier2->nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    put(6, 0, label(u"supplier1"));
    put(6, 1, pair(supplier1, supplier1->nameLabel), 3);
    put(6, 4, label(u"supplier2"));
    put(6, 5, pair(supplier2, supplier2->nameLabel), 3);
    put(7, 0, label(u"offer1"));
    put(7, 1, offer1);
    put(7, 2, label(u"offer2"));
    put(7, 3, offer2);
    put(7, 4, label(u"originalNumber"));
    put(7, 5, original);
    put(8, 0, label(u"notes"));
    put(8, 1, notes, 3);
    put(8, 4, label(u"foreignNumber"));
    put(8, 5, foreign);
    put(9, 0, label(u"serialNumber"));
    put(9, 1, serial);
    put(9, 2, label(u"bagPrice"));
    put(9, 3, bagPrice);
    put(9, 4, label(u"points"));
    put(9, 5, points);
    put(10, 0, label(u"location2"));
    put(10, 1, location2);
    grid->addWidget(measureRow, 10, 2, 1, 2, Qt::AlignLeading);
    put(10, 4, label(u"packing"));
    put(10, 5, packing);
    put(10, 6, label(u"discountPercent"));
    put(10, 7, discount);
    for (int c = 1; c < 8; c += 2)
        grid->setColumnStretch(c, 1);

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
        holder->addStretch(1);
        return holder;
    };
    flagsColumn->addLayout(row({taxBySale, exempt}));
    flagsColumn->addLayout(row({hasSerials, active, miscellaneous}));
    flagsColumn->addLayout(row({fieldLabel(t(u"item.kind")), kindRow}));
    underRow->addLayout(flagsColumn);
    underRow->addStretch(1);
    underRow->addWidget(pictureView, 0, Qt::AlignTop);

    auto *filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *messageRow = new QWidget;
    auto *messageLayout = new QHBoxLayout(messageRow);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(8);
    messageLayout->addWidget(message, 1);
    messageLayout->addWidget(numberLabel);
    QWidget *stack = makeFormStack({gridHolder, under, stockBar, messageRow, filler});
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
}

} // namespace ui
