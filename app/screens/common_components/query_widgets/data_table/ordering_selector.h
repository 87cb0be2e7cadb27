#pragma once

#include "core/widget_spec/presentation_enums.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::query_widgets {

class MaxItemsFieldState;

/// The "Order and Sort" block of the table editor: the row limit (reported 500 ms after the last
/// key), the order-by metric and the direction.
class OrderingSelector final : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(std::optional<int>)> onMaxItemsChanged{};
        std::function<void(const QString &)> onOrderByChanged{};
        std::function<void(widget_spec::OrderType)> onOrderTypeChanged{};
    };

    OrderingSelector(std::optional<int> maxItems,
                     std::optional<QString> orderBy,
                     std::optional<widget_spec::OrderType> orderType,
                     Callbacks callbacks,
                     QWidget *parent = nullptr);
    ~OrderingSelector() override;

    [[nodiscard]] kit::TavroloDenseTextField *maxItemsField() const { return m_maxItemsField; }

private:
    std::unique_ptr<MaxItemsFieldState> m_maxItems;
    kit::TavroloDenseTextField *m_maxItemsField;
};

} // namespace tavrolo::query_widgets
