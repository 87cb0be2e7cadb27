#pragma once

#include <QScrollArea>

#include <vector>

namespace tavrolo::kit {

/// The scrolling body of a settings page: the children in a column on the grouped background,
/// which fills at least the whole viewport however short the content is.
class IosSettingsScrollView final : public QScrollArea
{
    Q_OBJECT

public:
    /// Takes the children.
    explicit IosSettingsScrollView(const std::vector<QWidget *> &children,
                                   QWidget *parent = nullptr);

    /// The widget that holds the column and paints the background.
    [[nodiscard]] QWidget *content() const { return widget(); }
};

} // namespace tavrolo::kit
