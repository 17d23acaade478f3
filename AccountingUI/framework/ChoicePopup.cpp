#include "AccountingUI/framework/ChoicePopup.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

constexpr int rowHeight = 24;
constexpr int plainWidth = 450;
constexpr int codeWidth = 120;
constexpr int leastCodeWidth = 48;
constexpr int codeRoom = 16; // the cell's margins either side of a code
// What a panel holds beside its names' text: the cells' margins, its frame and a scroll bar.
constexpr int nameRoom = 56;
constexpr int nameWidth = 300;
constexpr int shownRows = 10;
constexpr int fixedColumns = 2;

bool arabic() {
    return kit::Texts::shared().language().isRightToLeft();
}

Qt::Alignment leading() {
    return Qt::AlignAbsolute | Qt::AlignVCenter | (arabic() ? Qt::AlignRight : Qt::AlignLeft);
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

ChoicePopup::ChoicePopup(QObject *parent) : QObject(parent) {}

// Made when first asked for: most fields of a screen never show their suggestions, and every window made
// costs each language switch, each font change and each screen's making.
void ChoicePopup::make() {
    if (window)
        return;
    // A tool-tip type window: no platform activates it, so the field keeps the keys.
    window = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    madeFor(window, this);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setFocusPolicy(Qt::NoFocus);
    window->setFrameShape(QFrame::Box);
    list = new QTableWidget(0, fixedColumns, window);
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setMinimumSectionSize(rowHeight);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    list->horizontalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(false);
    list->horizontalHeader()->setMinimumSectionSize(24);
    list->setColumnWidth(0, codeWidth);
    list->setColumnWidth(1, nameWidth);
    // As low as its rows: two candidates leave no empty third row below them.
    list->setMinimumHeight(rowHeight);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list);
    connect(list, &QTableWidget::clicked, this, [this](const QModelIndex &index) {
        if (!index.isValid() || index.row() < 0)
            return;
        isTaken = true;
        if (onClick)
            onClick();
    });
}

ChoicePopup::~ChoicePopup() {
    delete window.data();
}

bool ChoicePopup::isVisible() const {
    return window && window->isVisible();
}

void ChoicePopup::hide() {
    follow(nullptr);
    if (window)
        window->hide();
}

void ChoicePopup::follow(QWidget *control) {
    for (const QPointer<QWidget> &each : std::as_const(moved))
        if (each)
            each->removeEventFilter(this);
    moved.clear();
    under = control;
    for (QWidget *each = control; each; each = each->isWindow() ? nullptr : each->parentWidget()) {
        each->installEventFilter(this);
        moved.append(each);
    }
}

bool ChoicePopup::eventFilter(QObject *watched, QEvent *event) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
        place();
    // The focus put away from the field without the user's move (a tab switch, the lock) takes none of the
    // list, whoever shows it; the user's own move is its owner's to take.
    if (auto *field = qobject_cast<QLineEdit *>(watched);
        field && field == under && event->type() == QEvent::FocusOut &&
        !focusLeavingEndsTyping(*static_cast<QFocusEvent *>(event), *field))
        putSuggestionsAway(field, this);
    return QObject::eventFilter(watched, event);
}

void ChoicePopup::place() {
    if (!under || !window)
        return;
    // Out of sight, the list would stand over another part of the page.
    if (!under->isVisible() || under->visibleRegion().isEmpty()) {
        hide();
        return;
    }
    const QRect at(under->mapToGlobal(QPoint(0, 0)), under->size());
    const QScreen *screen = under->window()->screen();
    const QRect visible = screen ? screen->availableGeometry() : under->window()->frameGeometry();
    const int width = window->width();
    int x = arabic() ? at.x() + at.width() - width : at.x();
    // The left edge wins when the panel is wider than the screen.
    x = std::max(visible.left(), std::min(visible.left() + visible.width() - width, x));
    window->move(x, at.y() + at.height() + 2);
}

std::optional<Choice> ChoicePopup::chosen() const {
    if ((isLooking && !isTaken) || !isVisible())
        return std::nullopt;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.front().row() >= candidates.size())
        return std::nullopt;
    return candidates[rows.front().row()];
}

void ChoicePopup::take() {
    if (isVisible())
        isTaken = true;
}

void ChoicePopup::select(int row) {
    if (!window || row < 0 || row >= list->rowCount())
        return;
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(list->model()->index(row, 0));
}

void ChoicePopup::move(int step) {
    if (!window)
        return;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    const int current = rows.isEmpty() ? -1 : rows.front().row();
    const int last = int(candidates.size()) - 1;
    select(std::max(0, std::min(last, current + step)));
}

bool ChoicePopup::handleKey(int key) {
    if (!isVisible())
        return false;
    switch (key) {
    case Qt::Key_Down:
        move(+1);
        return true;
    case Qt::Key_Up:
        move(-1);
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        return false;
    }
}

