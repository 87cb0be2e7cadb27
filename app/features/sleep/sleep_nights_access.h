#pragma once

#include "features/health_services/health_services.h"
#include "features/sleep/sleep_services.h"

namespace tavrolo::sleep {

/// The nights of a range as the date menu lists them, each with what opens it again.
class SleepNightsAccess final : public health_services::SleepDataAccess
{
public:
    explicit SleepNightsAccess(SleepServices services);

    QCoro::Task<std::vector<health_services::SleepNight>>
    getSleepForRange(common::DateTime start, common::DateTime end, bool longSleepOnly) override;

private:
    SleepServices m_services;
};

} // namespace tavrolo::sleep
