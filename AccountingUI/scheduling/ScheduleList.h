// The base of the work schedule's editable lists (shifts, holidays, assignments): the scheduling right, and
// delete after a question, the schedule import and the schedule sheet beside the list base's commands.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QPointer>

namespace ui {

template <class Row> class ScheduleList : public ListController<Row> {
public:
    using ListController<Row>::ListController;

    bool mayEdit() const override { return this->books->can(QStringLiteral("scheduling.manage")); }

    // "delete", "importExcel" and "excel", none with a key.
    CommandList moreCommands() override {
        QPointer<ScheduleList> self(this);
        Command deletion{.id = QStringLiteral("delete"), .icon = QStringLiteral("trash")};
        deletion.isEnabled = [self] {
            const int row = self ? self->grid.selectedRow() : -1;
            return self && !self->isBusy && self->mayEdit() && row >= 0 && row < self->grid.rows.size();
        };
        deletion.run = [self]() -> QCoro::Task<void> { return self ? self->deleteSelected() : noWork(); };
        Command importing{.id = QStringLiteral("importExcel"),
                          .icon = QStringLiteral("square.and.arrow.down.on.square")};
        importing.isEnabled = [self] { return self && !self->isBusy && self->mayEdit(); };
        importing.run = [self]() -> QCoro::Task<void> { return self ? self->importSchedule() : noWork(); };
        const Command excel = scheduleSheetExcel(this, this->books, [self] { return self && !self->isBusy; });
        return {deletion, importing, excel};
    }

    // Deletes the selected record after the question: the record as it was selected, with its version,
    // whatever a reload meanwhile did to the rows; nothing while another job runs.
    QCoro::Task<void> deleteSelected() {
        QPointer<ScheduleList> self(this);
        const int row = this->grid.selectedRow();
        if (row < 0 || row >= this->grid.rows.size() || row >= this->items.size() || presentsSheet(this))
            co_return;
        const Row chosen = this->items[row];
        const QString question = this->t(u"schedule.delete");
        const QString button = this->t(u"action.delete");
        const bool confirmed = co_await confirmDestructive(this, question, button);
        if (!self || !confirmed || self->isBusy)
            co_return;
        std::function<QCoro::Task<void>()> job = [self, chosen]() -> QCoro::Task<void> {
            return self ? self->remove(chosen) : noWork();
        };
        const bool deleted = co_await this->runBusy(std::move(job));
        if (self && deleted)
            co_await self->reload();
    }

protected:
    // The books' delete call for one record, with its id and version.
    virtual QCoro::Task<void> remove(Row row) = 0;

private:
    QCoro::Task<void> importSchedule() {
        QPointer<ScheduleList> self(this);
        const std::shared_ptr<kit::CompanyBooks> open = this->books;
        ScreenController::Send send = [open](QByteArray file, bool checkOnly) {
            return open->importSchedule(std::move(file), checkOnly);
        };
        std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> {
            return self ? self->reload() : noWork();
        };
        co_await this->importFile(std::move(send), std::move(completed));
    }
};

} // namespace ui
