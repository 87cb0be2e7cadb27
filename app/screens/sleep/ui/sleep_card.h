#pragma once

#include "features/sleep/sleep.h"
#include "features/sleep/sleep_search.h"
#include "runtime/runtime_fwd.h"
#include "ui_kit/content_widgets/recent_cards_data.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::sleep_ui {

/// The 28-day averages a sleep card compares the night with.
[[nodiscard]] QStringList sleepCardAverageFields();

/// The summary card of a night: "Sleep", its date, the time asleep ("7h 30m") captioned
/// "Duration", its provider and the score, heart rate, HRV and breathing cells, each with its
/// whole-number average when the averages hold it.
[[nodiscard]] content_widgets::RecentSummaryCardInputs
sleepCardInputs(const sleep::Sleep &night,
                const sleep::SleepFieldAverages &averages,
                std::function<void()> onTap);

/// Last night as a summary card: built at once and again when the averages arrive; a tap
/// opens the full-screen night.
class SleepCard final : public QWidget
{
    Q_OBJECT

public:
    using AveragesLoader = std::function<QCoro::Task<sleep::SleepFieldAverages>()>;

    SleepCard(sleep::Sleep night,
              AveragesLoader averages,
              runtime::ServiceRegistry &registry,
              QWidget *parent = nullptr);

    [[nodiscard]] const content_widgets::RecentSummaryCardInputs &inputs() const
    {
        return m_inputs;
    }

    /// Opens the full-screen page of the night.
    void open();

private:
    QCoro::Task<void> loadAverages(AveragesLoader loader);
    void rebuild(const sleep::SleepFieldAverages &averages);

    sleep::Sleep m_night;
    runtime::ServiceRegistry &m_registry;
    content_widgets::RecentSummaryCardInputs m_inputs;
    QVBoxLayout *m_layout;
    QWidget *m_card = nullptr;
};

/// Loads the nights of today once, when made, and shows the first as a sleep card, or the
/// loading, empty or error state.
class SleepCardWithFuture final : public QWidget
{
    Q_OBJECT

public:
    using NightsLoader = std::function<QCoro::Task<std::vector<sleep::Sleep>>()>;

    /// Reads through the registered sleep services.
    explicit SleepCardWithFuture(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);
    SleepCardWithFuture(NightsLoader nights,
                        SleepCard::AveragesLoader averages,
                        runtime::ServiceRegistry &registry,
                        QWidget *parent = nullptr);

    /// The card once a night is shown.
    [[nodiscard]] SleepCard *card() const { return m_card; }

private:
    QCoro::Task<void> load(NightsLoader nights);
    void show(QWidget *content);

    SleepCard::AveragesLoader m_averages;
    runtime::ServiceRegistry &m_registry;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    SleepCard *m_card = nullptr;
};

} // namespace tavrolo::sleep_ui
