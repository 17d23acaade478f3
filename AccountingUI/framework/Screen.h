// The base of every screen: its commands, title and leaving protocol for the shell, the red message
// line, the busy wrapper around the jobs it runs for the user, Escape, and the routines that preview,
// print, export and import the files the server renders.
#pragma once

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/LabelLines.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/Place.h"
#include "records/Tables.h"

#include <QByteArray>
#include <QLabel>
#include <QPageLayout>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLineEdit;
class QPdfDocument;

namespace kit {
class CompanyBooks;
struct ServerError;
struct StockDraft;
struct TypedFile;
struct InvoiceDraft;
struct OrderDraft;
} // namespace kit

namespace Components::Schemas {
struct AccountInfo;
struct ItemView;
enum class InvoiceKind;
enum class OrderKind;
} // namespace Components::Schemas

namespace ui {

class Grid;
class ScreenController;

// One line of the label sheet a document hands over: its item, how many labels and the sale price.
using LabelLine = LabelSheetLine;

// What a screen asks of the shell that shows it; the shell implements it.
class ScreenHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // One screen back, through the leave protocol.
    virtual void goBack() = 0;
    // Puts the screen on top of the current tab, with no screen kind; the tab takes it.
    virtual void push(ScreenController *screen) = 0;
    // Opens the record of a document kind in the shell; nothing where the shell opens no documents.
    virtual void showDocument(const QString &kind, const QString &id) {
        Q_UNUSED(kind);
        Q_UNUSED(id);
    }
    // The open company's books; none where the shell has none open.
    virtual std::shared_ptr<kit::CompanyBooks> openBooks() const { return nullptr; }
    // After the workspace was restored under the open company: its books refreshed and the company opened
    // again from scratch, every tab asked first; the company picker when the refresh fails.
    virtual void reopenAfterRestore() {}
    // The newest screen of the current tab that matches comes to the top, the screens above it leaving
    // through the leave protocol; false when the tab holds none.
    virtual bool bringForward(const std::function<bool(const ScreenController *)> &matches) {
        Q_UNUSED(matches);
        return false;
    }

    // Screens of families the item card opens. Each beeps until the family that builds its screen wires
    // it in the shell.
    virtual void openItemList();
    virtual void openItemMovement(const QString &itemId);
    // The labels sheet with the lines an item card, an invoice or a stock voucher hands over.
    virtual void openLabels(const QList<LabelSheetLine> &lines);
    virtual void openRecipe(const Components::Schemas::ItemView &item);
    // The offers of the item: one already on the tab comes forward, else a new one opens.
    virtual void openOffers(const QString &itemId);
    // The invoice screen on a new draft; it beeps until the invoice screens are wired in the shell.
    virtual void openSalesInvoice(const kit::InvoiceDraft &draft);

    // Screens the stock vouchers open or are opened by, beeping likewise.
    // A stock voucher screen editing a draft another screen made (stock report rows, an order).
    virtual void openStockVoucher(const kit::StockDraft &draft);
    // A sales invoice made from the saved stock-out voucher; a failure is the caller's to show.
    virtual QCoro::Task<void> openSale(QString stockVoucherId);

    // The invoice list of the kind on the current tab, brought forward or pushed: with heldOnly on the held
    // invoices (a list brought forward reloads on them), with editSearch its search sheet opened. Beeps where
    // the shell has no invoice lists.
    virtual void openInvoiceList(Components::Schemas::InvoiceKind kind, bool editSearch, bool heldOnly);
    // Screens the invoice screen opens, beeping likewise until their families wire them.
    // The customer prices of the party, brought forward on the tab or pushed.
    virtual void openCustomerPrices(const Components::Schemas::AccountInfo &account);
    // A quotation screen editing a draft made from an invoice: the order screen on it.
    virtual void openQuotation(const kit::OrderDraft &draft);
    // A new order screen of the draft's own kind editing it as a new order (a supplier order made from a
    // reorder, an invoice's "toOrder" or "toQuotation").
    virtual void openOrder(const kit::OrderDraft &draft);
    // The order list of the kind on the current tab, brought forward or pushed; with editSearch its search
    // form opens.
    virtual void openOrderList(Components::Schemas::OrderKind kind, bool editSearch);
    // A screen of the catalogue by its kind's raw value, as its menu entry opens it (a tab showing it at
    // its bottom comes forward); nothing where the shell has no catalogue.
    virtual void openKind(const QString &kind) { Q_UNUSED(kind); }

    // Whether the questions and forms the screen's jobs open wait now: the program is locked (the screen
    // answering the lock view's own log-out excepted), or the screen went with its window.
    virtual bool holdsQuestions(const ScreenController *screen) const {
        Q_UNUSED(screen);
        return false;
    }

