#pragma once

#include "navigation/navigator.h"
#include "ui_kit/kit/overlay/surface_outcome.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace tavrolo::testing {

/// A phone-sized window's page stack that keeps what it is given, as the root navigator for its
/// life: a test sees the pages a press opened.
class RecordingNavigator final : public navigation::Navigator
{
public:
    RecordingNavigator() { navigation::RootNavigatorKey::attach(this); }

    // As the root navigator does, whoever awaits a kept page learns it went away; otherwise the
    // awaiting coroutines would stay suspended, and their frames leak, when the test ends.
    ~RecordingNavigator() override
    {
        navigation::RootNavigatorKey::detach(this);
        for (const auto &outcome : m_outcomes)
            outcome->resolve();
    }

    [[nodiscard]] QSizeF mediaSize() const override { return {600, 800}; }

    [[nodiscard]] QWidget *context() const override { return m_context.get(); }

    std::shared_ptr<kit::SurfaceOutcome> push(QWidget *page) override
    {
        pages.emplace_back(page);
        return m_outcomes.emplace_back(std::make_shared<kit::SurfaceOutcome>());
    }

    [[nodiscard]] bool canPop() const override { return false; }

    bool maybePop(std::any) override { return false; }

    std::vector<std::unique_ptr<QWidget>> pages;

private:
    std::vector<std::shared_ptr<kit::SurfaceOutcome>> m_outcomes;
    std::unique_ptr<QWidget> m_context = std::make_unique<QWidget>();
};

} // namespace tavrolo::testing
