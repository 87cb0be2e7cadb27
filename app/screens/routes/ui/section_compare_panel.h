#pragma once

#include "data/database/route_sections_table.h"
#include "screens/routes/ui/section_compare.h"

#include <QWidget>

#include <functional>

namespace tavrolo::routes {

class ToggleChip;

/// The route page's comparison of efforts on one section: header with "Close", one chip per
/// effort (fastest first, those without a time last) and the comparison cards.
class SectionComparePanel final : public QWidget
{
    Q_OBJECT

public:
    SectionComparePanel(const database::RouteSection &section,
                        const std::vector<database::SectionEffort> &efforts,
                        const EffortIdSet &selectedIds,
                        const std::vector<database::SectionEffort> &selectedEfforts,
                        std::function<void(const QString &, bool)> onToggle,
                        std::function<void()> onClose,
                        QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<ToggleChip *> &chips() const { return m_chips; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<ToggleChip *> m_chips;
};

} // namespace tavrolo::routes
