// The base of the lines screens whose lines the server keeps as one list (the offers, a customer's
// prices): loaded on the first showing and again on each showing until a load succeeds, loaded again on
// refresh once unsaved changes are given up, saved and then loaded again, and filled from a lines file the
// server reads. The subclass loads, saves and takes the file's lines.
#pragma once

#include "AccountingUI/framework/Lines.h"
#include "records/Tables.h"

#include <QByteArray>

#include <functional>

namespace ui {

class SavedLinesController : public LinesController {
    Q_OBJECT

public:
    using LinesController::LinesController;

    bool isLoaded = false;

    bool hasUnsavedChanges() const override { return isChanged; }
    // The server renders only what is saved: its files wait for a loaded list without unsaved changes.
    bool mayMakeFiles() const { return !isBusy && isLoaded && !isChanged; }

    QCoro::Task<void> reload();
    // Asks first when there are unsaved changes.
    QCoro::Task<void> refresh();
    QCoro::Task<void> saveAndReload();
    // A file chosen and read under the import limit, then read by the server.
    QCoro::Task<void> chooseImportFile();
    QCoro::Task<void> importFile(QByteArray bytes);

protected:
    using Job = std::function<QCoro::Task<void>()>;

    // Reads the list from the server into the lines and sets isLoaded, isChanged and isEditing.
    virtual QCoro::Task<void> loading() = 0;
    // What a save runs; none when the lines fail a check (the screen has said why).
    virtual Job saving() = 0;
    // Sends the file to the server and takes its lines (see takesFile).
    virtual QCoro::Task<void> readFile(QByteArray bytes) = 0;
    // False for a file with rejected rows, which are listed instead: not one of its lines is taken.
    bool takesFile(const QList<Components::Schemas::RowError> &errors);

    // Save, refresh and the import, the screen's files, then deleting a line.
    CommandList listCommands(const QList<Command> &files);
    // Whether the screen's files may be made now.
    std::function<bool()> filesReady();

    void showEvent(QShowEvent *event) override;

private:
    void focusLastCode();
};

} // namespace ui
