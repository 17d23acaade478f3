// The riding school's agreement card: an account, a day, two lines of text and three picture slots kept
// by the server beside the record, opened, filled, changed and removed outside editing.
#pragma once

#include "AccountingUI/cards/CardController.h"
#include "subscriptions/Records.h"

#include <QDialog>

class QImage;
class QLabel;
class QPushButton;

namespace ui {

class AgreementController
    : public CardController<Components::Schemas::AgreementView, Components::Schemas::AgreementInput> {
    Q_OBJECT

public:
    AgreementController(std::shared_ptr<kit::CompanyBooks> books,
                        std::optional<Components::Schemas::AgreementView> saved = std::nullopt,
                        QWidget *parent = nullptr);

    // Where the open panel of a picture answers; the panel itself when unset.
    std::function<QCoro::Task<std::optional<QString>>()> askPicturePath;

    static Components::Schemas::AgreementInput newInput(const kit::CompanyBooks &books);

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    Components::Schemas::AgreementInput draftFrom(const Components::Schemas::AgreementView &view) override;
    std::optional<Components::Schemas::AgreementInput> newDraft() override;
    QCoro::Task<Components::Schemas::AgreementView> save() override;
    QCoro::Task<Components::Schemas::AgreementView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::AgreementView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::AgreementView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;

    bool holdsPicture(int slot) const;
    // Picture command n: the stored picture in its sheet, or the open panel for an empty slot.
    QCoro::Task<void> openPicture(int slot);
    QCoro::Task<void> choosePicture(int slot);
    // Stores the bytes in the slot, or removes its picture (none), then shows the agreement again.
    QCoro::Task<void> setPicture(int slot, std::optional<QByteArray> bytes);
    QCoro::Task<void> removePicture(int slot);
    void showPicture(int slot, const QByteArray &bytes);

private:
    QCoro::Task<void> download(int slot, std::shared_ptr<QByteArray> into);
    QCoro::Task<void> store(int slot, std::optional<QByteArray> bytes);
};

// The sheet of one stored picture: the picture fitted into 640 by 520, change and delete for a user who
// may manage subscriptions, and close.
class AgreementPictureSheet : public QDialog {
    Q_OBJECT

public:
    AgreementPictureSheet(AgreementController *card, int slot, const QImage &picture, bool mayChange);

    QLabel *const picture;
    QPushButton *const change;
    QPushButton *const remove;
    QPushButton *const close;
};

} // namespace ui
