/*
 * Asks the session for a deletion plan, lets the user settle each workspace in it, and sends the
 * deletion. The workspaces fall into two groups, those with candidates, which need a chosen
 * successor, and the rest, which need one common consent to be archived. `load` and
 * `deleteAccount` share the `busy` flag, so neither starts while the other waits for the server,
 * and `reject` does nothing meanwhile. `showPlan` builds the widgets that belong to a plan, and
 * `update` derives what is enabled and visible from the current state. A changed plan therefore
 * needs `showPlan` first and `update` after it.
 */
#include "AccountingUI/shell/DeleteAccountSheet.h"

#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

// The format is fixed to plain text because QLabel otherwise guesses it, and a workspace or user
// name containing markup would be rendered as rich text.
QLabel *plainText(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A scale of 1.0 keeps the size and changes only the weight, as for the user name and the archived
// workspaces.
QFont weighted(QFont font, qreal scale) {
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The one test that splits a plan: true means hand over, false means archive. `canDelete`,
// `transfers`, `archived` and `showPlan` all rely on it, so a workspace lands in exactly one
// group.
bool hasCandidates(const S::DeletionWorkspace &workspace) {
    return !workspace.candidates.isEmpty();
}

} // namespace

DeleteAccountSheet::DeleteAccountSheet(QWidget *parent, std::shared_ptr<kit::Session> signedIn,
                                       std::function<void()> cancelAction,
                                       std::function<void()> completedAction)
    : QDialog(parent), t(kit::Texts::shared()), session(std::move(signedIn)), cancel(std::move(cancelAction)),
      completed(std::move(completedAction)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(t(u"deletion.title"));
    setFixedSize(510, 470);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(12);
    auto *title = plainText(t(u"deletion.title"), this);
    title->setFont(weighted(title->font(), 1.3));
    stack->addWidget(title);
    auto *user = plainText(session ? session->me.username : QString(), this);
    user->setFont(weighted(user->font(), 1.0));
    stack->addWidget(user);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    planArea = new QWidget(scroll);
    planStack = new QVBoxLayout(planArea);
    planStack->setContentsMargins(0, 0, 0, 0);
    planStack->setSpacing(12);
    scroll->setWidget(planArea);
    stack->addWidget(scroll, 1);

    errorLabel = errorLine(this);
    stack->addWidget(errorLabel);
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(t(u"password.current"));
    stack->addWidget(password);

    auto *row = new QHBoxLayout();
    cancelling = new QPushButton(t(u"action.cancel"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in the password
    // field would then press one of them. The same goes for the two buttons below.
    cancelling->setAutoDefault(false);
    row->addWidget(cancelling);
    spinner = smallSpinner(this);
    row->addWidget(spinner);
    refreshing = new QPushButton(t(u"action.refresh"), this);
    refreshing->setAutoDefault(false);
    row->addWidget(refreshing);
    row->addStretch(1);
    confirm = new QPushButton(t(u"deletion.confirm"), this);
    confirm->setAutoDefault(false);
    keepColour(confirm, QPalette::ButtonText, [] { return Brand::errorColour(); }); // destructive
    row->addWidget(confirm);
    stack->addLayout(row);

    connect(cancelling, &QPushButton::clicked, this, &DeleteAccountSheet::reject);
    connect(refreshing, &QPushButton::clicked, this, [this] { load(); });
    connect(confirm, &QPushButton::clicked, this, [this] { deleteAccount(); });
    // Connected before the first `update` but after every widget that `update` touches exists, so
    // typing can enable the confirm button at once.
    connect(password, &QLineEdit::textChanged, this, &DeleteAccountSheet::update);
    showPlan();
    applyLayoutDirection(this);
    update();
}

void DeleteAccountSheet::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A show event comes each time the sheet is shown again. Loading then would discard the
    // choices and the typed password, so only the first one loads.
    if (!started) {
        started = true;
        load();
    }
}

void DeleteAccountSheet::reject() {
    if (busy)
        return; // not while the server works
    // With a callback set, the sheet does not close itself; closing is left to the callback. Only
    // without one does the dialog's own rejection run.
    if (cancel)
        cancel();
    else
        QDialog::reject();
}

bool DeleteAccountSheet::canDelete(const std::optional<Plan> &plan, const QHash<QString, QString> &choices,
                                   bool archive, const QString &password) {
    if (!plan || password.isEmpty())
        return false;
    // Example: a plan of A with candidates and B without needs `archive` true and a non-empty
    // choice for A. With A alone the consent is ignored, and an empty plan needs only the
    // password.
    const bool archives =
        std::any_of(plan->begin(), plan->end(), [](const auto &w) { return !hasCandidates(w); });
    if (archives && !archive)
        return false;
    // `value` gives an empty string for a workspace never chosen, the same as the picker's first
    // entry stores, so untouched and reset pickers both block the deletion.
    for (const S::DeletionWorkspace &workspace : *plan)
        if (hasCandidates(workspace) && choices.value(workspace.id).isEmpty())
            return false;
    return true;
}

// Choices are not checked here: a workspace without one would get an empty successor id. Call it
// after `canDelete` has accepted the same plan and choices.
QList<S::AdminTransfer> DeleteAccountSheet::transfers(const Plan &plan,
                                                      const QHash<QString, QString> &choices) {
    QList<S::AdminTransfer> result;
    for (const S::DeletionWorkspace &workspace : plan)
        if (hasCandidates(workspace))
            result.append({workspace.id, choices.value(workspace.id)});
    return result;
}

QList<QString> DeleteAccountSheet::archived(const Plan &plan) {
    QList<QString> result;
    for (const S::DeletionWorkspace &workspace : plan)
        if (!hasCandidates(workspace))
            result.append(workspace.id);
    return result;
}

// Also serves the refresh button. It starts from nothing each time: old plan, error, choices and
// password are dropped before asking, since the choices belong to the old plan.
QCoro::Task<void> DeleteAccountSheet::load() {
    if (busy || !session)
        co_return;
    QPointer<DeleteAccountSheet> self(this);
    busy = true;
    loaded.reset();
    shownError.reset();
    choices.clear();
    password->clear();
    showPlan();
    update();
    // The local copy keeps the session alive across the wait even if the sheet is deleted
    // meanwhile.
    const std::shared_ptr<kit::Session> asking = session;
    std::optional<Plan> answer;
    std::exception_ptr failure;
    try {
        answer = co_await asking->deletionPlan();
    } catch (...) {
        // The failure is only kept here, because members may not be touched until `self` shows
        // that the sheet still exists.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // After a failure `loaded` stays empty, so the password field remains disabled and `update`
    // offers the refresh button.
    if (failure)
        shownError = t.error(failure);
    else
        loaded = std::move(answer);
    busy = false;
    showPlan();
    update();
}

QCoro::Task<void> DeleteAccountSheet::deleteAccount() {
    // `consent` is null when nothing is to be archived; the resulting false does no harm, as
    // `canDelete` then does not look at it.
    const bool archive = consent && consent->isChecked();
    // The rule is checked again because this method is public and can be called without the
    // confirm button.
    if (busy || !session || !canDelete(loaded, choices, archive, password->text()))
        co_return;
    QPointer<DeleteAccountSheet> self(this);
    busy = true;
    update();
    const std::shared_ptr<kit::Session> asking = session;
    // Everything sent is taken into locals before the wait, so the request does not depend on the
    // sheet's members or widgets while suspended.
    const QList<S::AdminTransfer> handOvers = transfers(*loaded, choices);
    const QList<QString> closing = archived(*loaded);
    const QString typed = password->text();
    std::exception_ptr failure;
    try {
        co_await asking->deleteMyAccount(typed, closing, handOvers);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // The plan and the choices stay after a failure, so the user can retype the password and
        // try again, or refresh.
        shownError = t.error(failure);
    } else if (completed) {
        // Called through a copy: if the callback deletes the sheet, the member `completed` goes
        // with it while the call is still running.
        const std::function<void()> done = completed;
        done(); // may close and release the sheet
        if (!self)
            co_return;
    }
    busy = false;
    password->clear();
    update();
}

void DeleteAccountSheet::showPlan() {
    // The plan area is rebuilt whole: a new plan, or none while loading.
    pickers.clear();
    // The pointers are dropped before their widgets, so `consentBox` and `successorPicker` cannot
    // return a widget about to be deleted.
    consent = nullptr;
    while (QLayoutItem *item = planStack->takeAt(0)) {
        // `takeAt` hands over the item but not its widget, so both are released. The stretch at
        // the end is an item without a widget, hence the test.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    planStack->addWidget(plainText(t(u"deletion.warning"), planArea));
    QLabel *retention = plainText(t(u"deletion.retention"), planArea);
    retention->setForegroundRole(QPalette::PlaceholderText);
    planStack->addWidget(retention);
    // While loading or after a failure this is an empty plan, and only the two general texts
    // appear.
    const Plan plan = loaded.value_or(Plan());
    const bool transfers = std::any_of(plan.begin(), plan.end(), hasCandidates);
    if (transfers) {
        planStack->addWidget(plainText(t(u"deletion.transfer"), planArea));
        // The form sits in a widget of its own, so the clearing loop above removes it with all its
        // rows as one item; a bare nested layout would have no widget to delete.
        auto *holder = new QWidget(planArea);
        auto *form = new QFormLayout(holder);
        form->setContentsMargins(0, 0, 0, 0);
        for (const S::DeletionWorkspace &workspace : plan) {
            if (!hasCandidates(workspace))
                continue;
            auto *picker = new QComboBox(holder);
            // The first entry carries an empty id, meaning no successor chosen yet. The signal is
            // connected only after filling, since adding the first entry already changes the
            // current index.
            picker->addItem(t(u"deletion.administrator"), QString());
            for (const S::Successor &candidate : workspace.candidates)
                picker->addItem(candidate.displayName + u" ("_s + candidate.username + u")"_s, candidate.id);
            // Copied for the lambda, which outlives this loop and the local plan.
            const QString id = workspace.id;
            connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, id] {
                choices.insert(id, picker->currentData().toString());
                update();
            });
            pickers.insert(id, picker);
            form->addRow(plainText(workspace.name, holder), picker);
        }
        planStack->addWidget(holder);
    }
    // The same condition as in `canDelete`, so the consent box exists exactly when the consent is
    // required.
    if (std::any_of(plan.begin(), plan.end(), [](const auto &w) { return !hasCandidates(w); })) {
        planStack->addWidget(plainText(t(u"deletion.archive"), planArea));
        for (const S::DeletionWorkspace &workspace : plan) {
            if (hasCandidates(workspace))
                continue;
            QLabel *name = plainText(workspace.name, planArea);
            name->setFont(weighted(name->font(), 1.0));
            planStack->addWidget(name);
        }
        consent = new QCheckBox(t(u"deletion.archiveConsent"), planArea);
        connect(consent, &QCheckBox::toggled, this, &DeleteAccountSheet::update);
        planStack->addWidget(consent);
    }
    planStack->addStretch(1);
    // The constructor's call reaches only the widgets present then; rebuilt ones need the
    // direction set anew.
    applyLayoutDirection(planArea);
}

// Hides QWidget's `update`: inside this class the name means bringing the widgets in line with the
// state, not a repaint.
void DeleteAccountSheet::update() {
    planArea->setEnabled(!busy);
    errorLabel->setVisible(shownError.has_value());
    errorLabel->setText(shownError.value_or(QString()));
    password->setEnabled(!busy && loaded.has_value());
    cancelling->setEnabled(!busy);
    spinner->setVisible(busy);
    // Refresh appears only after a failure, of the plan or of the deletion.
    refreshing->setVisible(!busy && shownError.has_value());
    const bool archive = consent && consent->isChecked();
    confirm->setEnabled(!busy && canDelete(loaded, choices, archive, password->text()));
}

} // namespace ui
