/*
 * Lists the companies of the signed-in user, a row for each fiscal year, and hands the chosen one
 * to a callback. Showing the widget starts load(), whose coroutine asks workspace by workspace and
 * appends rows as answers arrive, then preselects one. The grid and `rows` run in parallel, index
 * for index, so they must change together and the grid must not be sorted. The picker may be
 * destroyed during a wait, so loadJob() and openJob() check a QPointer before touching members
 * again. Changes of state end in update(), which sets the controls from `busy`, `rows`, the
 * selection and the error.
 */
#include "AccountingUI/shell/CompanyPicker.h"

#include "AccountingUI/company/NewCompanyForm.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// "+12", "-3", "007": an optional sign, then decimal digits only; read without overflow.
std::optional<long double> wholeNumber(const QString &code) {
    QStringView digits(code);
    bool negative = false;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    // Empty text or a sign alone is not a number.
    if (digits.isEmpty())
        return std::nullopt;
    // A very long code is rounded here, which is why nextCompanyCode() increments the text of a
    // code and not this value.
    long double value = 0;
    for (QChar c : digits) {
        // Compared with the plain digits 0 to 9 and not through QChar::isDigit(), which also
        // accepts digits of other scripts; subtracting u'0' from those would give a wrong value.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

// Decimal text of a whole number of any length plus one (digits only, no sign).
QString plusOne(QString digits) {
    // Carries from the right: in "1299" both nines become 0 and the 2 becomes 3, giving "1300".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    // Reached only when no digit stopped the carry: "99" has become "00" and gives "100".
    return u'1' + digits;
}

// The shell opens the new company, which closes this window and the sheet with it.
QCoro::Task<void> beginIfThere(QPointer<CompanyPicker> picker, std::shared_ptr<kit::CompanyBooks> made) {
    // Copied out first, so the callable lives on if the picker is destroyed while it runs. Nothing
    // after the wait touches the picker. If the picker is already gone, the copy is empty and
    // nothing is opened.
    const CompanyPicker::Open opening = picker ? picker->begin : CompanyPicker::Open();
    if (opening)
        co_await opening(std::move(made));
}

} // namespace

CompanyPicker::CompanyPicker(std::shared_ptr<kit::Session> session, QWidget *parent)
    : QWidget(parent), session(std::move(session)), t(kit::Texts::shared()) {
    setFixedSize(560, 380);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(12);
    title = new QLabel(this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    stack->addWidget(title);

    grid = new QTableWidget(0, 3, this);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The company takes the room the workspace leaves: the workspace as wide as its names, up to a cap.
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    grid->horizontalHeader()->setMinimumSectionSize(40); // the year's 70 in either language
    grid->setColumnWidth(1, 70);
    grid->setTextElideMode(Qt::ElideRight);
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    stack->addWidget(grid, 1);
    // A child of the viewport, laid over the rows and outside any layout, so update() has to set
    // its geometry.
    empty = new QLabel(grid->viewport());
    empty->setForegroundRole(QPalette::PlaceholderText);
    empty->setAlignment(Qt::AlignCenter);
    empty->hide();

    errorLabel = errorLine(this);
    stack->addWidget(errorLabel);

    auto *row = new QHBoxLayout();
    logoutCommand = new QPushButton(this);
    row->addWidget(logoutCommand);
    newCommand = new QPushButton(this);
    newCommand->setAutoDefault(false);
    newCommand->hide();
    row->addWidget(newCommand);
    row->addStretch(1);
    spinner = smallSpinner(this);
    row->addWidget(spinner);
    openCommand = prominentButton(this);
    openCommand->setDefault(true);
    openCommand->setAutoDefault(true);
    row->addWidget(openCommand);
    stack->addLayout(row);

    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { openSelected(); });
    // selection() decides whether the open button is enabled, so a change of selection has to pass
    // through update().
    connect(grid, &QTableWidget::itemSelectionChanged, this, &CompanyPicker::update);
    connect(openCommand, &QPushButton::clicked, this, &CompanyPicker::openSelected);
    connect(newCommand, &QPushButton::clicked, this, &CompanyPicker::showNewCompany);
    connect(logoutCommand, &QPushButton::clicked, this, [this] {
        if (logout)
            logout();
    });
    connect(&t, &kit::Texts::languageChanged, this, &CompanyPicker::retranslate);
    // Comes last because it sets texts on the widgets above and ends in update(), which touches
    // nearly all of them.
    retranslate();
}

void CompanyPicker::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A show event also comes when a minimised window is restored. `loading` stays set after the
    // job has ended, so the companies are not fetched and appended a second time.
    if (!loading)
        load();
}

