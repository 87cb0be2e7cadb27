/*
 * Reads XML in one pass into flat lists and lets callers walk the result as a tree. Nodes refer to
 * each other, to their names and to their attributes by index, and their texts are offsets into
 * two shared strings, so an XmlElement is no more than a document pointer and a position. read
 * fills everything; afterwards the lookups only follow those indices and slice those strings. An
 * element keeps the address of its document object, so elements taken before the document is moved
 * still point at the old object.
 */
#include "features/training/tcx/xml_document.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace tavrolo::tcx {
namespace {

/// Gives each distinct name one index into the document's name list.
class NameTable
{
public:
    explicit NameTable(std::vector<QString> &names)
        : m_names(names)
    {}

    std::uint32_t indexOf(QStringView name)
    {
        // Views the caller's characters without copying them; this key serves only the search and
        // is not stored.
        const std::u16string_view key(name.utf16(), static_cast<std::size_t>(name.size()));
        if (const auto found = m_indexes.find(key); found != m_indexes.end()) {
            return found->second;
        }
        const auto index = static_cast<std::uint32_t>(m_names.size());
        m_names.push_back(name.toString());
        // The key points into the stored copy, whose characters stay put when the list grows.
        const QStringView stored = m_names.back();
        m_indexes.emplace(
            std::u16string_view(stored.utf16(), static_cast<std::size_t>(stored.size())), index);
        return index;
    }

private:
    // The document's own list, so the names outlive this table, which is needed only during the
    // read.
    std::vector<QString> &m_names;
    std::unordered_map<std::u16string_view, std::uint32_t> m_indexes;
};

} // namespace

const QString &XmlElement::qualifiedName() const
{
    return m_document->m_names[m_document->m_nodes[m_index].name];
}

QStringView XmlElement::localName() const
{
    const QString &name = qualifiedName();
    // For "ns3:TPX" the colon is at 3 and the view starts at 4; it points into the stored name.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? QStringView(name) : QStringView(name).mid(colon + 1);
}

std::optional<QString> XmlElement::attribute(QStringView qualifiedName) const
{
    const auto value = attributeView(qualifiedName);
    return value ? std::optional(value->toString()) : std::nullopt;
}

std::optional<QStringView> XmlElement::attributeView(QStringView qualifiedName) const
{
    const auto &node = m_document->m_nodes[m_index];
    // An element's attributes lie next to each other in the shared list. Begin equals end for an
    // element without any, and the loop does not run.
    for (XmlDocument::Index i = node.attributeBegin; i < node.attributeEnd; ++i) {
        const XmlDocument::Attribute &attribute = m_document->m_attributes[i];
        if (m_document->m_names[attribute.name] == qualifiedName) {
            return QStringView(m_document->m_attributeValues)
                .mid(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin);
        }
    }
    return std::nullopt;
}

QStringView XmlElement::text() const
{
    const auto &node = m_document->m_nodes[m_index];
    return QStringView(m_document->m_text).mid(node.textBegin, node.textEnd - node.textBegin);
}

std::vector<XmlElement> XmlElement::children() const
{
    std::vector<XmlElement> result;
    // Children form a chain in document order: firstChild gives the head, and each nextSibling
    // leads on until none.
    for (XmlDocument::Index child = m_document->m_nodes[m_index].firstChild;
         child != XmlDocument::none;
         child = m_document->m_nodes[child].nextSibling) {
        result.push_back(XmlElement(m_document, child));
    }
    return result;
}

std::optional<XmlElement> XmlElement::child(QStringView qualifiedName) const
{
    for (XmlDocument::Index child = m_document->m_nodes[m_index].firstChild;
         child != XmlDocument::none;
         child = m_document->m_nodes[child].nextSibling) {
        const XmlElement element(m_document, child);
        if (element.qualifiedName() == qualifiedName) {
            return element;
        }
    }
    return std::nullopt;
}

std::optional<XmlElement> XmlElement::childByLocalName(QStringView localName) const
{
    for (XmlDocument::Index child = m_document->m_nodes[m_index].firstChild;
         child != XmlDocument::none;
         child = m_document->m_nodes[child].nextSibling) {
        const XmlElement element(m_document, child);
        if (element.localName() == localName) {
            return element;
        }
    }
    return std::nullopt;
}

std::optional<XmlElement> XmlElement::path(std::initializer_list<QStringView> qualifiedNames) const
{
    // Each step takes the first match and does not go back: if the first "Activity" has no
    // "Creator", a later one that has it is not tried. An empty list of names gives the element
    // itself.
    std::optional<XmlElement> current = *this;
    for (const QStringView name : qualifiedNames) {
        current = current->child(name);
        if (!current) {
            return std::nullopt;
        }
    }
    return current;
}

