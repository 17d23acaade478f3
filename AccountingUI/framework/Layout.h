// Building blocks every screen uses: the vertical form stack, mirroring a view tree for the interface
// language, the elided label and the day field. The prompts are in Prompts.h.
#pragma once

#include "AccountingKit/Formats.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace ui {

// A vertical stack of the views (spacing 10, margins 12, each as wide as the stack), 1000 by 560 at
// first, already mirrored for the interface language.
QWidget *makeFormStack(const QList<QWidget *> &views, QWidget *parent = nullptr);
// Fills the screen with the form stack of the views and, under them, the message line followed by the
// widgets that stand beside it.
void layOutWithMessage(QWidget *screen, QList<QWidget *> views, QWidget *message,
                       const QList<QWidget *> &besideMessage = {});

// Sets the layout direction of the interface language on the view and every view below it; a text
// field or label with the natural (leading) alignment gets the absolute right or left one. Combo boxes
// keep their direction and are not entered; views marked with keepLeftToRight keep theirs, and one marked
// with keepBuiltDirection is left whole.
void applyLayoutDirection(QWidget *view);
// The view stays laid out as it was built through a switch of language (a screen kept in view until its
// save's answer has come and its copy takes its place).
void keepBuiltDirection(QWidget *view);

// The absolute alignment of the interface language's reading side: right in Arabic, left in English.
// Unless told, Qt places the text of a field, label or table cell by its own script, so that a Latin
// text (a user name, an e-mail, an error code) would sit at the left of a right-to-left form.
Qt::Alignment readingSide();
// Puts the text of a label or field on the reading side, its vertical alignment kept: for the views
// that follow a language switch in place rather than being built again.
void alignToReadingSide(QWidget *view);

// Amount, quantity and day fields read left to right in both languages.
void keepLeftToRight(QWidget *view);
bool keepsLeftToRight(const QWidget &view);

// Shows the text of the error in the label (none clears it); a server code without a text of its own
// follows the general sentence in small type.
void showErrorText(QLabel *label, const std::exception_ptr &error);

// The spaces and tabs around a typed text gone; a line end and other white space are the user's.
QString blanksTrimmed(const QString &text);

// The text cut at its end to the width, with an ellipsis on the side where it was cut: a Latin text in a
// right-to-left line would otherwise show its ellipsis at its start.
QString elidedText(const QFontMetrics &metrics, const QString &text, int width,
                   Qt::LayoutDirection direction);

// A label that shows less than its text (`shown`) has its whole text as its tip, a whole one none.
void tipWhenCut(QLabel *label, const QString &shown);

// A label of one line that, short of room, ends in an ellipsis and shows its whole text as its tooltip:
// never cut in the middle of a letter, never running under its neighbours.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as painted now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshTip();
};

// One day, typed through the dd/mm/yyyy mask.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    explicit DateField(const std::optional<kit::Day> &day, QWidget *parent = nullptr);

    // The typed day, when the text makes one.
    std::optional<kit::Day> day() const { return kit::Day::fromTyped(text()); }
    void setDay(const std::optional<kit::Day> &day);
    // The day of a search form's field: none when no digit was typed; a half-typed day raises
    // "client.dateInvalid" rather than reading as no day, as the user meant one.
    std::optional<kit::Day> searchedDay() const;

private:
    void masked(const QString &typed);
};

} // namespace ui
