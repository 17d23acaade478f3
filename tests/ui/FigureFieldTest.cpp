// Figures whole where a user reads them: a field that holds a figure shows its start and a sign where it is
// cut, a field with a least width grows to its figure, and a table's figure columns widen to their largest.
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/FormRows.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/FitSupport.h"
#include "ui/UiSupport.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTextLayout>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class FigureFieldTest : public BothLanguages {};

} // namespace

UI_BOTH_LANGUAGES(FigureFieldTest);

// Out of focus a narrow field shows a figure's start, never its end alone, with an ellipsis at the cut end;
// typed into, it scrolls as ever, and left with Tab it shows the start again.
TEST_P(FigureFieldTest, ANarrowFieldShowsAFiguresStartAndSaysItIsCut) {
    struct Case {
        QString text;
        int width;
        bool cut;
    };
    const QList<Case> cases{{u"13,110,000.000"_s, 80, true},
                            {u"110.000"_s, 80, false},
                            {u"SA0380000000608010100001"_s, 120, true},
                            {u"JH2PC40A12M000001"_s, 200, false}};
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *field = new QLineEdit;
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::keepLeftToRight(field);
    auto *other = new QLineEdit;
    row->addWidget(field);
    row->addWidget(other);
    row->addStretch(1);
    ui::applyLayoutDirection(&window);
    showWindow(&window, {500, 80});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        field->setFixedWidth(c.width);
        other->setFocus();
        field->setText(c.text);
        settleLayout(&window);
        // A cut figure set shows from its start; one that fits stands as Qt set it.
        EXPECT_EQ(field->cursorPosition() == 0, c.cut || c.text.isEmpty());
        QWidget *sign = ui::figureCutSign(field);
        ASSERT_TRUE(sign);
        EXPECT_EQ(sign->isVisible(), c.cut);
        EXPECT_EQ(ui::figureCut(field), c.cut);
        if (c.cut) {
            // The sign shows the figure's start, up to an ellipsis at its end, inside the field.
            const QString shown = static_cast<QLabel *>(sign)->text();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && c.text.startsWith(shown.chopped(1)))
                << shown.toStdString();
            EXPECT_LE(sign->geometry().right(), field->width());
            const QStringList found = cutFigures(&window);
            ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
            EXPECT_TRUE(found.front().startsWith(u"cut with its sign"_s)) << found.front().toStdString();
            saveScreenshot(&window, u"figure-field-cut"_s);
        } else {
            EXPECT_EQ(cutFigures(&window), QStringList());
        }
        // Typing goes on at the end as usual, the sign out of the way.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_End);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->cursorPosition(), c.text.size());
        EXPECT_FALSE(sign->isVisible());
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_FALSE(field->hasFocus());
        EXPECT_EQ(field->cursorPosition() == 0, c.cut);
        EXPECT_EQ(sign->isVisible(), c.cut);
        // The program giving the focus back, typing goes on at the end, where it was.
        field->setFocus();
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->cursorPosition(), c.text.size());
        other->setFocus();
    }
}

