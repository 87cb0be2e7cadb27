#pragma once

#include "data/database/route_sections_table.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace tavrolo::routes {

/// The steps of marking a new section on the route page.
enum class SectionCreationStep { Idle, PickingStart, PickingEnd, Naming };
/// Where the section's ends are tapped.
enum class SectionCreationInput { Map, Elevation };

/// Whether the banner shows in the step: only while an end is being picked.
[[nodiscard]] bool showsCreationBanner(SectionCreationStep step);
/// The banner's instruction for the step and the input.
[[nodiscard]] QString creationInstruction(SectionCreationStep step, SectionCreationInput input);

/// The orange strip under the map while a section's ends are picked, with "Cancel".
class CreationBanner final : public QWidget
{
    Q_OBJECT

public:
    CreationBanner(SectionCreationStep step,
                   SectionCreationInput input,
                   std::function<void()> onCancel,
                   QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

struct SectionTileActions
{
    std::function<void()> onDelete{};
    std::function<void()> onEdit{};
    std::function<void()> onCompare{};
    std::function<void()> onOpen{};
};

/// One section of the route page: its dot, name and subtitle, the compare, edit and delete
/// buttons; a tap elsewhere opens it.
class SectionTile final : public QWidget
{
    Q_OBJECT

public:
    SectionTile(const database::RouteSection &section,
                const QColor &color,
                const QString &subtitle,
                SectionTileActions actions,
                QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onOpen;
};

} // namespace tavrolo::routes
