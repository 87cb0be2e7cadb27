#pragma once

#include "ui_kit/content_widgets/markdown_document.h"

#include <QWidget>

#include <optional>

namespace tavrolo::widget_spec {
struct WidgetContent;
}

namespace tavrolo::content_widgets {

class TavroloMarkdownBody;

/// The text a markdown or note widget card shows: its content's text, "-" without content.
[[nodiscard]] QString widgetCardText(const std::optional<widget_spec::WidgetContent> &content);

/// The markdown widget's card content: the body with 16 px padding, "No content" for an empty
/// text, single line breaks kept, styled from the current theme (and again on a change).
class MarkdownWidgetDisplay final : public QWidget
{
    Q_OBJECT

public:
    explicit MarkdownWidgetDisplay(const QString &text,
                                   MarkdownLinkHandler onLink = {},
                                   QWidget *parent = nullptr);

    [[nodiscard]] TavroloMarkdownBody &body() const { return *m_body; }

private:
    TavroloMarkdownBody *m_body;
};

/// The note widget's card content: the text as typed, in the large body style, 16 px padding.
class NoteWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit NoteWidget(const QString &text, QWidget *parent = nullptr);

private:
    void applyTheme();
};

} // namespace tavrolo::content_widgets
