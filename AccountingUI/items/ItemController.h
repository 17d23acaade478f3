// The item card: one item of the company at a time, with its code and names, prices and tax, its values
// of the seven item lists, two suppliers, free-text details, flags, kind and measure, extra codes, picture
// and a line of its stock. It edits its own copy of the card and reaches the server through the item store.
// Split by concern: ItemController.cpp (state, display, stock, picture, neighbours), ItemLayout.cpp (the
// view), ItemEditing.cpp (typing, committing, keys, list values), ItemActions.cpp (new, edit, cancel, save,
// delete, pictures) and ItemCommands.cpp (the command list and the screens and sheets it opens).
#pragma once

#include "AccountingKit/Stores.h"
#include "AccountingUI/framework/LanguageBuiltIn.h"
#include "AccountingUI/framework/Screen.h"
#include "items/Records.h"
#include "stockreports/Records.h"

#include <QHash>
#include <QImage>
#include <QLabel>

#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountField;
class ListField;
class PictureBox;

class ItemController : public ScreenController {
    Q_OBJECT

public:
    // With an item, the card opens on it; without, on the company's last item (or a new one).
    explicit ItemController(std::shared_ptr<kit::ItemStore> store,
                            std::optional<Components::Schemas::ItemView> item = std::nullopt,
                            QWidget *parent = nullptr);

    const std::shared_ptr<kit::ItemStore> store;
    // The same store as the open company's books, when it is one: the default tax and the openers need it.
    const std::shared_ptr<kit::CompanyBooks> books;

    Components::Schemas::ItemCard card;
    QList<Components::Schemas::ItemCodeInfo> codes;
    std::optional<Components::Schemas::ItemView> saved;
    bool isChanged = false;
    bool isEditing = false;
    bool isRebuilt = false;
    QList<Components::Schemas::ItemListInfo> lists;
    QList<Components::Schemas::StoreInfo> stores;
    bool listsRead = false;
    bool listsHanded = false; // a copy takes its original's lists as it opens
    std::optional<QByteArray> picture;
    // The shown item's picture has been read: the card knows it, or knows there is none.
    bool knowsPicture() const { return saved && pictureFor == saved->id && pictureLanded; }

    QLineEdit *nameField, *codeField, *nameEnField;
    QLineEdit *purchase, *sale, *wholesale, *tax, *reorder;
    QLineEdit *withTax, *profit;
    ListField *unit, *type, *origin, *group, *family1, *family2, *colour;
    AccountField *supplier1, *supplier2;
    QLineEdit *location, *location2, *offer1, *offer2, *original, *foreign, *notes, *serial;
    QLineEdit *bagPrice, *points, *packing, *discount;
    QCheckBox *taxBySale, *exempt, *hasSerials, *active, *miscellaneous;
    QButtonGroup *kinds, *measures;
    QPushButton *codesButton;
    QLabel *numberLabel, *stockBar;
    PictureBox *pictureView;

    // The 29 entry fields in the order Tab and Return go through them.
    QList<QLineEdit *> allFields() const;
    QList<ListField *> listFields() const;
    QList<QLineEdit *> amountFields() const;

    // ---- Shell
    CommandList commands() override;
    QString screenTitle() const override;
    bool hasUnsavedChanges() const override { return isEditing && isChanged; }
    QString unsavedQuestion() const override;
    std::optional<Place> place() const override;
    ScreenController *freshCopy() override;
    void cancelOperation() override;

    // ---- Display (ItemController.cpp)
    using ScreenController::show;
    // The record becomes the card's, out of editing; refreshFields() shows it.
    void show(const Components::Schemas::ItemView &view);
    void refreshFields();
    void showField(QLineEdit *field);
    void showComputed();
    void closePopups();
    QCoro::Task<void> openCard();
    QCoro::Task<void> go(Components::Schemas::ItemStep step, bool quietly);
    void enlarge();
    QCoro::Task<void> applyDiscount(QString listId, kit::Decimal percent);

    // ---- Editing (ItemEditing.cpp)
    // The text field being typed into, when it is one of the card's.
    QLineEdit *editedField() const;
    // Takes the field's text into the card; a ServerError refuses it and leaves the card as it was.
    void commit(QLineEdit *field);
    // From the field being typed into, or the one given (a question over the card may hold the keys).
    void moveFocus(int step, QLineEdit *from = nullptr);
    void codesChanged(std::optional<QList<Components::Schemas::ItemCodeInfo>> changed);
    // Fields whose text was refused when the focus left them by mouse: the save waits for them.
    const QHash<QLineEdit *, QString> &refusedFields() const { return refused; }

    // ---- Record actions (ItemActions.cpp)
    QCoro::Task<void> newRecord();
    void edit();
    QCoro::Task<void> cancelEditing();
    QCoro::Task<void> saveCard();
    QCoro::Task<void> confirmDelete();
    QCoro::Task<void> addPicture();
    QCoro::Task<void> deletePicture();
    QCoro::Task<void> setPicture(std::optional<QByteArray> bytes);
    // Where the open panel of a picture answers; tests replace it.
    std::function<QCoro::Task<std::optional<QString>>()> askPicturePath;

    // ---- Sheets (ItemCommands.cpp)
    void showCodes();
    void showDiscount(Components::Schemas::ItemListKind kind);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void onBusyChange() override;
    QLineEdit *refusedField(const kit::ServerError &error) const override;

private:
    void buildView();
    // The flags, the kind and the measure as the card holds them.
    void showChoices();
    QList<QAbstractButton *> choiceButtons() const;
    void lockWhileBusy();
    void showLists();
    QCoro::Task<void> load();
    QCoro::Task<void> loadStock();
    QCoro::Task<void> loadPicture();
    void readShown();
    QCoro::Task<void> step(Components::Schemas::ItemStep step, bool quietly);
    QCoro::Task<void> save();
    QCoro::Task<void> remove(QString itemId);
    QCoro::Task<void> reloadShown(QString itemId);
    QCoro::Task<void> storePicture(std::optional<QByteArray> bytes, QString itemId);
    QCoro::Task<void> addListValue(QPointer<ListField> field, QString name, std::function<void()> then);
    QCoro::Task<void> askToAdd(QPointer<ListField> field, std::function<void()> then);
    void textChanged(QLineEdit *field);
    void editingEnded(QLineEdit *field);
    bool keyCommand(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers);
    void checked();
    void changed();
    QString optionalAmount(QLineEdit *field) const;
    void showError(const std::exception_ptr &error, bool beep);
    void openList();
    void openMovement();
    void openHistory();

    bool filling = false; // while the card fills its controls, their signals are its own
    // The text each field was last given by the card: a commit of that same text changes nothing.
    QHash<QLineEdit *, QString> shownTexts;
    QHash<QLineEdit *, QString> refused;
    // Stock answers are for this load of the shown item only, picture answers for the latest read of it.
    quint64 shownRun = 0;
    quint64 pictureRun = 0;
    std::optional<QString> pictureFor; // the item whose picture is shown or on its way
    bool pictureLanded = false;        // the read for pictureFor has answered (a picture or none)
    // Stock and picture are read once the first load has run, and only by a card in the interface's
    // language: one built in another is about to be made again, and its copy reads them.
    bool opened = false;
    LanguageBuiltIn languageBuiltIn;
};

// The picture box of the card: the image scaled into it, a double click to enlarge.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);
    void setPicture(const QImage &image);
    const QImage &image() const { return shown; }
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rescale();
    QImage shown;
};

} // namespace ui