// A value the program put in a plain field of a row (a document's notes, a filter bar) or of a sheet (a name
// to change) and that its room cuts shows its start, the sign at its cut end and its whole as the tip, like
// a card's field; typed into, the caret goes where the user puts it, and given the focus back by the
// program typing goes on where it was. A password is never drawn as the sign.
TEST_P(FigureFieldTest, ACutValueInARowOrASheetShowsItsStartItsSignAndItsTip) {
    enum class Built { flowingRow, boxRow, sheet };
    struct Case {
        Built built;
        QString value;
    };
    const QString name = u"رافعة شوكية كهربائية ثلاثية الأطوار للمستودع الرئيسي"_s;
    const QString reference = u"PO-2026-000187 Gulf Trading Supplies, second delivery"_s;
    const QList<Case> cases{{Built::flowingRow, name}, {Built::flowingRow, reference},
                            {Built::boxRow, name},     {Built::boxRow, reference},
                            {Built::sheet, name},      {Built::sheet, reference}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.built) << " " << c.value.toStdString());
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *field = new QLineEdit;
        field->setText(c.value);
        auto *other = new QLineEdit;
        other->setFixedWidth(120);
        QLineEdit *secret = nullptr;
        const QString caption = kit::text(u"invoice.notes");
        QWidget *shown = &page;
        ui::FormSheet *sheet = nullptr;
        if (c.built == Built::sheet) {
            column->addStretch(1);
            ui::applyLayoutDirection(&page);
            showWindow(&page, {700, 500});
            sheet = new ui::FormSheet(&page, u"Name"_s, u"action.save"_s, 320, nullptr, nullptr);
            sheet->fields()->addRow(caption, field);
            secret = new QLineEdit;
            secret->setEchoMode(QLineEdit::Password);
            secret->setText(c.value);
            sheet->fields()->addRow(caption, secret);
            sheet->fields()->addRow(caption, other);
            sheet->open();
            testing_support::spinUntil([&] { return sheet->isVisible(); }, 2000);
            // A window manager gives the sheet the keys a moment after it shows.
            sheet->activateWindow();
            testing_support::spinUntil([&] { return sheet->isActiveWindow(); }, 2000);
            settleLayout(sheet);
            shown = sheet;
        } else {
            auto *label = new QLabel(caption);
            const QList<QWidget *> views{label, field, other, ui::rowSpacer()};
            column->addWidget(c.built == Built::flowingRow ? ui::flowRow(views) : ui::formRow(views));
            column->addStretch(1);
            ui::applyLayoutDirection(&page);
            showWindow(&page, {360, 120});
        }
        other->setFocus();
        settleLayout(shown);
        ASSERT_TRUE(ui::figureCut(field)) << "the page cuts the value";
        QWidget *sign = ui::figureCutSign(field);
        ASSERT_TRUE(sign) << "the field is held";
        if (secret) {
            EXPECT_FALSE(ui::figureCutSign(secret)) << "a password is never drawn as the sign";
        }
        const auto showsItsStart = [&] {
            EXPECT_TRUE(sign->isVisible());
            const QString drawn = static_cast<QLabel *>(sign)->text();
            EXPECT_TRUE(drawn.contains(QChar(0x2026)) && c.value.startsWith(drawn.left(4)))
                << drawn.toStdString();
            EXPECT_EQ(field->toolTip(), c.value);
        };
        showsItsStart();
        saveScreenshot(
            shown,
            u"plain-field-cut-%1-%2"_s.arg(int(c.built)).arg(c.value == name ? u"name"_s : u"reference"_s));
        // A click puts the caret where it lands, and a key goes in there.
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        ASSERT_TRUE(field->hasFocus());
        EXPECT_FALSE(sign->isVisible()) << "typing goes on without the sign";
        const int at = field->cursorPosition();
        QTest::keyClick(field, Qt::Key_X);
        QString typed = c.value;
        typed.insert(at, u'x');
        EXPECT_EQ(field->text(), typed);
        EXPECT_EQ(field->cursorPosition(), at + 1);
        other->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(field->hasFocus());
        EXPECT_TRUE(sign->isVisible());
        // The program gives the focus back (as a refused save does): typing goes on where it was.
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Y);
        typed.insert(at + 1, u'y');
        EXPECT_EQ(field->text(), typed);
        if (sheet) {
            ui::dismissAllSheets(&page);
            delete sheet;
        }
    }
}

// A field given a least width keeps it for small figures and grows to a figure of millions, whatever its
// font.
TEST_P(FigureFieldTest, AFieldWithALeastWidthGrowsToItsFigure) {
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *field = new QLineEdit;
    field->setTextMargins(4, 0, 4, 0);
    ui::keepLeftToRight(field);
    ui::holdFigure(field, 80);
    row->addWidget(field);
    row->addStretch(1);
    ui::applyLayoutDirection(&window);
    showWindow(&window, {500, 80});
    for (const int points : {10, 13}) {
        SCOPED_TRACE(points);
        QFont font = field->font();
        font.setPointSize(points);
        field->setFont(font);
        for (const QString &text : {u"1.000"_s, u"13,110,000.000"_s, u"-113,110,000.000"_s, u""_s}) {
            SCOPED_TRACE(text.toStdString());
            field->setText(text);
            settleLayout(&window);
            EXPECT_EQ(cutFigures(&window), QStringList());
            const QWidget *sign = ui::figureCutSign(field);
            ASSERT_TRUE(sign);
            EXPECT_FALSE(sign->isVisible());
            const int wide = field->fontMetrics().horizontalAdvance(text) + 8 + 4;
            EXPECT_GE(field->width(), std::max(80, wide)) << "the text, its margins and Qt's inset";
            if (text.size() < 6) {
                EXPECT_EQ(field->width(), 80);
            }
        }
    }
    saveScreenshot(&window, u"figure-field-grown"_s);
}