    // The screen out of view (the program locked, its tab away) with the keys left on one of its widgets
    // gives them to `to` (none: nowhere), as a read landing meanwhile takes them from its fields: they come
    // back there once it shows. False where it is in view, or the keys were not left on it.
    virtual bool keysAwayTo(const ScreenController *screen, QWidget *to) {
        Q_UNUSED(screen);
        Q_UNUSED(to);
        return false;
    }

    // The bar shown over the screen (its trail and its command buttons); none while it is not shown. The keys
    // the user moved there from the screen (a Tab from its last field) are still the screen's.
    virtual QWidget *barOf(const ScreenController *screen) const {
        Q_UNUSED(screen);
        return nullptr;
    }

Q_SIGNALS:
    // The lock was engaged or ended (unlocked, or dropped with the main window).
    void lockChanged();
};

enum class FileType { pdf, spreadsheet, csv };

// The file's extension without the dot, and the save panel's filter.
QString extension(FileType type);
QString nameFilter(FileType type);
// The file type of a served content type; none for a type the program does not save.
std::optional<FileType> servedType(const QString &contentType);
// A file name for the type: path parts, control characters and leading dots dropped, cut between whole
// characters to 255 bytes of UTF-8 with the extension, ending in the type's extension and no other.
QString safeFileName(const QString &wanted, FileType type);

// How a PDF is printed: at its page's own size (small pages, or when exact) or scaled to fit the
// printer's paper.
struct PrintPlan {
    bool pageSized = false;
    QSizeF paper; // points, when pageSized
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool operator==(const PrintPlan &) const = default;
};
PrintPlan planPrint(QSizeF firstPage, bool exact);

// A save panel with its own name filter and default suffix, and open panels of one file or several, all
// window-modal on the parent's window; none when cancelled. The filter is worded as the panel is made, in
// the language in force then.
using PanelFilter = std::function<QString()>;
QCoro::Task<std::optional<QString>> askSaveFile(QWidget *parent, PanelFilter filter, QString suffix,
                                                QString suggested);
QCoro::Task<std::optional<QString>> askOpenFile(QWidget *parent, PanelFilter filter);
QCoro::Task<QStringList> askOpenFiles(QWidget *parent, PanelFilter filter);

// The largest file an import reads.
constexpr qint64 importLimit = 20 * 1024 * 1024;

class ScreenController : public QWidget {
    Q_OBJECT

public:
    using Produce = std::function<QCoro::Task<QByteArray>()>;

    explicit ScreenController(QWidget *parent = nullptr);

    kit::Texts &t;
    QPointer<ScreenHost> app;
    // The fresh copy the shell showed in this screen's place after a language switch.
    QPointer<ScreenController> replacedBy;
    MessageLine *const message; // the message line: wrapping, red
    bool isBusy = false;        // set through setBusy
    std::function<void()> onChange;

    // The busy flag; `jobEnded` is signalled when it ends.
    void setBusy(bool busy);
    // Ends once the screen runs no job (at once when it runs none), or once it is gone; resumed from the
    // event loop, never inside the screen's own destruction. With orHeld it ends too once the job waits for
    // the unlock to ask its question.
    static QCoro::Task<void> untilIdle(QPointer<ScreenController> screen, bool orHeld = false);
    // Held while the screen about to go (its tab closed, Back, the program left) waits for its job: a print
    // dialog or a preview its job would open meanwhile is dropped with it.
    class Leaving {
    public:
        explicit Leaving(ScreenController *screen);
        Leaving(const Leaving &) = delete;
        Leaving &operator=(const Leaving &) = delete;
        ~Leaving();

    private:
        QPointer<ScreenController> screen;
    };
    bool isLeaving() const { return leaving > 0; }
    // Ends once the screen's questions may show (at once while its shell holds none back, or for none): true,
    // or false when the screen went meanwhile. Every question and form a job opens over a screen passes
    // through it, so that none stands over the lock view, and nothing it sends goes, until the unlock.
    static QCoro::Task<bool> untilAskable(QPointer<ScreenController> screen);
    // A question or form of the screen waits for the unlock.
    bool holdsQuestion() const { return heldQuestions > 0; }
    // Work of the screen on its way outside its busy job, whose end the screen's copy could not carry on:
    // a question from the moment a job asks it until its answer is taken (waiting for the unlock, reading
    // what it shows, or up, wherever its window hangs), or what follows a save. While one runs, the shell
    // makes no copy in the screen's place, so that its end comes to the screen that began it and the copy
    // is made from what it brought; `errandsEnded` says when the last one ended.
    class Errand {
    public:
        explicit Errand(ScreenController *screen);
        Errand(const Errand &) = delete;
        Errand &operator=(const Errand &) = delete;
        ~Errand();

