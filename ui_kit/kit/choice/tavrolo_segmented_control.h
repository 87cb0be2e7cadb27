/*
 * Turns typed segments into the labels and selected index that SegmentedControlBase works with,
 * and a chosen index back into a value. The selection follows the owner: choose reports through
 * onChanged without touching the stored value, and setValue stores the new one and calls refresh
 * to hand the entries to the base again. T must be copyable and comparable with ==.
 */
#pragma once

#include "ui_kit/kit/choice/segmented_control_base.h"

#include <functional>
#include <vector>

namespace tavrolo::kit {

template<typename T>
struct TavroloSegment
{
    T value;
    QString label;
};

template<typename T>
struct TavroloSegmentedControlOptions
{
    std::vector<TavroloSegment<T>> segments{};
    std::optional<T> value{};
    std::function<void(const T &)> onChanged{};
    int height = 36;
};

/// A row of segments; tapping one reports its value, also when it is already selected.
template<typename T>
class TavroloSegmentedControl final : public SegmentedControlBase
{
public:
    explicit TavroloSegmentedControl(TavroloSegmentedControlOptions<T> options,
                                     QWidget *parent = nullptr)
        : SegmentedControlBase(options.height, parent)
        , m_options(std::move(options))
    {
        setObjectName(QStringLiteral("tavrolo-segmented-control"));
        refresh();
    }

    /// The owner's value; the selection moves to its segment.
    void setValue(std::optional<T> value)
    {
        m_options.value = std::move(value);
        refresh();
    }

protected:
    void choose(int index) override
    {
        // An index outside the segments, or an owner without a callback, reports nothing.
        if (index < 0 || index >= static_cast<int>(m_options.segments.size())
            || !m_options.onChanged)
            return;
        const T value = m_options.segments[static_cast<std::size_t>(index)].value;
        m_options.onChanged(value);
    }

private:
    void refresh()
    {
        QStringList labels;
        std::optional<int> selected;
        for (std::size_t i = 0; i < m_options.segments.size(); ++i) {
            labels << m_options.segments[i].label;
            // Without a value nothing is selected. Among equal segments the last one wins: values
            // 1, 2, 2 with value 2 select index 2.
            if (m_options.value && m_options.segments[i].value == *m_options.value)
                selected = static_cast<int>(i);
        }
        setEntries(std::move(labels), selected);
    }

    TavroloSegmentedControlOptions<T> m_options;
};

} // namespace tavrolo::kit