std::optional<QStringView>
XmlElement::textAt(std::initializer_list<QStringView> qualifiedNames) const
{
    const auto element = path(qualifiedNames);
    // An element that is present but empty gives an empty view, not none; valueAt in
    // tcx_values.cpp relies on the difference.
    return element ? std::optional<QStringView>(element->text()) : std::nullopt;
}

std::vector<XmlElement> XmlDocument::elements() const
{
    std::vector<XmlElement> result;
    result.reserve(m_nodes.size());
    // Nodes are stored when their start tags are read, so the order of the list already is
    // document order.
    for (std::size_t index = 0; index < m_nodes.size(); ++index) {
        result.push_back(XmlElement(this, index));
    }
    return result;
}

common::Result<XmlDocument, QString> XmlDocument::parse(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    return read(reader, bytes.size());
}

common::Result<XmlDocument, QString> XmlDocument::parse(const QString &text)
{
    QXmlStreamReader reader(text);
    return read(reader, text.size());
}

common::Result<XmlDocument, QString> XmlDocument::read(QXmlStreamReader &reader,
                                                       qsizetype inputLength)
{
    XmlDocument document;
    // Moving hundreds of thousands of nodes each time the lists grow costs more than reading
    // them. Elements of data files take a few dozen characters each; what is reserved and not
    // used is never touched.
    constexpr qsizetype charactersPerElement = 32;
    // An input of 3,200,000 bytes reserves room for 100,000 nodes and as many attributes. It is
    // only an estimate; the lists still grow past it when needed.
    const auto expected = static_cast<std::size_t>(inputLength / charactersPerElement);
    document.m_nodes.reserve(expected);
    document.m_attributes.reserve(expected);
    // Names are matched as written, prefix included; an undeclared prefix is no defect here.
    reader.setNamespaceProcessing(false);
    NameTable names(document.m_names);
    // Indices of the elements whose end tag has not come yet, the root first. It runs in step with
    // lastChild: both are pushed and popped together.
    std::vector<Index> open;
    // The last child of each open element, where the next child is linked.
    std::vector<Index> lastChild;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return common::Failure{QStringLiteral("Documents with a DTD are not accepted")};
        case QXmlStreamReader::StartElement: {
            // The index this node gets when it is pushed below; no other node may be added in
            // between, or the links set here would point at the wrong one.
            const auto index = static_cast<Index>(document.m_nodes.size());
            Node node;
            node.name = names.indexOf(reader.qualifiedName());
            node.attributeBegin = static_cast<Index>(document.m_attributes.size());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                Attribute stored;
                stored.name = names.indexOf(attribute.qualifiedName());
                // Offsets and not views, because the string may move its characters as further
                // values are appended.
                stored.valueBegin = document.m_attributeValues.size();
                document.m_attributeValues.append(attribute.value());
                stored.valueEnd = document.m_attributeValues.size();
                document.m_attributes.push_back(stored);
            }
            node.attributeEnd = static_cast<Index>(document.m_attributes.size());
            // Only the start is known here; the end tag sets textEnd, after the text of all nested
            // elements has been appended. If a holds "x" and then a child b with "yz", the buffer
            // is "xyz": a covers 0 to 3 and b covers 1 to 3.
            node.textBegin = document.m_text.size();
            if (!open.empty()) {
                // The first child is hung under its parent, each later one behind the sibling
                // before it. This is a reference into lastChild, so it has to be used up before
                // the push_back below can move that list.
                Index &previous = lastChild.back();
                if (previous == none) {
                    document.m_nodes[open.back()].firstChild = index;
                } else {
                    document.m_nodes[previous].nextSibling = index;
                }
                previous = index;
            }
            open.push_back(index);
            lastChild.push_back(none);
            document.m_nodes.push_back(node);
            break;
        }
        case QXmlStreamReader::EndElement:
            document.m_nodes[open.back()].textEnd = document.m_text.size();
            open.pop_back();
            lastChild.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text outside the root belongs to no element and is dropped.
            if (!open.empty()) {
                document.m_text.append(reader.text());
            }
            break;
        default:
            break;
        }
    }
    // An error also ends the loop, possibly with elements still open and their textEnd unset.
    // Returning the message here keeps such a half-built tree from reaching a caller.
    if (reader.hasError()) {
        return common::Failure{QStringLiteral("Not well-formed XML at line %1, column %2: %3")
                                   .arg(reader.lineNumber())
                                   .arg(reader.columnNumber())
                                   .arg(reader.errorString())};
    }
    // root() takes node 0 without a check, so a document must not be returned without one.
    if (document.m_nodes.empty()) {
        return common::Failure{QStringLiteral("The document has no root element")};
    }
    return document;
}

} // namespace tavrolo::tcx
