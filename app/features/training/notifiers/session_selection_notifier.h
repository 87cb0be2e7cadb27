#pragma once

#include "common/date_time.h"

#include <QObject>

#include <optional>

namespace tavrolo::training_notifiers {

/// The time range the user is selecting, or has selected, on one session's charts and map.
/// Every operation but an ignored update emits changed().
class SessionSelectionNotifier final : public QObject
{
    Q_OBJECT

public:
    explicit SessionSelectionNotifier(QObject *parent = nullptr);

    [[nodiscard]] const std::optional<common::DateTime> &selectionStart() const
    {
        return m_selectionStart;
    }

    [[nodiscard]] const std::optional<common::DateTime> &selectionEnd() const
    {
        return m_selectionEnd;
    }

    [[nodiscard]] bool isSelecting() const { return m_isSelecting; }

    /// Both ends are set.
    [[nodiscard]] bool hasSelection() const { return m_selectionStart && m_selectionEnd; }

    /// Begins a new selection with both ends at `time`.
    void startSelection(const common::DateTime &time);
    /// Moves the end while selecting; ignored otherwise.
    void updateSelection(const common::DateTime &time);
    /// Stops selecting and puts the ends in time order.
    void endSelection();
    void clearSelection();

signals:
    void changed();

private:
    std::optional<common::DateTime> m_selectionStart;
    std::optional<common::DateTime> m_selectionEnd;
    bool m_isSelecting = false;
};

} // namespace tavrolo::training_notifiers
