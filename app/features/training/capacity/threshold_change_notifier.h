#pragma once

#include "features/training/capacity/threshold_change_detector.h"

#include <QObject>

#include <vector>

namespace tavrolo::training {

/// The threshold changes collected since start; app-wide, found in the service registry.
class ThresholdChangeNotifier final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] const std::vector<ThresholdChange> &changes() const { return m_changes; }

    /// Appends and notifies; an empty list changes nothing.
    void addChanges(const std::vector<ThresholdChange> &changes);

signals:
    void changed();

private:
    std::vector<ThresholdChange> m_changes;
};

} // namespace tavrolo::training