// A cut figure never ends where its start reads as a smaller whole number; a text that is no figure is cut
// where its width says.
TEST(FigureFieldTest, ACutFigureNeverReadsAsASmallerNumber) {
    const QFontMetrics metrics(QApplication::font());
    struct Case {
        QString text;
        QString room; // the room is this text's with an ellipsis
        QString start;
    };
    const QList<Case> cases{{u"13,110,000.000"_s, u"13,110"_s, u"13,11"_s},
                            {u"1,234.567"_s, u"1,234"_s, u"1,23"_s},
                            {u"-13,110,000.000"_s, u"-13,110,0"_s, u"-13,110,0"_s},
                            {u"13,110,000.000"_s, u"13,110,000.000"_s, u"13,110,000.000"_s},
                            {u"Smith, John"_s, u"Smith"_s, u"Smith"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in the room of " + c.room.toStdString());
        // Qt's eliding asks a point more than the text's advance.
        const int room = metrics.horizontalAdvance(c.room + QChar(0x2026)) + 1;
        EXPECT_EQ(ui::fittingStart(metrics, c.text, room), c.start);
    }
}

// A label cut inside the figure it holds, in either direction of writing: its ellipsis stands where the
// figure is cut, right after its last digit shown, never at the line's far end where it reads as the
// figure's first digits missing; a cut Arabic name in left-to-right writing ends in its ellipsis the same.
TEST(FigureFieldTest, ACutLabelsEllipsisStandsWhereItIsCut) {
    struct Case {
        const char *name;
        QString text;
        QString cutAfter;    // the shown start ends with this
        bool runRightToLeft; // the way that part reads
        Qt::LayoutDirection direction;
    };
    const QList<Case> cases{
        {"a figure in Arabic", u"الرصيد: 2,010,072,957.960 دائن"_s, u"2,010,07"_s, false, Qt::RightToLeft},
        {"a figure in English", u"Balance: 2,010,072,957.960 Credit"_s, u"2,010,07"_s, false,
         Qt::LeftToRight},
        {"an Arabic name in English", u"Party: شركة الخليج لمواد البناء"_s, u"شركة الخ"_s, true,
         Qt::LeftToRight},
        {"a Latin name in Arabic", u"Gulf Building Supplies"_s, u"Gulf Bui"_s, false, Qt::RightToLeft},
    };
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype end = c.text.indexOf(c.cutAfter) + c.cutAfter.size();
        const int room = metrics.horizontalAdvance(c.text.left(end) + QChar(0x2026)) + 1;
        const QString shown = ui::elidedText(metrics, c.text, room, c.direction);
        const qsizetype dots = shown.indexOf(QChar(0x2026));
        const qsizetype cut = shown.indexOf(c.cutAfter);
        ASSERT_GE(dots, 0) << shown.toStdString();
        ASSERT_GE(cut, 0) << shown.toStdString();
        // Drawn as a label draws it, the cut part in blue, the ellipsis in red.
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setTextDirection(c.direction);
        layout.setTextOption(option);
        QTextCharFormat blue, red;
        blue.setForeground(Qt::blue);
        red.setForeground(Qt::red);
        layout.setFormats({{int(cut), int(c.cutAfter.size()), blue}, {int(dots), 1, red}});
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(room + 40);
        layout.endLayout();
        QImage image(room + 60, metrics.height() + 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            layout.draw(&painter, QPointF(10, 2));
        }
        // The columns each colour reaches.
        const auto spanOf = [&](auto isColour) {
            int from = image.width(), to = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (isColour(QColor(image.pixel(x, y)))) {
                        from = std::min(from, x);
                        to = std::max(to, x);
                    }
            return std::pair(from, to);
        };
        const auto [dotsFrom, dotsTo] =
            spanOf([](QColor p) { return p.red() - p.blue() > 80 && p.green() < 150; });
        const auto [cutFrom, cutTo] =
            spanOf([](QColor p) { return p.blue() - p.red() > 80 && p.green() < 150; });
        ASSERT_LE(dotsFrom, dotsTo) << "the ellipsis drawn";
        ASSERT_LE(cutFrom, cutTo) << "the cut part drawn";
        // Right after the last character shown, in the way the cut part reads.
        if (c.runRightToLeft) {
            EXPECT_LT(dotsTo, cutFrom) << shown.toStdString();
            EXPECT_GT(dotsTo, cutFrom - 8) << shown.toStdString();
        } else {
            EXPECT_GT(dotsFrom, cutTo) << shown.toStdString();
            EXPECT_LT(dotsFrom, cutTo + 8) << shown.toStdString();
        }
    }
}

