/*
 * Turns Markdown text into a styled text document and decides which links may be opened. Qt's
 * importer first builds the blocks and tables; then a pass over the blocks replaces the importer's
 * fonts, colours and spacing with the sheet's, and a second pass over the frames styles the
 * tables. Within a block, a base style is picked from the block's kind and then adjusted for each
 * run of text. Optional hard line breaks are written into the source before the import.
 */
#include "ui_kit/content_widgets/markdown_document.h"

#include "ui_kit/content_widgets/markdown_style_sheet.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>

namespace tavrolo::content_widgets {

namespace {

/// Markdown may come from a model or an imported file: it names resources but never loads them.
class ResourcelessDocument final : public QTextDocument
{
protected:
    // Leaves out the base class call, which could read local files named by the document.
    QVariant loadResource(int /*type*/, const QUrl & /*name*/) override { return {}; }
};

QFont fontOf(const MarkdownTextStyle &style)
{
    // The style's font comes first and the other traits are laid over it; the family set here
    // replaces the one that font carries.
    QFont font = style.style.font();
    font.setFamily(style.family);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.lineThrough);
    return font;
}

QTextCharFormat charFormatOf(const MarkdownTextStyle &style)
{
    QTextCharFormat format;
    // Writes every font property, also those that are off, so merging this format overrides the
    // importer's italic or strike-out. A trait that must survive has to be carried over by
    // runStyle.
    format.setFont(fontOf(style), QTextCharFormat::FontPropertiesAll);
    format.setForeground(style.style.color);
    return format;
}

const MarkdownTextStyle &headingStyle(const TavroloMarkdownStyleSheet &sheet, int level)
{
    const std::array<const MarkdownTextStyle *, 6> headings{&sheet.heading1,
                                                            &sheet.heading2,
                                                            &sheet.heading3,
                                                            &sheet.heading4,
                                                            &sheet.heading5,
                                                            &sheet.heading6};
    // Levels outside 1 to 6 are held at the nearest heading. The reference points into the sheet,
    // which must outlive it.
    return *headings.at(std::clamp(level, 1, 6) - 1);
}

/// The style of a block's plain text: heading, code, quote, table cell or paragraph.
MarkdownTextStyle blockStyle(const TavroloMarkdownStyleSheet &sheet, const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    // The first match wins, so a heading or code block inside a quote keeps its own style instead
    // of the quote's.
    if (format.headingLevel() > 0)
        return headingStyle(sheet, format.headingLevel());
    if (format.hasProperty(QTextFormat::BlockCodeFence) || format.nonBreakableLines())
        return sheet.inlineCode;
    if (format.intProperty(QTextFormat::BlockQuoteLevel) > 0)
        return sheet.blockQuote;
    // A cursor inside a cell has the table as its current frame. Row 0 is the header row of a
    // Markdown table.
    if (auto *table = qobject_cast<QTextTable *>(QTextCursor(block).currentFrame()))
        return table->cellAt(block.position()).row() == 0 ? sheet.tableHead : sheet.tableBody;
    return sheet.paragraph;
}

/// The style of a run: its block's, changed by the run's emphasis, code or link.
MarkdownTextStyle runStyle(const TavroloMarkdownStyleSheet &sheet,
                           MarkdownTextStyle style,
                           const QTextCharFormat &format)
{
    // A link takes its style whole; bold, italic or code in the run does not alter it.
    if (format.isAnchor())
        return sheet.link;
    // Replaces the block's style before emphasis is added, so code in a heading takes the code
    // size but can still turn bold or italic.
    if (format.fontFixedPitch())
        style = {.style = sheet.inlineCode.style, .family = sheet.inlineCode.family};
    // Only ever raises the weight: a 400 paragraph goes to the sheet's strong weight, while a
    // heavier base keeps its own.
    if (format.fontWeight() >= QFont::DemiBold)
        style.style.weight = std::max(style.style.weight, sheet.strong.style.weight);
    style.italic = style.italic || format.fontItalic();
    if (format.fontStrikeOut()) {
        style.lineThrough = true;
        style.style.color = sheet.strikeThrough.style.color;
    }
    return style;
}

void styleBlock(const TavroloMarkdownStyleSheet &sheet, const QTextBlock &block)
{
    const MarkdownTextStyle base = blockStyle(sheet, block);
    QTextCursor cursor(block);
    QTextBlockFormat blockFormat = block.blockFormat();
    // The sheet holds a factor and Qt wants a percentage: 1.4 becomes 140.
    if (base.style.lineHeight)
        blockFormat.setLineHeight(*base.style.lineHeight * 100,
                                  QTextBlockFormat::ProportionalHeight);
    if (blockFormat.hasProperty(QTextFormat::BlockCodeFence) || blockFormat.nonBreakableLines())
        blockFormat.setBackground(sheet.codeBlock.background);
    else if (blockFormat.intProperty(QTextFormat::BlockQuoteLevel) > 0)
        blockFormat.setBackground(sheet.blockQuoteBox.background);
    if (qobject_cast<QTextTable *>(QTextCursor(block).currentFrame())) {
        // The cell padding spaces table rows; paragraph margins would double it.
        blockFormat.setTopMargin(0);
        blockFormat.setBottomMargin(0);
    }
    cursor.setBlockFormat(blockFormat);
    for (auto fragments = block.begin(); !fragments.atEnd(); ++fragments) {
        const QTextFragment fragment = fragments.fragment();
        if (!fragment.isValid())
            continue;
        // The importer's own sizes give way to the sheet's; links and images stay.
        QTextCharFormat format = fragment.charFormat();
        for (const int size : {QTextFormat::FontPointSize,
                               QTextFormat::FontPixelSize,
                               QTextFormat::FontSizeAdjustment})
            format.clearProperty(size);
        // Merging overwrites but removes nothing. That keeps link targets and image names, and is
        // why the sizes are cleared first: one in another unit would linger beside the sheet's.
        format.merge(charFormatOf(runStyle(sheet, base, fragment.charFormat())));
        // Code blocks already have a background on the whole block; this one is for code within
        // running text.
        if (fragment.charFormat().fontFixedPitch() && !blockFormat.nonBreakableLines())
            format.setBackground(sheet.inlineCodeBackground);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

// Recurses through all child frames, so a table nested in another frame is reached too.
void styleTables(QTextFrame *frame, const TavroloMarkdownStyleSheet &sheet)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            QTextTableFormat format = table->format();
            format.setBorder(sheet.tableBorder.width);
            format.setBorderBrush(sheet.tableBorder.color);
            format.setBorderCollapse(true);
            format.setCellPadding(3);
            format.setCellSpacing(0);
            format.clearColumnWidthConstraints();
            // Flex stretches the table to the full width; otherwise the width is cleared and the
            // content decides it.
            if (sheet.tableColumnWidth == MarkdownTableColumnWidth::Flex)
                format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            else
                format.clearProperty(QTextFormat::FrameWidth);
            table->setFormat(format);
        }
        styleTables(child, sheet);
    }
}

