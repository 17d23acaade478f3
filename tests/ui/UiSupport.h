// Helpers of the widget tests: both interface languages, windows that are really shown, screenshots.
#pragma once

#include "AccountingKit/Texts.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace ui_testing {

// Saves a PNG of the widget as <folder>/<name>-<ar|en>.png when ACCOUNTING_SCREENSHOTS names a folder.
void saveScreenshot(QWidget *widget, const QString &name);

// Shows the widget as an active top-level window of the given size and waits until it is exposed.
void showWindow(QWidget *widget, QSize size);

// Runs a test in the interface language of its parameter, and back in Arabic afterwards.
class BothLanguages : public ::testing::TestWithParam<kit::Language> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool arabic() const { return GetParam() == kit::Language::ar; }
};

std::string languageName(const ::testing::TestParamInfo<kit::Language> &info);

// Lets posted events (layouts, deferred calls) run.
void settleEvents();

} // namespace ui_testing

#define UI_BOTH_LANGUAGES(fixture)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Languages, fixture, ::testing::Values(kit::Language::ar, kit::Language::en),    \
                             ::ui_testing::languageName)