// A large figure squeezed below its least type shows its start with an ellipsis, and its whole in its tip;
// given room again it is whole, with no tip.
TEST_P(FigureFieldTest, ASqueezedLargeFigureShowsItsStartAndItsWholeInItsTip) {
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *due = new ui::FittedFigure(0.5);
    QFont large = due->font();
    large.setPointSizeF(large.pointSizeF() * 2.5);
    due->setFont(large);
    due->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::keepLeftToRight(due);
    due->setText(u"13,110,000.000"_s);
    row->addWidget(due);
    ui::applyLayoutDirection(&window);
    showWindow(&window, {600, 100});
    for (const int width : {70, 500}) {
        SCOPED_TRACE(width);
        due->setFixedWidth(width);
        settleLayout(&window);
        const bool squeezed = width < due->minimumSizeHint().width();
        const QString shown = due->shownText();
        EXPECT_EQ(shown == due->text(), !squeezed) << shown.toStdString();
        EXPECT_EQ(due->toolTip(), squeezed ? due->text() : QString());
        if (squeezed) {
            EXPECT_TRUE(shown.startsWith(u"13,"_s)) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            saveScreenshot(&window, u"fitted-figure-squeezed"_s);
        }
    }
}

namespace {

struct FigureTable {
    QWidget window;
    QStandardItemModel model{0, 3};
    QTableView *table = new QTableView;

    // The rows `fill` adds are there before the columns are fitted.
    explicit FigureTable(const std::function<void(QStandardItemModel &)> &fill = {}) {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(table);
        model.setHorizontalHeaderLabels({u"Item"_s, u"Quantity"_s, u"Total"_s});
        if (fill)
            fill(model);
        table->setModel(&model);
        for (int column = 0; column < 3; ++column)
            table->horizontalHeader()->resizeSection(column, 70);
        ui::keepFiguresWhole(table, [](int column) { return column > 0; });
        ui::applyLayoutDirection(&window);
        showWindow(&window, {700, 300});
    }

    void append(const QString &name, const QString &quantity, const QString &total) {
        model.appendRow({new QStandardItem(name), new QStandardItem(quantity), new QStandardItem(total)});
    }
};

} // namespace

