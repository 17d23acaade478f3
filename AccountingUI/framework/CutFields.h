// Fields and figures whose text is wider than their room show its start, an ellipsis at the cut and the
// whole text as tip. A field that holds a figure (an amount, a quantity, a number read left to right such as
// an account number or a chassis number) never shows it so that it reads as another number: Qt scrolls a
// field to its cursor, which a set text leaves at the end, and a figure wider than its field showed its end
// only ("110,000.000" of 13,110,000.000). Plain text fields (a long name, a document's notes) are held the
// same way.
#pragma once

#include <QLabel>
#include <QList>

class QFontMetrics;
class QLineEdit;

namespace ui {

// Out of focus the field shows its text's start, and where its width cuts the text an ellipsis at the cut
// end says so; in focus it scrolls as it types. With `least` above 0 the field's fixed width is at least that
// and follows its text beyond it, so that a figure of millions is whole. Set it once; a second call only
// changes `least`.
void holdFigure(QLineEdit *field, int least = 0);

// Holds each plain text field of the list that is not held yet (the fields of a card's own layout): a long
// name shows its start out of focus, like a figure. Fields of their own kind (an account's, a picker's) keep
// their ways.
void holdTextFields(const QList<QLineEdit *> &fields);
// The same for the plain text fields among a row's or a sheet's views (a document's notes, a filter's
// text, a sheet's name).
void holdTextViews(const QList<QWidget *> &views);

// The width the field needs to show its text whole, or the text given.
int figureWidth(const QLineEdit *field);
int figureWidth(const QLineEdit *field, const QString &text);

// The widest amount the user can type (twelve whole figures and three decimals) as it is shown: the room an
// amount's field or column keeps, so that no amount the client takes moves what stands beside it.
QString widestAmount();
// Whether the field's text is wider than the room the field gives it.
bool figureCut(const QLineEdit *field);
// The sign that shows a held field's text is cut (its start up to an ellipsis, over the field's text); none
// when the field is not held.
QWidget *figureCutSign(const QLineEdit *field);

// The start of the text shown before an ellipsis at the width, the whole text when it fits. A figure is never
// cut just before a separator, where its start would read as a smaller whole number ("13,110…" of
// 13,110,000.000).
QString fittingStart(const QFontMetrics &metrics, const QString &text, int width);

// A figure shown large (a quick sale's amount due) that, short of room, shrinks its type down to `least`
// of its size rather than running past its row or being cut; below that, its start shows, an ellipsis at
// the cut, and the whole figure in its tip.
class FittedFigure : public QLabel {
    Q_OBJECT

public:
    explicit FittedFigure(double least = 0.4, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
    // The font the figure is drawn in at its width now, and the text drawn.
    QFont shownFont() const;
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshTip();
    double least;
};

} // namespace ui