    private:
        // As an object: an errand may end as the screen is taken apart (its holder one of the screen's
        // children), when it is no longer a screen to be told.
        QPointer<QObject> screen;
    };
    bool runsErrand() const { return errands > 0; }

    virtual CommandList commands();
    virtual QString screenTitle() const;
    // The screen's entry in its tab's trail.
    virtual QString crumbTitle() const { return screenTitle(); }
    virtual bool hasUnsavedChanges() const;
    virtual QString unsavedQuestion() const;
    // What the tab memory keeps of the screen: none by default; screens showing one saved record give one.
    virtual std::optional<Place> place() const { return std::nullopt; }
    // A screen may ask a question of its own before it answers.
    virtual QCoro::Task<bool> mayLeave();
    // Whether the command of that id always opens a form of its own over the screen, which takes what is
    // given after it (the counter's save, its final payment).
    virtual bool alwaysOpensForm(const QString &commandId) const {
        Q_UNUSED(commandId);
        return false;
    }
    // A new instance of the same class on the same books, built in the current language and carrying
    // what the user has on the screen. The shell replaces every screen by it after a language change:
    // a screen reads its texts and direction when it is built, so each class must give its own.
    virtual ScreenController *freshCopy() = 0;

    // The error's text on the message line, or an empty line; red either way. An error about a field
    // (a value it refused) leaves that field in view.
    void show(const std::exception_ptr &error, QWidget *field = nullptr);
    // A refusal of the whole record (a save the server refused, a draft that does not read): one about a
    // field the user can type in (`refusedField`) is said beside it, the field given the keys in view, as a
    // value typed there and refused is; any other on the message line.
    void refuse(const std::exception_ptr &error);
    void clearMessage();
    // Adds a sentence after what the line says (the key that reads again after a failed opening, the
    // typing refused after it). Made each time it is worded, in the language then in use. After a reason
    // said beside its field and standing there, with the line saying nothing, it stands with that reason.
    using Wording = std::function<QString()>;
    void sayAfter(Wording wording);
    // A sentence the running job leaves for the line once it ends well, said after what the line then says
    // (a refresh whose record is no longer listed); a failure shown drops it.
    void sayOnceDone(Wording wording) { doneWords.append(std::move(wording)); }
    // The job's answer is dropped (a newer search came), and what it left to say with it.
    void dropDoneWords() { doneWords.clear(); }
    // A copy made in this screen's place shows the failure the other's line still shows, and each sentence
    // said after it, worded in the language now in use: a refusal that came during a switch is not lost
    // with the old copy. It stays through the jobs the copy runs as it opens, until the user runs a command
    // or the line says another thing.
    void showFailureOf(const ScreenController &other);
    // The grids whose selected record and sideways place the screen's copy keeps, in the same order in
    // every copy of a class.
    virtual QList<Grid *> keptGrids() { return {}; }
    // A copy made in this screen's place stands in each grid where the user stood in the other's.
    void takeSpotsOf(ScreenController &other);
    // The user ran a command on the screen: what it brings replaces a failure carried over.
    void commandRuns() { carried = false; }
    // Escape: one screen back, when the shell is still there.
    virtual void cancelOperation();

    // What the user gives while a job runs: kept by the input gate and given once the job's answer is on the
    // screen (keys/InputGate.h), or, while a document's save is on its way, typed on into the draft, which
    // the save's answer leaves standing (KeptOverSave.h), a command the screen does not take meanwhile kept
    // for once it answered.
    enum class WhileBusy { kept, typingGoesOn };
    // Runs the job unless one is running: busy meanwhile, the line cleared after success, the error
    // shown with a beep after failure. Answers whether the job ran and succeeded.
    QCoro::Task<bool> runBusy(std::function<QCoro::Task<void>()> job, WhileBusy given = WhileBusy::kept);
    // The same for the save of a sheet that shows its own failure: after the job running, if any, busy
    // meanwhile, the failure thrown back to the sheet and the line left as it is.
    QCoro::Task<void> runBusyForSheet(std::function<QCoro::Task<void>()> job);

    QCoro::Task<void> preview(Produce produce);
    QCoro::Task<void> print(Produce produce, bool exact);
    // Asks where to save (the screen's title suggested unless a name is given), then writes the file
    // under the busy wrapper and opens it when asked.
    QCoro::Task<void> exportFile(FileType type, bool open, std::optional<QString> name, Produce produce);
    // The same for a file the server renders with its type: the panel proposes `proposed`, and the file is
    // written under the type the server sent (a CSV answer to a spreadsheet request ends in ".csv").
    using TypedProduce = std::function<QCoro::Task<kit::TypedFile>()>;
    QCoro::Task<void> exportServed(FileType proposed, bool open, std::optional<QString> name,
                                   TypedProduce produce);