// The figure columns widen to their largest figure, from the rows a reset brings, a row added and a row
// changed, never narrower; a text column keeps its width, and a column the user drags keeps what was given.
TEST_P(FigureFieldTest, ATablesFigureColumnsWidenToTheirLargestFigure) {
    FigureTable sheet;
    const int given = sheet.table->columnWidth(0); // the header's least where 70 is less
    sheet.append(u"Nails and screws of every size"_s, u"5"_s, u"10.000"_s);
    settleLayout(&sheet.window);
    EXPECT_EQ(sheet.table->columnWidth(0), given) << "words are cut with an ellipsis, not widened";
    EXPECT_EQ(sheet.table->columnWidth(2), given);
    sheet.append(u"Bolts"_s, u"1,000"_s, u"11,400,000.000"_s);
    settleLayout(&sheet.window);
    EXPECT_EQ(cutFigures(&sheet.window), QStringList());
    const int wide = sheet.table->columnWidth(2);
    EXPECT_GT(wide, given);
    sheet.model.item(0, 2)->setText(u"7,800,000,000.000"_s);
    settleLayout(&sheet.window);
    EXPECT_EQ(cutFigures(&sheet.window), QStringList());
    EXPECT_GT(sheet.table->columnWidth(2), wide);
    saveScreenshot(&sheet.window, u"figure-columns"_s);
    // Smaller figures leave the column as wide as it is.
    const int widest = sheet.table->columnWidth(2);
    sheet.model.item(0, 2)->setText(u"1.000"_s);
    settleLayout(&sheet.window);
    EXPECT_EQ(sheet.table->columnWidth(2), widest);

    // A width dragged by the user stands.
    const QString large = u"1,000,000,000,000,000"_s;
    sheet.model.item(1, 1)->setText(large);
    settleLayout(&sheet.window);
    QHeaderView *top = sheet.table->horizontalHeader();
    const QPoint on(top->sectionViewportPosition(1) + 5, top->height() / 2);
    QTest::mousePress(top->viewport(), Qt::LeftButton, {}, on);
    top->resizeSection(1, sheet.table->columnWidth(1) - 30);
    QTest::mouseRelease(top->viewport(), Qt::LeftButton, {}, on);
    const int dragged = sheet.table->columnWidth(1);
    sheet.model.item(1, 1)->setText(u"2,000,000,000,000,000"_s);
    settleLayout(&sheet.window);
    EXPECT_EQ(sheet.table->columnWidth(1), dragged);
    EXPECT_LT(dragged, sheet.table->fontMetrics().horizontalAdvance(large));
}

// A long table is measured from its first rows and its longest texts: a figure of millions far down still
// widens its column.
TEST_P(FigureFieldTest, ALongTablesLargestFigureFarDownWidensItsColumn) {
    FigureTable sheet([](QStandardItemModel &model) {
        for (int row = 0; row < 2000; ++row)
            model.appendRow({new QStandardItem(u"Nails"_s), new QStandardItem(u"1"_s),
                             new QStandardItem(row == 1800 ? u"13,110,000.000"_s : u"2.000"_s)});
    });
    const int given = sheet.table->columnWidth(0);
    EXPECT_EQ(sheet.table->columnWidth(1), given);
    settleLayout(&sheet.window);
    sheet.table->scrollTo(sheet.model.index(1800, 2));
    settleLayout(&sheet.window);
    EXPECT_EQ(cutFigures(&sheet.window), QStringList());
    EXPECT_GT(sheet.table->columnWidth(2), given);
}

// A table stepped through many documents of figures no other document has keeps the widths of its texts of
// late only: past thousands of texts what it kept is let go, and a figure is still measured right after,
// one measured before as well as a new one.
TEST_P(FigureFieldTest, FiguresAreMeasuredRightAfterTheWidthsKeptAreLetGo) {
    FigureTable sheet;
    const auto document = [&](int n, const QString &total) {
        sheet.model.setRowCount(0);
        for (int line = 0; line < 50; ++line)
            sheet.append(u"Nails"_s, QString::number(n * 100 + line),
                         QString::number(n * 100 + line) + u".000"_s);
        sheet.model.item(0, 2)->setText(total);
    };
    const QString earlier = u"4,300,000.000"_s, larger = u"98,700,000,000.000"_s;
    document(0, earlier);
    settleLayout(&sheet.window);
    const int fitted = sheet.table->columnWidth(2);
    for (int n = 1; n <= 60; ++n) // 6,000 texts
        document(n, u"1.000"_s);
    document(61, earlier);
    settleLayout(&sheet.window);
    EXPECT_EQ(sheet.table->columnWidth(2), fitted) << "a figure measured before is as wide again";
    document(62, larger);
    settleLayout(&sheet.window);
    EXPECT_EQ(cutFigures(&sheet.window), QStringList());
    EXPECT_GE(sheet.table->columnWidth(2), sheet.table->fontMetrics().horizontalAdvance(larger));
}

