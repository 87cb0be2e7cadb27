/*
 * Keeps race results in a plain vector in place of the real store. A watch gets the current list
 * when it is made and again after each successful upsert or delete. The two failure flags make
 * those calls throw before the list changes, so a failed call publishes nothing.
 */
#pragma once

#include "features/training/race/race_results_repository.h"

#include <QPointer>

#include <stdexcept>
#include <vector>

namespace tavrolo::race::testing {

/// A result on 1 May of the year at 10:00.
inline RaceResult race(QString id, double meters, common::Microseconds time, int year)
{
    RaceResult result;
    result.id = std::move(id);
    result.distanceMeters = meters;
    result.time = time;
    result.date = common::DateTime::local(year, 5, 1, 10, 0);
    return result;
}

/// Results in memory; every watch gets the new list after each change, as the store's does.
class FakeRaceResultsRepository final : public RaceResultsRepository
{
public:
    class Watch final : public RaceResultsWatch
    {
    public:
        using RaceResultsWatch::publish;
    };

    std::unique_ptr<RaceResultsWatch> watchAll() override
    {
        auto watch = std::make_unique<Watch>();
        watch->publish(results);
        m_watches.push_back(watch.get());
        return watch;
    }

    QCoro::Task<void> upsert(RaceResult result) override
    {
        if (failSaves)
            throw std::runtime_error("disk full");
        // Drops a stored result with the same id first, so saving an id twice replaces the result
        // and moves it to the end.
        std::erase_if(results, [&](const RaceResult &stored) { return stored.id == result.id; });
        results.push_back(std::move(result));
        publishAll();
        co_return;
    }

    QCoro::Task<void> deleteResult(QString id) override
    {
        // Counted before the failure check, so a failed delete counts too.
        ++deleteCalls;
        if (failDeletes)
            throw std::runtime_error("database is locked");
        std::erase_if(results, [&](const RaceResult &stored) { return stored.id == id; });
        publishAll();
        co_return;
    }

    // Assigning to this directly publishes nothing; tests fill it before a watch is made.
    std::vector<RaceResult> results;
    bool failSaves = false;
    bool failDeletes = false;
    int deleteCalls = 0;

private:
    void publishAll()
    {
        std::erase_if(m_watches, [](const QPointer<Watch> &watch) { return watch.isNull(); });
        for (const auto &watch : m_watches)
            watch->publish(results);
    }

    // Watches belong to their callers; a destroyed one turns null here and is dropped before the
    // next publish.
    std::vector<QPointer<Watch>> m_watches;
};

} // namespace tavrolo::race::testing
