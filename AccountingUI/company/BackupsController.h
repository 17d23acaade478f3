// The workspace's backups: the list with the plan of automatic ones above it; make one now, save a copy
// to this computer, restore one. Opening the screen from the menu makes a backup at once; the copy kind
// then saves it too.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "workspace/Records.h"

class QLineEdit;

namespace ui {

class BackupsController : public ListController<Components::Schemas::BackupInfo> {
    Q_OBJECT

public:
    // `isExternal`: every backup made here is saved to a file at once.
    BackupsController(std::shared_ptr<kit::CompanyBooks> books, bool isExternal, QWidget *parent = nullptr);

    const bool isExternal;
    QLineEdit *const daysField;
    std::optional<Components::Schemas::BackupPlan> plan;
    // Where a copy goes, the backup's name suggested; none when cancelled. A save panel unless replaced.
    std::function<QCoro::Task<std::optional<QString>>(QString suggested)> askPlace;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;
    QCoro::Task<QList<Components::Schemas::BackupInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::BackupInfo &backup) const override;
    QString identity(const Components::Schemas::BackupInfo &backup) const override { return backup.name; }
    QCoro::Task<void> reload() override;

    // Waits while another call runs, then makes a backup, selects it and, for the copy kind, saves it.
    QCoro::Task<void> makeBackup();
    QCoro::Task<void> saveCopy();
    QCoro::Task<void> restore();
    // The days typed: a whole number, held between -1 and 100, replaces the plan; other text is refused.
    QCoro::Task<void> savePlan();

    // The moment as the list and the restore question show it.
    static QString shownMoment(const QDateTime &at);
    static double placeWidth();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void note(const QString &text, bool red = false);
    // The line says the backup or its copy was made into the file.
    void noteDone(const QString &file);
    std::optional<QString> doneFile;    // while the line says so
    std::optional<QString> carriedDone; // said again once the copy has loaded
    void showHint();
    std::optional<Components::Schemas::BackupInfo> selectedBackup() const;
    QCoro::Task<bool> busyCall(std::function<QCoro::Task<void>()> job);
};

} // namespace ui
