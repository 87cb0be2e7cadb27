#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTextDocument;
class QUrl;

namespace tavrolo::content_widgets {

struct TavroloMarkdownStyleSheet;

/// Called with a link the reader activated.
using MarkdownLinkHandler = std::function<void(const QUrl &)>;

/// A read-only document of GitHub-flavoured Markdown, styled from the sheet. Raw HTML shows as
/// text and no resource loads: an image names a file or address, never its content.
/// `keepLineBreaks` turns single line breaks into hard ones.
[[nodiscard]] std::unique_ptr<QTextDocument> makeMarkdownDocument(
    const QString &markdown, const TavroloMarkdownStyleSheet &sheet, bool keepLineBreaks);

/// The Markdown with every single line break between two non-blank lines outside backtick
/// fences made a hard break.
[[nodiscard]] QString withHardLineBreaks(const QString &markdown);

/// Whether a link may open: only web pages and mail addresses.
[[nodiscard]] bool isOpenableLink(const QUrl &url);

/// Hands the link to the handler when it may open; false when it was dropped.
bool openMarkdownLink(const QUrl &url, const MarkdownLinkHandler &handler);

} // namespace tavrolo::content_widgets
