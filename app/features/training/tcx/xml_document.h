#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QXmlStreamReader;

namespace tavrolo::tcx {

class XmlDocument;

/// A read-only element of an XmlDocument; valid while the document lives.
class XmlElement final
{
public:
    /// The name as written, prefix included ("ns3:TPX").
    [[nodiscard]] const QString &qualifiedName() const;
    /// The name after the prefix colon ("TPX").
    [[nodiscard]] QStringView localName() const;
    [[nodiscard]] std::optional<QString> attribute(QStringView qualifiedName) const;
    /// The same without a copy; valid while the document lives.
    [[nodiscard]] std::optional<QStringView> attributeView(QStringView qualifiedName) const;
    /// All text and character data inside the element at any depth, as written.
    [[nodiscard]] QStringView text() const;

    [[nodiscard]] std::vector<XmlElement> children() const;
    /// The first direct child with that qualified name.
    [[nodiscard]] std::optional<XmlElement> child(QStringView qualifiedName) const;
    /// The first direct child with that local name, whatever its prefix.
    [[nodiscard]] std::optional<XmlElement> childByLocalName(QStringView localName) const;
    /// Looks the names up one level at a time; none as soon as one step finds nothing.
    [[nodiscard]] std::optional<XmlElement>
    path(std::initializer_list<QStringView> qualifiedNames) const;
    /// The text at the end of the path, none when a step is missing.
    [[nodiscard]] std::optional<QStringView>
    textAt(std::initializer_list<QStringView> qualifiedNames) const;

private:
    friend class XmlDocument;

    XmlElement(const XmlDocument *document, std::size_t index)
        : m_document(document)
        , m_index(index)
    {}

    const XmlDocument *m_document = nullptr;
    std::size_t m_index = 0;
};

/// A whole XML document read into memory: elements, attributes and text. Documents with a
/// DTD are refused, so no entity can expand or reach outside the text.
class XmlDocument final
{
public:
    /// The reader decodes the bytes itself (declaration, byte-order mark). Fails with the
    /// reader's message for text that is not well-formed, including a second root element.
    [[nodiscard]] static common::Result<XmlDocument, QString> parse(const QByteArray &bytes);
    /// The same over text that is already decoded; an encoding declaration is not applied.
    [[nodiscard]] static common::Result<XmlDocument, QString> parse(const QString &text);

    [[nodiscard]] XmlElement root() const { return XmlElement(this, 0); }

    /// Every element in document order (depth first, as the start tags appear in the text).
    [[nodiscard]] std::vector<XmlElement> elements() const;

    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;
    XmlDocument(XmlDocument &&) noexcept = default;
    XmlDocument &operator=(XmlDocument &&) noexcept = default;
    ~XmlDocument() = default;

private:
    friend class XmlElement;

    // Compact indices keep a node small: a large file has hundreds of thousands.
    using Index = std::uint32_t;
    static constexpr Index none = static_cast<Index>(-1);

    // Names are kept once per document and texts in shared buffers, so that reading a large
    // file costs no allocation per element.
    struct Attribute
    {
        Index name = 0;
        qsizetype valueBegin = 0;
        qsizetype valueEnd = 0;
    };

    struct Node
    {
        Index name = 0;
        Index attributeBegin = 0;
        Index attributeEnd = 0;
        Index firstChild = none;
        Index nextSibling = none;
        qsizetype textBegin = 0;
        qsizetype textEnd = 0;
    };

    XmlDocument() = default;

    /// Reads the whole document; inputLength (characters or bytes) sizes the node lists.
    static common::Result<XmlDocument, QString> read(QXmlStreamReader &reader,
                                                     qsizetype inputLength);

    // Every text of the document in order; an element's text is one slice of it.
    QString m_text;
    std::vector<Node> m_nodes;
    std::vector<QString> m_names;
    std::vector<Attribute> m_attributes;
    QString m_attributeValues;
};

} // namespace tavrolo::tcx
