// A row of segments that picks one value out of a short fixed list (payment mode, trade area, tax
// treatment). The segments are checkable buttons; at most one is selected, and none until a value is set
// or clicked.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace ui {

// The segments without their values: what the layout and the keys of a screen work with.
class ChoiceSegments : public QWidget {
    Q_OBJECT
public:
    explicit ChoiceSegments(const QStringList &labels, QWidget *parent = nullptr);

    int segmentCount() const;
    // -1 when no segment is selected.
    int selectedSegment() const;
    // An index outside the segments leaves none selected. Never counts as a pick.
    void setSelectedSegment(int index);
    QPushButton *segment(int index) const;

protected:
    // A click on a segment (by mouse or key); the segment is already selected.
    virtual void picked() = 0;

private:
    QButtonGroup *group;
    QList<QPushButton *> buttons;
};

template <class Value> class ChoiceBar final : public ChoiceSegments {
public:
    // One label per value, already looked up.
    ChoiceBar(QList<Value> values, const QStringList &labels, std::function<void(const Value &)> onPick,
              QWidget *parent = nullptr)
        : ChoiceSegments(labels, parent), values(std::move(values)), onPick(std::move(onPick)) {}

    // The value of the selected segment; none when none is selected.
    std::optional<Value> value() const {
        const int index = selectedSegment();
        if (index < 0 || index >= values.size())
            return std::nullopt;
        return values[index];
    }
    // Selects the first segment of an equal value; a value not among them selects none.
    void setValue(const std::optional<Value> &value) {
        setSelectedSegment(value ? int(values.indexOf(*value)) : -1);
    }

    const QList<Value> values;
    std::function<void(const Value &)> onPick;

    // Runs `onPick` with the selected value, as a click does.
    void picked() override {
        if (const auto chosen = value(); chosen && onPick)
            onPick(*chosen);
    }
};

} // namespace ui
