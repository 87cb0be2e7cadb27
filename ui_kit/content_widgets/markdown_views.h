#pragma once

#include "ui_kit/content_widgets/markdown_document.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/content_widgets/tex_layout.h"

#include <QScrollArea>
#include <QWidget>

#include <memory>
#include <optional>

class QTextDocument;

namespace tavrolo::content_widgets {

/// A read-only Markdown document, shrink-wrapped to its widest line and as tall as it needs at
/// the width it gets. Activated links go to the handler.
class MarkdownDocumentView final : public QWidget
{
    Q_OBJECT

public:
    MarkdownDocumentView(std::unique_ptr<QTextDocument> document,
                         MarkdownLinkHandler onLink,
                         QWidget *parent = nullptr);
    ~MarkdownDocumentView() override;

    [[nodiscard]] QTextDocument &document() const { return *m_document; }

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QString anchorAt(QPoint point) const;

    std::unique_ptr<QTextDocument> m_document;
    MarkdownLinkHandler m_onLink;
    int m_naturalWidth = 0;
};

/// A pipe table at the width of its cells, scrolled sideways when wider than the space.
class MarkdownTableView final : public QScrollArea
{
    Q_OBJECT

public:
    MarkdownTableView(MarkdownDocumentView *table, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;

private:
    MarkdownDocumentView *m_table;
};

/// A line of paragraph text: its height and its baseline from its top.
struct TextLine
{
    double height = 0.0;
    double baseline = 0.0;
};

/// Where an inline formula sits in its view: its baseline from the top and the view's height.
struct TexPlacement
{
    double baseline = 0.0;
    double height = 0.0;

    bool operator==(const TexPlacement &) const = default;
};

/// The line of the paragraph style.
[[nodiscard]] TextLine paragraphLine(const MarkdownTextStyle &text);

/// The placement that, centred in a run beside a text line, puts the formula's baseline on the
/// line's: never shorter than the line.
[[nodiscard]] TexPlacement placeInline(double ascent, double descent, TextLine line);

/// One formula: laid out by the TeX painter, or its source between dollars when it does not
/// parse. Display style centres it in the full width with 8 px above and below.
class TexView final : public QWidget
{
    Q_OBJECT

public:
    TexView(const QString &tex,
            MathStyle style,
            const MarkdownTextStyle &text,
            QWidget *parent = nullptr);

    /// Whether the formula parsed (else the fallback text shows).
    [[nodiscard]] bool parsed() const { return m_box.has_value(); }

    [[nodiscard]] const QString &fallbackText() const { return m_fallback; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MathStyle m_style;
    MarkdownTextStyle m_text;
    QFont m_font;
    std::optional<TexBox> m_box;
    QString m_fallback;
    double m_width = 0.0;
    double m_baseline = 0.0;
    double m_height = 0.0;
};

} // namespace tavrolo::content_widgets
