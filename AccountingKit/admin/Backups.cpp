// The workspace's backups: the list, a backup made now, the plan of automatic ones, restoring, and a copy
// of one saved to a file as it streams in.
#include "AccountingKit/CompanyBooks.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/Calls.h"
#include "workspace/Operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <unistd.h>

namespace kit {

namespace S = Components::Schemas;

namespace {

[[noreturn]] void notSaved() {
    throw ServerError(QStringLiteral("client.fileNotSaved"));
}

QCoro::Task<void> copyBackup(api::Client client, QString workspaceId, S::BackupInfo backup,
                             QString destination) {
    // The partial copy lives in a folder of its own beside the destination, on the same volume, and goes
    // with that folder on every way out; the destination is replaced in one step, and only when whole.
    const QFileInfo target(destination);
    QTemporaryDir folder(target.absoluteDir().filePath(QStringLiteral(".backup-XXXXXX")));
    if (!folder.isValid())
        notSaved();
    // A fixed name in a folder that is ours alone: the server's name, whatever its length or letters, never
    // becomes part of a path.
    QFile file(folder.filePath(QStringLiteral("copy.part")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        notSaved();
    // A copy of the whole workspace is for its owner's eyes only.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        notSaved();

    Operations::DownloadBackup::Input input{.path = {std::move(workspaceId), backup.name}};
    const Operations::DownloadBackup::Output output = co_await client.downloadBackup(std::move(input));
    const api::ByteStream stream = output.ok().body.binary;
    qint64 written = 0;
    while (const std::optional<QByteArray> chunk = co_await stream.next()) {
        if (file.write(*chunk) != chunk->size())
            notSaved();
        written += chunk->size();
        // Past the recorded size nothing can make the copy right.
        if (written > backup.bytes)
            throw ServerError(QStringLiteral("backup.failed"));
    }
    if (written != backup.bytes)
        throw ServerError(QStringLiteral("backup.failed"));
    if (!file.flush() || ::fsync(file.handle()) != 0)
        notSaved();
    file.close();
    std::error_code error;
    std::filesystem::rename(file.fileName().toStdString(), target.absoluteFilePath().toStdString(), error);
    if (error)
        notSaved();
}

// The days travel as 32 bits: past them the plan is refused, never wrapped.
QCoro::Task<S::BackupPlan> planned(api::Client client, QString workspaceId, qint64 days) {
    Operations::SetBackupPlan::Input input{.path = {std::move(workspaceId)},
                                           .body = {{int32Item("days", days)}}};
    S::BackupPlan plan = co_await okBody(client, &api::Client::setBackupPlan, std::move(input));
    co_return plan;
}

} // namespace

QCoro::Task<QList<S::BackupInfo>> CompanyBooks::backups() const {
    Operations::ListBackups::Input input{.path = {openWorkspace.id}};
    return calling(okBody(owner->client, &api::Client::listBackups, std::move(input)));
}

QCoro::Task<S::BackupInfo> CompanyBooks::makeBackup() const {
    Operations::CreateBackup::Input input{.path = {openWorkspace.id}};
    return calling(okBody(owner->patientClient, &api::Client::createBackup, std::move(input)));
}

QCoro::Task<S::BackupPlan> CompanyBooks::backupPlan() const {
    Operations::BackupPlan::Input input{.path = {openWorkspace.id}};
    return calling(okBody(owner->client, &api::Client::backupPlan, std::move(input)));
}

QCoro::Task<S::BackupPlan> CompanyBooks::setBackupPlan(qint64 days) const {
    return calling(planned(owner->client, openWorkspace.id, days));
}

QCoro::Task<void> CompanyBooks::restore(S::BackupInfo backup) const {
    Operations::RestoreBackup::Input input{.path = {openWorkspace.id, std::move(backup.name)}};
    return calling(noContent(owner->patientClient, &api::Client::restoreBackup, std::move(input)));
}

QCoro::Task<void> CompanyBooks::saveBackup(S::BackupInfo backup, QString path) const {
    return calling(copyBackup(owner->client, openWorkspace.id, std::move(backup), std::move(path)));
}

} // namespace kit
