#pragma once

#include "screens/common_components/display_blocks/json_highlight.h"

#include <QColor>
#include <QFrame>

#include <optional>

namespace tavrolo::display_blocks {

class JsonTextView;

/// The colour of a token; plain text takes `plain` (the theme's on-surface colour).
[[nodiscard]] QColor jsonTokenColor(JsonTokenKind kind, const QColor &plain);

/// JSON as read-only, selectable, pretty-printed and coloured text in a scrolling box, at most
/// `maxHeight` high (200 when none is given).
class JsonHighlightedView final : public QFrame
{
    Q_OBJECT

public:
    explicit JsonHighlightedView(const QString &json,
                                 std::optional<int> maxHeight = std::nullopt,
                                 QWidget *parent = nullptr);
    explicit JsonHighlightedView(const nlohmann::ordered_json &value,
                                 std::optional<int> maxHeight = std::nullopt,
                                 QWidget *parent = nullptr);

    [[nodiscard]] QString shownText() const;
    /// The colour the character at `position` is drawn in.
    [[nodiscard]] QColor colorAt(qsizetype position) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showText(const QString &text, std::optional<int> maxHeight);

    JsonTextView *m_view = nullptr;
};

} // namespace tavrolo::display_blocks