    // Sends a file's bytes to an import call, first as a check only.
    using Send = std::function<QCoro::Task<Components::Schemas::ImportResult>(QByteArray, bool checkOnly)>;
    // Asks for a spreadsheet or CSV file and shows the import sheet for it; `completed` runs after the
    // sheet closed on a saved import. A file past the import limit is refused on the message line.
    QCoro::Task<void> importFile(Send send, std::function<QCoro::Task<void>()> completed);
    // Asks for a file to import and reads it under the import limit: none when the user chose none, the
    // screen went away or the file could not be read (one past the limit says so on the message line).
    struct PickedFile {
        QString path;
        QByteArray bytes;
    };
    QCoro::Task<std::optional<PickedFile>> askImportFile();

    // Where the save panel answers; tests and the shell may replace it.
    std::function<QCoro::Task<std::optional<QString>>(FileType, QString)> askSavePath;
    // Where the open panel of an import answers.
    std::function<QCoro::Task<std::optional<QString>>()> askImportPath;

Q_SIGNALS:
    // The job the screen ran has ended: what it brought (a saved document, a refusal) is on the screen.
    void jobEnded();
    // A question or form of the screen began to wait for the unlock.
    void questionHeld();
    // The last errand of the screen ended (`Errand`).
    void errandsEnded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Called as the busy flag turns: a screen whose fields take no typing while a job runs locks or frees
    // them here.
    virtual void onBusyChange() {}
    // The field a refusal of the whole record is about (a code another record has, a party none was chosen
    // for); none where it names no one field.
    virtual QLineEdit *refusedField(const kit::ServerError &) const { return nullptr; }
    // Gives that field the keys, in view, its text selected to be typed over.
    virtual void focusRefused(QLineEdit *field);
    // A value typed into the field refused as the user leaves it by Tab or Return, or saves: said with a
    // beep beside the field where it has a label for reasons, else on the message line with the field kept
    // in view.
    void report(const std::exception_ptr &error, QWidget *field = nullptr);
    // The user left the field with a text it refuses, which gave way to the document's value: nothing
    // says why it was refused any longer, beside it or on the message line.
    void gaveWay(QWidget *field);
    // The line says what the copy this one replaced said (`showFailureOf`), and nothing since.
    bool showsCarriedLine() const { return carried && message->text() == shownText; }

private:
    void changed();
    void sayDoneWords();
    std::exception_ptr shownFailure; // what the message line says, while it says it
    QList<Wording> saidAfter;        // and the sentences said after it
    QList<Wording> doneWords;        // sayOnceDone's, until the job's end shows the line
    QString shownText;
    bool carried = false;         // shown over from the copy this one replaced
    QPointer<QWidget> saidBeside; // the field the last reason was said beside
    QPointer<QWidget> lineAbout;  // the field the message line's reason is about
    int heldQuestions = 0;
    int leaving = 0; // held by Leaving
    int errands = 0;
    QCoro::Task<void> previewJob(Produce produce);
    QCoro::Task<void> printJob(Produce produce, bool exact);
    QCoro::Task<void> writeJob(QString path, bool open, Produce produce);
    QCoro::Task<void> writeServedJob(QString path, bool open, TypedProduce produce);
    QCoro::Task<std::optional<QString>> savePanel(FileType type, QString suggested);
    QCoro::Task<std::optional<QString>> openPanel();
};

// The preview screen: a PDF the server sent, with print, save and close.
class PreviewController : public ScreenController {
    Q_OBJECT

public:
    // Made again whenever the title is asked for, so that it follows a language switch.
    using Title = std::function<QString()>;
    PreviewController(QByteArray data, Title title, bool isExact, QWidget *parent = nullptr);

    const QByteArray data;
    const Title title;
    const bool isExact;

    QString screenTitle() const override { return title(); }
    // The trail already names the screen it previews; the tab and the saved file take that name.
    QString crumbTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override { return new PreviewController(data, title, isExact); }
    QPdfDocument *document() const { return pdf; }

private:
    QPdfDocument *pdf;
};

// The title of a preview opened from a screen: that screen's title (after the text of `prefixKey` when one
// is given), following it to the fresh copy that replaces it on a language switch.
PreviewController::Title openerTitle(const ScreenController *opener, const QString &prefixKey = QString());

// The screen the widget is part of (itself when it is one); none for the shell's own windows.
ScreenController *screenOf(QWidget *widget);
// Opens the sheet window-modal once the questions of its screen may show (at once when nothing holds them).
void openWhenAskable(QDialog *sheet);

} // namespace ui
