// The search form of a list: "Search" confirms with the search the form reads (accepted(), whose
// ServerError goes to the error line and keeps the form open); Cancel and Escape hand back none. The form
// never closes itself: the list closes it.
#pragma once

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/FormSheet.h"

#include <functional>
#include <optional>

namespace ui {

template <class Search> class SearchSheet : public FormSheet {
public:
    using Done = std::function<void(std::optional<Search>)>;

    SearchSheet(QWidget *parent, int width, Done finished)
        : FormSheet(
              parent, kit::Texts::shared()(u"action.search"), QStringLiteral("action.search"), width,
              [this] { return submit(); }, [this] { done(std::nullopt); }),
          done(std::move(finished)) {}

    // The search of what was typed, checked in the order the fields stand; a ServerError for the error
    // line on the first failure.
    virtual Search accepted() const = 0;

private:
    QCoro::Task<void> submit() {
        const Search chosen = accepted();
        done(chosen);
        co_return;
    }

    Done done;
};

} // namespace ui
