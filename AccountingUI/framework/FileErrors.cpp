/*
 * Reads a file the user picks and lists the rows of it that were turned down. The two halves share
 * no state: askLinesFile hands back bytes or nothing, and refused later takes the row errors,
 * answers whether there were any and has present build and open the sheet. The constructor fills
 * the whole sheet once from the errors, keeping no reference to them.
 */
#include "AccountingUI/framework/FileErrors.h"

#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"

#include <QApplication>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

QCoro::Task<std::optional<QByteArray>> askLinesFile(ScreenController *screen) {
    // The screen can be destroyed while the coroutine waits for a path; the QPointer then turns
    // null, so after the co_await only self may be used.
    QPointer<ScreenController> self(screen);
    const std::optional<QString> path = co_await screen->askImportPath();
    if (!self || !path)
        co_return std::nullopt;
    try {
        co_return kit::readFile(*path, importLimit);
    } catch (...) {
        // Failure ends here as a message and an empty result, so callers see no exception and
        // can't tell it from a cancelled pick.
        self->show(std::current_exception());
        QApplication::beep();
    }
    co_return std::nullopt;
}

FileErrors::FileErrors(QWidget *screen, const QList<Components::Schemas::RowError> &errors)
    : QDialog(screen), closing(new QPushButton) {
    kit::Texts &t = kit::Texts::shared();
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    setFixedWidth(520);
    layout->setSpacing(12);
    auto *title = new QLabel(t(u"stock.fileWrong"));
    setWindowTitle(title->text());
    title->setTextFormat(Qt::PlainText);
    QFont heading = title->font();
    heading.setWeight(QFont::DemiBold);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    title->setFont(heading);
    layout->addWidget(title);
    auto *rows = new QWidget;
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
    // Error i takes grid row i: three errors fill rows 0 to 2, leaving row 3 empty to take the
    // spare height.
    for (int i = 0; i < errors.size(); ++i) {
        const Components::Schemas::RowError &error = errors[i];
        auto *where = new QLabel(t(u"import.row", {{u"row"_s, QString::number(error.row)}}));
        where->setTextFormat(Qt::PlainText);
        QFont bold = where->font();
        bold.setBold(true);
        where->setFont(bold);
        auto *why = new QLabel(t.error(kit::ServerError(error.code, error.args.additionalProperties)));
        // Plain text keeps a "<" in the server's arguments from being read as markup.
        why->setTextFormat(Qt::PlainText);
        why->setWordWrap(true);
        grid->addWidget(where, i, 0, Qt::AlignTop);
        grid->addWidget(why, i, 1, Qt::AlignTop);
    }
    // Few rows stay at the top of the list.
    grid->setRowStretch(int(errors.size()), 1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(220);
    layout->addWidget(scroll, 1);
    closing->setText(t(u"action.close"));
    closing->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closing);
    layout->addLayout(buttons);
    const QPointer<QWidget> owner(screen);
    connect(closing, &QPushButton::clicked, this, [owner] { dismissAllSheets(owner); });
    applyLayoutDirection(this);
}

FileErrors *FileErrors::present(QWidget *screen, const QList<Components::Schemas::RowError> &errors) {
    auto *sheet = new FileErrors(screen, errors);
    // Closing deletes the sheet, so the returned pointer is good only until then.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    openWhenAskable(sheet); // a job's sheet waits for the unlock
    return sheet;
}

bool FileErrors::refused(QWidget *screen, const QList<Components::Schemas::RowError> &errors) {
    if (errors.isEmpty())
        return false;
    // With a sheet already up these rows go unlisted, yet the answer is still true.
    if (!presentsSheet(screen))
        present(screen, errors);
    return true;
}

} // namespace ui
