/*
 * Feeds a SleepExplorerState from memory, so tests need no real store. sources() hands out two
 * callbacks that count a read and pass on the gate held at that moment; a coroutine then waits at
 * the gate and returns a copy of the data. Holding a gate before a read starts and releasing it
 * later lets a test act while the read is pending, and settleEvents() runs what the release woke.
 */
#pragma once

#include "runtime/rx.h"
#include "screens/explorer/sleep/sleep_explorer_state.h"

#include <QCoreApplication>
#include <qcoro/qcorosignal.h>

#include <map>
#include <memory>
#include <vector>

namespace tavrolo::explorer::testing {

/// A gate a fake read waits at while it is held.
class ReadGate
{
public:
    void hold() { m_gate = std::make_shared<runtime::Rx<bool>>(false); }

    void release()
    {
        // The member is emptied before the gate opens, so a read started by the resumed code finds
        // no gate. Without a held gate this does nothing.
        if (auto gate = std::exchange(m_gate, nullptr))
            gate->set(true);
    }

    [[nodiscard]] std::shared_ptr<runtime::Rx<bool>> current() const { return m_gate; }

    // Takes the gate by value so the coroutine keeps it alive after release() has dropped the
    // member's pointer.
    static QCoro::Task<void> pass(std::shared_ptr<runtime::Rx<bool>> gate)
    {
        // An already opened gate is passed at once, since its change signal has been sent and
        // waiting for it would hang.
        if (gate && !gate->value())
            co_await qCoro(gate.get(), &runtime::RxNotifier::changed);
    }

private:
    std::shared_ptr<runtime::Rx<bool>> m_gate;
};

/// Stored nights and workbench records in memory, counting the reads.
class FakeSleepSources
{
public:
    std::vector<sleep::SleepSessionSearchResult> nights;
    std::map<QString, std::vector<SleepWorkbenchData>> records;
    int nightReads = 0;
    int workbenchReads = 0;
    ReadGate nightGate;
    ReadGate workbenchGate;

    // The callbacks capture this, so the fake must outlive the state that reads through them.
    SleepExplorerSources sources()
    {
        return {
            .nights =
                [this] {
                    ++nightReads;
                    return readNights(nightGate.current());
                },
            .workbench =
                [this](QStringList ids) {
                    ++workbenchReads;
                    return readRecords(ids.value(0), workbenchGate.current());
                },
        };
    }

private:
    QCoro::Task<std::vector<sleep::SleepSessionSearchResult>>
    readNights(std::shared_ptr<runtime::Rx<bool>> gate)
    {
        // The nights are copied after the wait, so edits made while the read is held are seen.
        co_await ReadGate::pass(std::move(gate));
        // A copy: the task's promise moves what it is handed.
        std::vector<sleep::SleepSessionSearchResult> copy = nights;
        co_return copy;
    }

    QCoro::Task<std::vector<SleepWorkbenchData>>
    readRecords(QString id, std::shared_ptr<runtime::Rx<bool>> gate)
    {
        co_await ReadGate::pass(std::move(gate));
        // An unknown id gives an empty result, and find() does not insert it as operator[] would.
        const auto found = records.find(id);
        std::vector<SleepWorkbenchData> copy;
        if (found != records.end())
            copy = found->second;
        co_return copy;
    }
};

inline sleep::SleepSessionSearchResult searchNight(const QString &id,
                                                   const QString &integration,
                                                   common::DateTime date,
                                                   const QString &type = QStringLiteral("sleep"))
{
    sleep::SleepSessionSearchResult night;
    night.id = id;
    night.integration = integration;
    night.type = type;
    night.date = date;
    night.duration = 25200;
    return night;
}

inline SleepWorkbenchData workbenchNight(const QString &id, const QString &integration)
{
    SleepWorkbenchData data;
    data.id = id;
    data.integration = integration;
    return data;
}

/// Lets queued work (finished awaits, fire-and-forget tasks) run.
inline void settleEvents()
{
    // One pass can queue further events, such as the next step of a resumed task, so several
    // passes are made.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

} // namespace tavrolo::explorer::testing
