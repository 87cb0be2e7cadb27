#include "features/training/tcx/xml_document.h"

#include <QXmlStreamReader>

namespace tavrolo::tcx {

const QString &XmlElement::qualifiedName() const
{
    return m_document->m_nodes[m_index].qualifiedName;
}

QStringView XmlElement::localName() const
{
    const QString &name = qualifiedName();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? QStringView(name) : QStringView(name).mid(colon + 1);
}

std::optional<QString> XmlElement::attribute(QStringView qualifiedName) const
{
    for (const auto &[name, value] : m_document->m_nodes[m_index].attributes) {
        if (name == qualifiedName) {
            return value;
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
    for (const std::size_t child : m_document->m_nodes[m_index].children) {
        result.push_back(XmlElement(m_document, child));
    }
    return result;
}

std::optional<XmlElement> XmlElement::child(QStringView qualifiedName) const
{
    for (const std::size_t child : m_document->m_nodes[m_index].children) {
        if (m_document->m_nodes[child].qualifiedName == qualifiedName) {
            return XmlElement(m_document, child);
        }
    }
    return std::nullopt;
}

std::optional<XmlElement> XmlElement::childByLocalName(QStringView localName) const
{
    for (const std::size_t child : m_document->m_nodes[m_index].children) {
        const XmlElement element(m_document, child);
        if (element.localName() == localName) {
            return element;
        }
    }
    return std::nullopt;
}

std::optional<XmlElement> XmlElement::path(std::initializer_list<QStringView> qualifiedNames) const
{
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
    return element ? std::optional<QStringView>(element->text()) : std::nullopt;
}

std::vector<XmlElement> XmlDocument::elements() const
{
    std::vector<XmlElement> result;
    result.reserve(m_nodes.size());
    for (std::size_t index = 0; index < m_nodes.size(); ++index) {
        result.push_back(XmlElement(this, index));
    }
    return result;
}

common::Result<XmlDocument, QString> XmlDocument::parse(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    return read(reader);
}

common::Result<XmlDocument, QString> XmlDocument::parse(const QString &text)
{
    QXmlStreamReader reader(text);
    return read(reader);
}

common::Result<XmlDocument, QString> XmlDocument::read(QXmlStreamReader &reader)
{
    XmlDocument document;
    // Names are matched as written, prefix included; an undeclared prefix is no defect here.
    reader.setNamespaceProcessing(false);
    std::vector<std::size_t> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return common::Failure{QStringLiteral("Documents with a DTD are not accepted")};
        case QXmlStreamReader::StartElement: {
            Node node;
            node.qualifiedName = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                node.attributes.emplace_back(attribute.qualifiedName().toString(),
                                             attribute.value().toString());
            }
            node.textBegin = document.m_text.size();
            if (!open.empty()) {
                document.m_nodes[open.back()].children.push_back(document.m_nodes.size());
            }
            open.push_back(document.m_nodes.size());
            document.m_nodes.push_back(std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement:
            document.m_nodes[open.back()].textEnd = document.m_text.size();
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty()) {
                document.m_text.append(reader.text());
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        return common::Failure{QStringLiteral("Not well-formed XML at line %1, column %2: %3")
                                   .arg(reader.lineNumber())
                                   .arg(reader.columnNumber())
                                   .arg(reader.errorString())};
    }
    if (document.m_nodes.empty()) {
        return common::Failure{QStringLiteral("The document has no root element")};
    }
    return document;
}

} // namespace tavrolo::tcx
