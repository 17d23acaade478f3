// The floating list of code and name candidates that opens under a text field while the user types. It
// never takes the keyboard: the field keeps the focus and forwards the arrow keys and Escape to it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QFrame;
class QTableWidget;
class QWidget;

namespace ui {

struct Choice {
    QString id{};   // chosen by the owner; update() compares it
    QString code{}; // may be empty
    QString name{};
    QStringList more{}; // one text per extra column; a missing one shows empty
    bool operator==(const Choice &) const = default;
};

class ChoicePopup : public QObject {
    Q_OBJECT

public:
    explicit ChoicePopup(QObject *parent = nullptr);
    ~ChoicePopup() override;

    // The floating window: frameless, a tool window that never becomes active.
    QFrame *panel() {
        make();
        return window;
    }
    QTableWidget *table() {
        make();
        return list;
    }
    const QList<Choice> &items() const { return candidates; }
    const QStringList &titles() const { return built; }

    std::function<void()> onClick;

    // Opens or refreshes the list under the control; no candidates, or a control in no window, hides it.
    // The list follows the control as its page scrolls or its window moves, and goes once the control is
    // scrolled out of sight.
    // A list under a field with no text in it (Down on an empty field) is only looked through: its
    // selected row is chosen once the user takes it (take(), a click), never by the field's commit alone.
    void show(const QList<Choice> &choices, const QStringList &titles, QWidget *control);
    void hide();
    bool isVisible() const;
    // The candidate a commit of the field takes while the list is shown: the selected one, unless the list
    // is only looked through and the user took no row.
    std::optional<Choice> chosen() const;
    // The user chose the selected row (Return or Tab while the list shows).
    void take();
    void select(int row);
    void move(int step);
    // New texts for the same candidates (same ids, same order); anything else is a late answer and dropped.
    void update(const QList<Choice> &choices);

    // Keys of the owning field while the list is shown: Down, Up and Escape; true when consumed.
    bool handleKey(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void make();
    void place();
    void follow(QWidget *control);
    void fill();
    void rebuildColumns(const QStringList &titles);

    QPointer<QFrame> window;
    QPointer<QWidget> under;        // the control the list is shown under
    QList<QPointer<QWidget>> moved; // it and the widgets up to its window, whose moves move it
    QTableWidget *list = nullptr;
    QList<Choice> candidates;
    QStringList built;
    bool isLooking = false; // shown under an empty field
    bool isTaken = false;
};

} // namespace ui