void ChoicePopup::rebuildColumns(const QStringList &titles) {
    if (titles != built || list->columnCount() != fixedColumns + titles.size()) {
        built = titles;
        list->setColumnCount(int(fixedColumns + titles.size()));
        for (int i = 0; i < titles.size(); ++i) {
            auto *header = new QTableWidgetItem(titles[i]);
            header->setToolTip(titles[i]);
            header->setTextAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
            list->setHorizontalHeaderItem(fixedColumns + i, header);
            // Wide enough for its title up to a point; a longer one (a store's name) shows in the tooltip.
            const int titleWidth = list->horizontalHeader()->fontMetrics().horizontalAdvance(titles[i]) + 16;
            list->setColumnWidth(fixedColumns + i, std::clamp(titleWidth, 72, 140));
        }
    }
    kit::Texts &t = kit::Texts::shared();
    const QString names[fixedColumns] = {t(u"item.code"), t(u"item.name")};
    for (int i = 0; i < fixedColumns; ++i) {
        auto *header = new QTableWidgetItem(names[i]);
        header->setTextAlignment(leading());
        list->setHorizontalHeaderItem(i, header);
    }
    list->horizontalHeader()->setVisible(!titles.isEmpty());
}

void ChoicePopup::fill() {
    const QSignalBlocker quiet(list);
    list->clearContents();
    list->setRowCount(int(candidates.size()));
    const Qt::Alignment numbers = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < candidates.size(); ++row) {
        const Choice &choice = candidates[row];
        list->setItem(row, 0, cell(choice.code, leading()));
        list->setItem(row, 1, cell(choice.name, leading()));
        for (int i = 0; i < built.size(); ++i)
            list->setItem(row, fixedColumns + i,
                          cell(i < choice.more.size() ? choice.more[i] : QString(), numbers));
    }
}

void ChoicePopup::show(const QList<Choice> &choices, const QStringList &titles, QWidget *control) {
    if (choices.isEmpty() || !control || !control->window() || !control->isVisible()) {
        hide();
        return;
    }
    make();
    candidates = choices;
    const auto *field = qobject_cast<const QLineEdit *>(control);
    isLooking = field && field->text().trimmed().isEmpty();
    isTaken = false;
    rebuildColumns(titles);
    list->setColumnHidden(0, std::all_of(candidates.cbegin(), candidates.cend(),
                                         [](const Choice &c) { return c.code.isEmpty(); }));
    // The columns run from the right in Arabic.
    list->setLayoutDirection(arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    fill();
    select(0);

    const QScreen *screen = control->window()->screen();
    const QRect visible = screen ? screen->availableGeometry() : control->window()->frameGeometry();
    // The codes take the room they need, up to their usual width; the names take what the other columns
    // leave, so that a row and its tint reach the panel's edges.
    int codes = 0;
    const QFontMetrics metrics = list->fontMetrics();
    for (const Choice &choice : std::as_const(candidates))
        codes = std::max(codes, metrics.horizontalAdvance(choice.code));
    list->setColumnWidth(0, std::clamp(codes + codeRoom, leastCodeWidth, codeWidth));
    int width = plainWidth;
    if (titles.isEmpty()) {
        // A long name widens the panel, up to the window it opens over, so that it reads whole where there
        // is room; past that it ends in an ellipsis.
        int names = 0;
        for (const Choice &choice : std::as_const(candidates))
            names = std::max(names, metrics.horizontalAdvance(choice.name));
        const int codesShown = list->isColumnHidden(0) ? 0 : list->columnWidth(0);
        const int most = std::max(plainWidth, std::min(visible.width(), control->window()->width()));
        width = std::clamp(codesShown + names + nameRoom, plainWidth, most);
    } else {
        list->setColumnWidth(1, nameWidth);
        int columns = 0;
        for (int i = 0; i < list->columnCount(); ++i)
            if (!list->isColumnHidden(i))
                columns += list->columnWidth(i);
        width = std::min(std::max(columns + 84, plainWidth), visible.width());
    }
    int others = 0;
    for (int i = 0; i < list->columnCount(); ++i)
        if (i != 1 && !list->isColumnHidden(i))
            others += list->columnWidth(i);
    const QMargins margins = window->layout()->contentsMargins();
    const int inside =
        width - 2 * window->frameWidth() - margins.left() - margins.right() -
        (candidates.size() > shownRows ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    // On a screen too narrow for every column the names give up the room, down to a third.
    list->setColumnWidth(1, std::max(nameWidth / 3, inside - others));
    const int rows = std::min(int(candidates.size()), shownRows);
    const int height = rowHeight * rows + (titles.isEmpty() ? 4 : 32);

    QWidget *owner = control->window();
    if (window->parentWidget() != owner) {
        window->setParent(owner, window->windowFlags());
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    window->resize(width, height);
    if (under != control)
        follow(control);
    place();
    if (!under)
        return; // out of sight
    window->show();
    window->raise();
}

void ChoicePopup::update(const QList<Choice> &choices) {
    if (!isVisible() || choices.size() != candidates.size())
        return;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].id != candidates[i].id)
            return;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    const int noted = rows.isEmpty() ? -1 : rows.front().row();
    candidates = choices;
    fill();
    if (noted >= 0)
        list->selectionModel()->setCurrentIndex(
            list->model()->index(noted, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace ui
