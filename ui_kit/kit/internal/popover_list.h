#pragma once

class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace tavrolo::kit::internal {

/// A popover's list: the kit's popover surface with 4 px inside, holding a clear scroll area
/// over a column of rows without gaps. The owner adds its rows and sizes the surface.
struct PopoverList
{
    QWidget *surface = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *rows = nullptr;
    QVBoxLayout *rowLayout = nullptr;
};

[[nodiscard]] PopoverList makePopoverList(const QString &objectName);

} // namespace tavrolo::kit::internal
