/*
 * Appends each batch of threshold changes to the growing list, then signals once for the whole
 * batch.
 */
#include "features/training/capacity/threshold_change_notifier.h"

namespace tavrolo::training {

void ThresholdChangeNotifier::addChanges(const std::vector<ThresholdChange> &changes)
{
    if (changes.empty()) {
        return;
    }
    m_changes.insert(m_changes.end(), changes.begin(), changes.end());
    emit changed();
}

} // namespace tavrolo::training