void CompanyPicker::keyPressEvent(QKeyEvent *event) {
    // Covers the main Return key and the keypad's Enter. openSelected() itself ignores the key
    // while busy or when no row is selected.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CompanyPicker::load() {
    if (loading)
        return;
    loading = true;
    // The returned task is dropped and the coroutine runs on by itself. Nobody awaits it, so
    // loadJob() turns failed requests into the error line.
    loadJob();
}

QCoro::Task<void> CompanyPicker::loadJob() {
    QPointer<CompanyPicker> self(this);
    // The coroutine's own share of the session keeps the list of workspaces alive for the loop,
    // even if the picker goes away during a wait.
    const std::shared_ptr<kit::Session> signedIn = session;
    for (const Components::Schemas::WorkspaceInfo &workspace : signedIn->me.workspaces) {
        // The try stands inside the loop, so a failing workspace loses only the rows it had not
        // yet delivered and the next one is still asked. A later failure replaces the message of
        // an earlier one.
        try {
            const QList<Components::Schemas::CompanyInfo> companies = co_await signedIn->companies(workspace);
            if (!self)
                co_return;
            for (const Components::Schemas::CompanyInfo &company : companies) {
                const QList<Components::Schemas::FiscalYearInfo> years =
                    co_await signedIn->years(company, workspace);
                if (!self)
                    co_return;
                QList<Choice> more;
                for (const Components::Schemas::FiscalYearInfo &year : years)
                    more.append({workspace, company, year});
                // A company without fiscal years still gets one row, with an empty year, so it can
                // be selected.
                if (years.isEmpty())
                    more.append({workspace, company, std::nullopt});
                // Added company by company, so the list grows while later requests are still
                // running.
                append(more);
            }
        } catch (const std::exception &) {
            if (!self)
                co_return;
            // The name set apart (first strong isolate): the line reads the interface's way whatever its
            // script.
            setError(ErrorWording::ofFailure(std::current_exception(),
                                             u"\u2068"_s + workspace.name + u"\u2069: "_s));
        }
    }
    if (!self)
        co_return;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // A row selected while the list was loading gives way to the preselected one.
    grid->clearSelection();
    if (const std::optional<qsizetype> chosen = preselected(rows, today))
        // Through the model: selectRow() finds no column in a right-to-left table not yet laid out.
        grid->setCurrentCell(static_cast<int>(*chosen), 0,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Cleared before update(), which reads it to hide the spinner and enable the commands.
    busy = false;
    update();
}

// "code - name" in the reading order of the interface: a leading mark of its direction, else a name in the
// other script would decide the line's direction and put itself first.
QString CompanyPicker::companyTitle(const Components::Schemas::CompanyInfo &company) const {
    const QChar mark = t.language().isRightToLeft() ? QChar(0x200F) : QChar(0x200E);
    return mark + company.code + u" - "_s + t.name(company.nameAr, company.nameEn);
}

void CompanyPicker::append(const QList<Choice> &more) {
    for (const Choice &choice : more) {
        // The new row's number equals the size of `rows` before the append below, which keeps grid
        // row n and rows[n] the same choice.
        const int at = grid->rowCount();
        grid->insertRow(at);
        auto *company = new QTableWidgetItem(companyTitle(choice.company));
        auto *year = new QTableWidgetItem(choice.year ? choice.year->name : QString());
        year->setTextAlignment(Qt::AlignCenter);
        grid->setItem(at, 0, company);
        grid->setItem(at, 1, year);
        auto *workspace = new QTableWidgetItem(choice.workspace.name);
        // A cut name shows whole in its tooltip.
        company->setToolTip(company->text());
        workspace->setToolTip(workspace->text());
        grid->setItem(at, 2, workspace);
        for (QTableWidgetItem *item : {company, workspace})
            item->setTextAlignment(readingSide() | Qt::AlignVCenter);
        rows.append(choice);
    }
    // Measured again after each batch over the whole column. Names 60 wide under a header of 75
    // give 90; names 220 wide give 160 and are cut with an ellipsis.
    const int widest = wholeTextsWidth(grid, 2);
    const int header = grid->horizontalHeader()->sectionSizeHint(2);
    grid->setColumnWidth(2, std::clamp(std::max(widest, header), 90, 160));
    update();
}

std::optional<CompanyPicker::Choice::Id> CompanyPicker::selection() const {
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    // The bound covers a grid row whose choice has not reached `rows` yet, as in the middle of
    // append().
    if (ranges.isEmpty() || ranges.first().topRow() >= rows.size())
        return std::nullopt;
    return rows[ranges.first().topRow()].id();
}

// Picks the first row whose fiscal year contains today, both end dates included, else the first
// row. Rows without a year are passed over in the search.
std::optional<qsizetype> CompanyPicker::preselected(const QList<Choice> &choices, const QString &today) {
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const auto &year = choices[i].year;
        // ISO dates sort as text in date order: "2025-01-01" <= "2025-03-15" <= "2025-12-31".
        if (year && year->startDate <= today && year->endDate >= today)
            return i;
    }
    if (choices.isEmpty())
        return std::nullopt;
    return 0;
}

