#pragma once

#include "ui_kit/content_widgets/markdown_document.h"
#include "ui_kit/content_widgets/markdown_segments.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::content_widgets {

/// Markdown with TeX formulas and pipe tables, cut into segments and flowed in one wrap: text
/// and inline formulas share runs, block formulas and tables take their own.
class TavroloMarkdownBody final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        bool keepLineBreaks = false;
        MarkdownLinkHandler onLink{};
        /// When set, each fenced code block is its own segment shown by this view of its text.
        std::function<QWidget *(const QString &code)> codeElement{};
    };

    TavroloMarkdownBody(const QString &text,
                        const TavroloMarkdownStyleSheet &sheet,
                        Options options,
                        QWidget *parent = nullptr);
    ~TavroloMarkdownBody() override;

    /// Shows a new text; the views of leading segments that did not change are kept, so a
    /// streamed answer re-lays out only its tail.
    void setText(const QString &text);
    /// Restyles every segment.
    void setStyleSheet(const TavroloMarkdownStyleSheet &sheet);

    [[nodiscard]] const QString &text() const { return m_text; }

    /// The views of the segments in order; null for a blank Markdown segment.
    [[nodiscard]] QList<QWidget *> segmentViews() const;

    /// How many segment views the last update kept.
    [[nodiscard]] qsizetype keptSegments() const { return m_kept; }

private:
    struct Shown
    {
        MarkdownSegment segment;
        QWidget *view = nullptr;
    };

    [[nodiscard]] MarkdownSegments segmentsOf(const QString &text) const;
    [[nodiscard]] QWidget *build(const MarkdownSegment &segment);
    void rebuildFrom(qsizetype first, const MarkdownSegments &segments);

    QString m_text;
    TavroloMarkdownStyleSheet m_sheet;
    Options m_options;
    std::vector<Shown> m_shown;
    qsizetype m_kept = 0;
    class FlowLayout;
    FlowLayout *m_flow;
};

} // namespace tavrolo::content_widgets
