#pragma once

#include "common/date_time.h"
#include "features/training/providers/chart_hover_bus.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace tavrolo::testing {

/// A chart's hover controller that records what it was asked to show; throws on every call
/// when throws is set.
class RecordingHoverController final : public training_providers::ChartHoverController
{
public:
    struct Shown
    {
        bool clamped = false;
        double x = 0.0;
    };

    std::vector<Shown> shown;
    std::vector<common::DateTime> instants;
    int hides = 0;
    bool throws = false;
    std::function<void()> onShown;

    void showAtXClamped(bool clamped, double x) override
    {
        failIfAsked();
        shown.push_back({clamped, x});
        if (onShown)
            onShown();
    }

    void showAtDomainValue(const common::DateTime &dateTime) override
    {
        failIfAsked();
        instants.push_back(dateTime);
    }

    void hide() override
    {
        failIfAsked();
        ++hides;
    }

private:
    void failIfAsked() const
    {
        if (throws)
            throw std::runtime_error("broken chart");
    }
};

} // namespace tavrolo::testing