QString CompanyPicker::nextCompanyCode(const QList<Choice> &choices, const QString &workspaceId) {
    // Compared by value; the winner's digits are incremented as text, so long codes never overflow.
    std::optional<long double> best;
    QString bestCode;
    for (const Choice &choice : choices) {
        // Codes are counted for each workspace on its own, so one workspace's numbers do not push
        // up another's.
        if (choice.workspace.id != workspaceId)
            continue;
        const std::optional<long double> value = wholeNumber(choice.company.code);
        // Codes that are not whole numbers, such as "A7", have no value and are passed over. Of
        // equal values, such as "7" and "007", the first is kept; both lead to "08".
        if (value && (!best || *value > *best)) {
            best = value;
            bestCode = choice.company.code;
        }
    }
    // No numeric code in this workspace, or no company at all: numbering starts at "01".
    if (!best)
        return u"01"_s;
    // Reached when the highest code is below zero: -5 gives "-4", and -1 gives 0, padded to "00".
    if (*best < 0) {
        // The bound keeps the cast below within the range of long long, outside which its result
        // would be undefined.
        if (*best < -9.0e18L)
            return QString::number(std::numeric_limits<long long>::min() + 1);
        const long long next = static_cast<long long>(*best) + 1;
        return next < 0 ? QString::number(next) : u"%1"_s.arg(next, 2, 10, QChar(u'0'));
    }
    QString digits = bestCode;
    if (digits.startsWith(u'+'))
        digits.remove(0, 1);
    // Leading zeros go before the increment and the width of two is restored after it: "007"
    // becomes "7", "8", then "08", and "+0099" becomes "99", then "100". One digit is always left,
    // so "0" gives "01".
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    digits = plusOne(digits);
    return digits.size() < 2 ? u'0' + digits : digits;
}

std::optional<Components::Schemas::WorkspaceInfo>
CompanyPicker::newCompanyWorkspace(const QList<Choice> &choices, std::optional<qsizetype> selected,
                                   const QList<Components::Schemas::WorkspaceInfo> &workspaces) {
    // The selected row's workspace wins if the user administers it; otherwise the first
    // administered workspace in the session's order is taken. No value means the user administers
    // none.
    if (selected && *selected < choices.size() && choices[*selected].workspace.isAdmin)
        return choices[*selected].workspace;
    for (const Components::Schemas::WorkspaceInfo &workspace : workspaces)
        if (workspace.isAdmin)
            return workspace;
    return std::nullopt;
}