namespace {

// Documents of 300 lines of 10 figure columns, each figure in no other document: more figures than the
// table keeps the widths of, in one document.
class ManyFigures : public QAbstractTableModel {
public:
    static constexpr int lines = 300, columns = 10;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : lines; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns; }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        if (index.row() == 0 && index.column() == 0 && !first.isEmpty())
            return first;
        return QString::number((qint64(document) * lines + index.row()) * columns + index.column() +
                               1'000'000'000'000) +
               u".250"_s;
    }
    // Another document, or the same one with its first figure changed, the model reset as a lines
    // screen's is.
    void show(int n, const QString &firstFigure = {}) {
        beginResetModel();
        document = n;
        first = firstFigure;
        endResetModel();
    }

private:
    int document = 0;
    QString first;
};

// Counts the texts the table's figure columns are measured by.
class CountedSizes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    mutable int measured = 0;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

} // namespace

// A table showing more figures than the widths it keeps measures, when the whole table changes for one
// figure, that figure alone; the figures of documents it no longer shows are let go, and measured anew
// when shown again.
TEST_P(FigureFieldTest, AWholeTableChangedForOneFigureMeasuresThatFigureAlone) {
    QWidget window;
    auto *table = new QTableView;
    auto *sizes = new CountedSizes(table);
    ManyFigures model;
    table->setModel(&model);
    table->setItemDelegate(sizes);
    (new QHBoxLayout(&window))->addWidget(table);
    ui::keepFiguresWhole(table, [](int) { return true; });
    showWindow(&window, {700, 300});
    const auto measuredBy = [&](const std::function<void()> &change) {
        sizes->measured = 0;
        change();
        settleLayout(&window);
        return sizes->measured;
    };
    struct Case {
        const char *name;
        std::function<void()> change;
        int least, most;
    };
    const Case cases[] = {
        {"the same document again", [&] { model.show(0); }, 0, 0},
        {"one figure changed", [&] { model.show(0, u"7,000,000,000,000.250"_s); }, 1, 1},
        {"one figure changed back", [&] { model.show(0); }, 0, 1},
        {"another document", [&] { model.show(1); }, ManyFigures::lines * ManyFigures::columns,
         ManyFigures::lines * ManyFigures::columns},
        {"two more documents, then the first again: let go meanwhile, it is measured anew",
         [&] {
             model.show(2);
             settleLayout(&window);
             model.show(3);
             settleLayout(&window);
             model.show(0);
         },
         2 * ManyFigures::lines * ManyFigures::columns + 1, 3 * ManyFigures::lines * ManyFigures::columns},
    };
    for (const Case &c : cases) {
        const int measured = measuredBy(c.change);
        EXPECT_GE(measured, c.least) << c.name;
        EXPECT_LE(measured, c.most) << c.name;
    }
    EXPECT_GE(table->columnWidth(0), table->fontMetrics().horizontalAdvance(u"1,000,000,000,000.250"_s));
}

// A cell the table's edge cuts is laid out in the part in view, so that its text ends in an ellipsis there;
// a cell in view keeps its place.
TEST_P(FigureFieldTest, ACellCutAtTheTablesEdgeKeepsToThePartInView) {
    FigureTable sheet;
    sheet.append(u"Bolts"_s, u"1"_s, u"11,400,000.000"_s);
    settleLayout(&sheet.window);
    const QRect view = sheet.table->viewport()->rect();
    struct Case {
        QRect cell;
        QRect laid;
    };
    const QList<Case> cases{
        {QRect(view.right() - 30, 0, 100, 20), QRect(view.right() - 30, 0, 31, 20)},
        {QRect(-50, 0, 100, 20), QRect(0, 0, 50, 20)},
        {QRect(10, 0, 100, 20), QRect(10, 0, 100, 20)},
    };
    for (const Case &c : cases) {
        QStyleOptionViewItem option;
        option.widget = sheet.table;
        option.rect = c.cell;
        ui::keepToView(option);
        EXPECT_EQ(option.rect, c.laid);
    }
}
