// Every file attached to any document of the open company: searched by period, document type, account,
// number and text, a page of hits at a time, the selected one previewed beside the grid and opened, saved
// or traced to its document.
#pragma once

#include "AccountingKit/admin/Attachments.h"
#include "AccountingUI/admin/Loads.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
#include "company/Records.h"

#include <QSet>

#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountField;
class AttachmentPreview;
class DateField;

class ArchiveController : public ScreenController {
    Q_OBJECT

public:
    ArchiveController(std::shared_ptr<kit::CompanyBooks> books, kit::AttachmentFilter filter,
                      QWidget *parent = nullptr);

    // The document types a search can be narrowed to, in the order offered.
    static const QStringList &documentTypes();

    const std::shared_ptr<kit::CompanyBooks> books;
    // The filter of the hits shown; paging follows it.
    kit::AttachmentFilter filter;
    QList<Components::Schemas::ArchivedAttachment> found;
    qint64 total = 0;

    DateField *const fromField;
    DateField *const toField;
    QLineEdit *const numberField;
    QLineEdit *const textField;
    AccountField *const account;
    QComboBox *const type;
    QCheckBox *const withRemoved;
    AttachmentPreview *const preview;
    QLabel *const count;
    Grid grid;

    // Where a copy is saved, the plain name and its extension given; none when cancelled. A save panel
    // unless replaced.
    std::function<QCoro::Task<std::optional<QString>>(QString suggested, QString extension)> askCopyPath;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;
    QList<Grid *> keptGrids() override { return {&grid}; }

    // Reads the bar and shows the first page; a later search replaces one still waiting for its answer.
    QCoro::Task<bool> search();
    QCoro::Task<void> loadOlder();
    QCoro::Task<void> openSelected();
    QCoro::Task<void> saveSelected();
    void openSelectedDocument();
    std::optional<Components::Schemas::ArchivedAttachment> selected() const;
    Grid::Row row(const Components::Schemas::ArchivedAttachment &hit) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFound(QList<Components::Schemas::ArchivedAttachment> items, bool appended);
    QCoro::Task<QByteArray> fileData(Components::Schemas::AttachmentView attachment);
    QCoro::Task<void> previewSelected();
    QCoro::Task<void> searchAndFocus();
    QCoro::Task<void> openCopy(Components::Schemas::AttachmentView attachment);
    QCoro::Task<void> writeCopy(QString path, Components::Schemas::AttachmentView attachment);
    QList<QWidget *> filterFields() const;
    // The account field's text taken into the filter and searched with, when it changed; false, with the
    // refusal shown, when it names no account.
    bool takeAccount();

    std::optional<std::pair<QString, QByteArray>> shownFile;
    QSet<QString> shownIds;
    qint64 pagesReceived = 0;
    Loads loads{this, &grid};
    // The grid with the preview beside it, or under it when the grid would not show the file names.
    QBoxLayout *body = nullptr;
};

} // namespace ui