void CompanyPicker::showNewCompany() {
    // One sheet at a time, and none while the picker is busy.
    if (busy || presentsSheet(this))
        return;
    std::optional<qsizetype> selected;
    // selection() gives an id, while newCompanyWorkspace() wants an index into `rows`, so the id
    // is looked up again.
    if (const std::optional<Choice::Id> id = selection())
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].id() == *id)
                selected = i;
    const std::optional<Components::Schemas::WorkspaceInfo> workspace =
        newCompanyWorkspace(rows, selected, session->me.workspaces);
    if (!workspace)
        return;
    // The form's callbacks hold this guarded pointer and not `this`, so a call made after the
    // picker has gone finds null.
    QPointer<CompanyPicker> self(this);
    kit::NewCompany company(nextCompanyCode(rows, workspace->id), kit::Day::today());
    auto *form = new NewCompanyForm(
        this, session, *workspace, std::move(company),
        [self](std::shared_ptr<kit::CompanyBooks> made) { return beginIfThere(self, std::move(made)); },
        [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

void CompanyPicker::openSelected() {
    // A second double-click or Return during an opening would otherwise start another one.
    if (busy)
        return;
    const std::optional<Choice::Id> id = selection();
    if (!id)
        return;
    for (const Choice &choice : rows) {
        if (choice.id() == *id) {
            // Set before the call, because the coroutine runs at once up to its first real wait.
            // If it finished without waiting, setting `busy` afterwards would leave the picker
            // blocked.
            busy = true;
            update();
            openJob(choice);
            return;
        }
    }
}

// The choice comes by value: a reference into `rows` would dangle if the picker were destroyed
// during the wait.
QCoro::Task<void> CompanyPicker::openJob(Choice choice) {
    QPointer<CompanyPicker> self(this);
    auto books = std::make_shared<kit::CompanyBooks>(session, choice.workspace, choice.company, choice.year);
    // A copy, since a successful opening may destroy the picker together with its member while the
    // callable is still running.
    const Open callback = open;
    try {
        if (callback)
            co_await callback(books);
        // The picker may be gone by now; if it is still there, its commands are released again.
        if (!self)
            co_return;
        busy = false;
        update();
    } catch (const std::exception &) {
        if (!self)
            co_return;
        // Cleared before setError(), whose update() then enables the commands along with showing
        // the message.
        busy = false;
        setError(ErrorWording::ofFailure(std::current_exception()));
    }
}

std::optional<QString> CompanyPicker::error() const {
    // The wording is kept and its text is asked for anew on each call, so update() after a change
    // of language shows what the wording gives then.
    return shownError ? std::optional(shownError->text()) : std::nullopt;
}

void CompanyPicker::setError(std::optional<ErrorWording> wording) {
    shownError = std::move(wording);
    update();
}

void CompanyPicker::retranslate() {
    setLayoutDirection(t.language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    title->setText(t(u"picker.title"));
    grid->setHorizontalHeaderLabels({t(u"picker.company"), t(u"picker.year"), t(u"picker.workspace")});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Of the cells, only the company title is built from the language. The year and workspace
        // names are data and keep their text.
        grid->item(static_cast<int>(i), 0)->setText(companyTitle(rows[i].company));
        // A Latin workspace name or company name stays on the reading side.
        for (int column : {0, 2})
            grid->item(static_cast<int>(i), column)->setTextAlignment(readingSide() | Qt::AlignVCenter);
    }
    alignToReadingSide(errorLabel);
    empty->setText(t(u"picker.empty"));
    logoutCommand->setText(t(u"action.logout"));
    openCommand->setText(t(u"picker.open"));
    newCommand->setText(t(u"company.new"));
    update();
}

// Hides QWidget::update() within this class: it sets the state of the controls and does not
// schedule a repaint. It can be called at any time after construction, as it works everything out
// afresh.
void CompanyPicker::update() {
    // An empty list counts as empty only when nothing is running, so the notice does not show
    // beside the spinner.
    const bool none = rows.isEmpty() && !busy;
    empty->setVisible(none);
    if (none)
        empty->setGeometry(grid->viewport()->rect());
    errorLabel->setVisible(shownError.has_value());
    errorLabel->setText(error().value_or(QString()));
    spinner->setVisible(busy);
    // Looks through the same list that newCompanyWorkspace() falls back on, so whenever the button
    // is visible a click finds a workspace, whichever row is selected.
    const bool administers =
        std::any_of(session->me.workspaces.begin(), session->me.workspaces.end(),
                    [](const Components::Schemas::WorkspaceInfo &w) { return w.isAdmin; });
    newCommand->setVisible(administers);
    newCommand->setEnabled(!busy);
    openCommand->setEnabled(!busy && selection().has_value());
}

} // namespace ui
