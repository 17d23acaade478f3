/*
 * Builds a window-modal sheet that sends a file through the given send function, first as a check
 * and then, on the button, as the real import. Both go through pass(), which marks the sheet busy,
 * awaits the reply, keeps it as the last result or error and has refresh() redraw the widgets from
 * that state. The sheet reports to its opener through answer and does not close itself; once the
 * dialog finishes, it deletes itself.
 */
#include "AccountingUI/framework/ImportView.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/SheetFoot.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Plain text keeps a file name or message that contains something like <b> from being read as
// markup.
QLabel *plainLabel(const QString &text = {}) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

ImportView::ImportView(QWidget *parent, QString fileName, QString completed, Send sending,
                       std::function<void(bool)> finished)
    : QDialog(parent), name(std::move(fileName)), completedKey(std::move(completed)),
      send(std::move(sending)), answer(std::move(finished)) {
    kit::Texts &t = kit::Texts::shared();
    setWindowModality(Qt::WindowModal);
    setFixedWidth(560);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(12);
    // Reads the member, since the parameter was moved from in the initializer list.
    auto *title = plainLabel(t(u"import.title", {{u"file"_s, name}}));
    setWindowTitle(title->text());
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    stack->addWidget(title);
    summary = plainLabel();
    stack->addWidget(summary);
    completedLine = plainLabel();
    stack->addWidget(completedLine);
    rejected = new QTableWidget(0, 2);
    rejected->setMinimumHeight(180);
    rejected->horizontalHeader()->hide();
    rejected->verticalHeader()->hide();
    rejected->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    rejected->horizontalHeader()->setStretchLastSection(true);
    rejected->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejected->setSelectionMode(QAbstractItemView::NoSelection);
    rejected->setFocusPolicy(Qt::NoFocus);
    rejected->setShowGrid(false);
    rejected->setWordWrap(true);
    stack->addWidget(rejected);
    errorLine = plainLabel();
    setTone(errorLine, Tone::warning);
    stack->addWidget(errorLine);
    importing = new QPushButton(t(u"action.importNow"));
    connect(importing, &QPushButton::clicked, this, [this] {
        if (importing->isEnabled())
            pass(false);
    });
    const SheetFoot foot = sheetFoot(this, importing);
    cancelling = foot.cancel;
    spinner = foot.spinner;
    stack->addLayout(foot.row);
    applyLayoutDirection(this);
    refresh();
    // Since reject() only reports, the sheet goes when the opener ends it with a call that emits
    // finished, such as done().
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

void ImportView::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; the check is sent for the first one
    // only.
    if (checked)
        return;
    checked = true;
    pass(true);
}

// Leaves out QDialog::reject(), so the sheet stays open until the opener closes it, even while a
// pass is still awaiting its reply.
void ImportView::reject() {
    if (answer)
        answer(false);
}

// Runs one round with the server. Failures end up in lastError rather than leaving the coroutine.
// A failed import keeps the result of the check before it, so the button comes back and the user
// can try again.
QCoro::Task<void> ImportView::pass(bool checkOnly) {
    QPointer<ImportView> self(this);
    busy = true;
    refresh();
    std::optional<S::ImportResult> reply;
    std::exception_ptr failure;
    try {
        reply = co_await send(checkOnly);
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet may have been deleted during the wait, so no member is touched before this test.
    if (!self)
        co_return;
    if (reply) {
        lastResult = reply;
        lastError.reset(); // an earlier failure no longer holds
        // Also after a cancel: the opener reloads what the server saved.
        if (reply->saved && answer)
            answer(true);
    } else {
        lastError = kit::Texts::shared().error(failure);
    }
    // The opener may have destroyed the sheet inside answer(true).
    if (!self)
        co_return;
    busy = false;
    refresh();
}

// Derives every visible part from lastResult, lastError and busy, so it can be called after any
// change to them.
void ImportView::refresh() {
    kit::Texts &t = kit::Texts::shared();
    const QString none;
    summary->setVisible(lastResult.has_value());
    completedLine->setVisible(lastResult && lastResult->completed.value_or(0) > 0);
    rejected->setVisible(lastResult && !lastResult->errors.isEmpty());
    if (lastResult) {
        const S::ImportResult &r = *lastResult;
        // "count" chooses the plural form of the rows' word.
        summary->setText(t(u"import.summary", {{u"rows"_s, QString::number(r.rows)},
                                               {u"count"_s, QString::number(r.rows)},
                                               {u"new"_s, QString::number(r._new)},
                                               {u"unchanged"_s, QString::number(r.unchanged)},
                                               {u"errors"_s, QString::number(r.errors.size())}}));
        completedLine->setText(t(completedKey, {{u"count"_s, QString::number(r.completed.value_or(0))}}));
        // The table owns its items: shrinking the row count or setting an item over an old one
        // deletes the old one, so a second result leaves nothing of the first.
        rejected->setRowCount(int(r.errors.size()));
        for (int i = 0; i < r.errors.size(); ++i) {
            const S::RowError &e = r.errors[i];
            auto *number = new QTableWidgetItem(t(u"import.row", {{u"row"_s, QString::number(e.row)}}));
            QFont bold = number->font();
            bold.setBold(true);
            number->setFont(bold);
            number->setTextAlignment(Qt::AlignLeading | Qt::AlignTop);
            rejected->setItem(i, 0, number);
            // Wrapping the row's code and arguments as a ServerError lets the same text lookup
            // word it as a failed call.
            const auto error = std::make_exception_ptr(kit::ServerError(e.code, e.args.additionalProperties));
            auto *text = new QTableWidgetItem(t.error(error));
            text->setTextAlignment(Qt::AlignLeading | Qt::AlignTop);
            rejected->setItem(i, 1, text);
        }
        rejected->resizeRowsToContents();
    }
    errorLine->setVisible(lastError.has_value());
    errorLine->setText(lastError.value_or(none));
    spinner->setVisible(busy);
    // A file of 40 rows, all unchanged, has nothing to save and leaves the button off; 39 new rows
    // and one rejected leave it off too, because of the error.
    const bool bringsSomething =
        lastResult && (lastResult->_new != 0 || lastResult->completed.value_or(0) != 0);
    importing->setEnabled(!busy && lastResult && lastResult->errors.isEmpty() && bringsSomething);
    // The width is fixed, so this fits the height to the parts now visible.
    adjustSize();
}

} // namespace ui