bool isFenceLine(const QString &line)
{
    return line.trimmed().startsWith(QStringLiteral("```"));
}

} // namespace

std::unique_ptr<QTextDocument> makeMarkdownDocument(const QString &markdown,
                                                    const TavroloMarkdownStyleSheet &sheet,
                                                    bool keepLineBreaks)
{
    auto document = std::make_unique<ResourcelessDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(fontOf(sheet.paragraph));
    document->setMarkdown(keepLineBreaks ? withHardLineBreaks(markdown) : markdown,
                          QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub
                                                          | QTextDocument::MarkdownNoHTML));
    // Has to follow the import, which creates the blocks. The walk includes the blocks inside
    // table cells.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        styleBlock(sheet, block);
    styleTables(document->rootFrame(), sheet);
    return document;
}

QString withHardLineBreaks(const QString &markdown)
{
    QStringList lines = markdown.split(QLatin1Char('\n'));
    bool inFence = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (isFenceLine(lines[index])) {
            inFence = !inFence;
            continue;
        }
        // Two trailing spaces are Markdown's hard break. For the lines a, b, blank, c only a gets
        // them: b stands before a blank line and c is the last. Lines in a fence, and the line
        // just before one, stay as they are.
        if (inFence || index + 1 >= lines.size() || lines[index].trimmed().isEmpty()
            || lines[index + 1].trimmed().isEmpty() || isFenceLine(lines[index + 1]))
            continue;
        lines[index] =
            lines[index].trimmed().isEmpty() ? lines[index] : lines[index] + QStringLiteral("  ");
    }
    return lines.join(QLatin1Char('\n'));
}

bool isOpenableLink(const QUrl &url)
{
    // A link without a scheme, such as notes.md, is refused along with any scheme not listed.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

bool openMarkdownLink(const QUrl &url, const MarkdownLinkHandler &handler)
{
    // The handler is tested first because calling an empty std::function throws.
    if (!handler || !isOpenableLink(url))
        return false;
    handler(url);
    return true;
}

} // namespace tavrolo::content_widgets
