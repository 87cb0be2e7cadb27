#pragma once

#include "ui_kit/kit/text_style.h"

#include <QColor>
#include <QMarginsF>
#include <QString>

#include <optional>

namespace tavrolo::kit {
struct AppTheme;
}

namespace tavrolo::content_widgets {

/// A text style of the Markdown body: the kit style with its family and decorations.
struct MarkdownTextStyle
{
    kit::TextStyle style{};
    QString family = QStringLiteral("Inter");
    bool italic = false;
    bool underline = false;
    bool lineThrough = false;

    bool operator==(const MarkdownTextStyle &) const = default;
};

/// A box drawn behind a block (code, quote).
struct MarkdownBoxStyle
{
    QColor background;
    QColor border;
    double borderWidth = 0.0;
    bool leftBorderOnly = false;
    double radius = 0.0;
    QMarginsF padding{};

    bool operator==(const MarkdownBoxStyle &) const = default;
};

/// A line: a table's grid or the horizontal rule.
struct MarkdownLineStyle
{
    QColor color;
    double width = 0.0;

    bool operator==(const MarkdownLineStyle &) const = default;
};

/// How wide a table's columns are: sharing the width, or each as wide as its widest cell.
enum class MarkdownTableColumnWidth { Flex, Intrinsic };

/// The one style sheet with which all Markdown of the application is rendered.
struct TavroloMarkdownStyleSheet
{
    MarkdownTextStyle paragraph, heading1, heading2, heading3, heading4, heading5, heading6;
    MarkdownTextStyle inlineCode;
    QColor inlineCodeBackground;
    MarkdownBoxStyle codeBlock;
    MarkdownTextStyle blockQuote;
    MarkdownBoxStyle blockQuoteBox;
    MarkdownTextStyle listBullet, emphasis, strong, strikeThrough, link;
    Qt::Alignment textAlignment = Qt::AlignLeading;
    MarkdownTextStyle checkbox, imageAltText, tableHead, tableBody;
    MarkdownLineStyle tableBorder, horizontalRule;
    MarkdownTableColumnWidth tableColumnWidth = MarkdownTableColumnWidth::Flex;

    bool operator==(const TavroloMarkdownStyleSheet &) const = default;
};

/// The sheet of a theme: text in white on dark themes and in the on-surface colour on light
/// ones. A theme without a large body style gets a plain regular heading 4.
[[nodiscard]] TavroloMarkdownStyleSheet
createTavroloMarkdownStyleSheet(const kit::AppTheme &theme,
                                const std::optional<kit::TextStyle> &bodyLarge = std::nullopt);

} // namespace tavrolo::content_widgets
