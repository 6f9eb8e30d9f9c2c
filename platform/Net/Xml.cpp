#include "platform/Net/Xml.h"

#include <pugixml.hpp>

#include <algorithm>

namespace platform {

namespace {

pugi::xml_node toPugi(pugi::xml_node_struct *node)
{
    return pugi::xml_node(node);
}

// Walks the tree in document order with a loop, never a call per level: an
// answer's nesting must not decide how deep our stack goes.
template <typename Visit> void walkBelow(const pugi::xml_node &top, Visit visit)
{
    pugi::xml_node node = top.first_child();
    int depth = 1;
    while (node && depth > 0) {
        visit(node, depth);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && depth > 0 && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node && depth > 0)
            node = node.next_sibling();
    }
}

void appendText(const pugi::xml_node &node, std::string &out)
{
    walkBelow(node, [&out](const pugi::xml_node &below, int) {
        if (below.type() == pugi::node_pcdata || below.type() == pugi::node_cdata)
            out += below.value();
    });
}

int depthOf(const pugi::xml_node &document)
{
    int deepest = 0;
    walkBelow(document, [&deepest](const pugi::xml_node &node, int depth) {
        if (node.type() == pugi::node_element)
            deepest = std::max(deepest, depth);
    });
    return deepest;
}

QList<pugi::xml_node> select(const pugi::xml_node &from, const QString &path)
{
    QList<pugi::xml_node> nodes;
    if (!from)
        return nodes;
    try {
        const pugi::xpath_query query(path.toStdString().c_str());
        if (!query)
            return nodes;
        for (const pugi::xpath_node &found : query.evaluate_node_set(from)) {
            if (found.node())
                nodes.append(found.node());
        }
    } catch (const std::exception &) {
        // An expression pugixml refuses selects nothing, as a failed lookup.
        nodes.clear();
    }
    return nodes;
}

} // namespace

QString XmlNode::text() const
{
    std::string out;
    appendText(toPugi(node_), out);
    return QString::fromStdString(out);
}

QString XmlNode::name() const
{
    return QString::fromUtf8(toPugi(node_).name());
}

XmlNode XmlNode::selectSingleNode(const QString &path) const
{
    const QList<pugi::xml_node> nodes = select(toPugi(node_), path);
    return nodes.isEmpty() ? XmlNode() : XmlNode(nodes.first().internal_object());
}

QList<XmlNode> XmlNode::selectNodes(const QString &path) const
{
    QList<XmlNode> result;
    for (const pugi::xml_node &node : select(toPugi(node_), path))
        result.append(XmlNode(node.internal_object()));
    return result;
}

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::loadXML(const QString &text)
{
    return parse(text.toUtf8(), false);
}

bool XmlDocument::loadXML(const QString &text, const QString &record, int limit)
{
    const QString closing = QStringLiteral("</") + record + QLatin1Char('>');
    qsizetype end = 0;
    for (int found = 0; found < limit && end >= 0; ++found) {
        end = text.indexOf(closing, end);
        if (end >= 0)
            end += closing.size();
    }
    if (end <= 0 || end >= text.size())
        return loadXML(text);
    if (parse(QStringView(text).left(end).toUtf8(), true))
        return true;
    return loadXML(text);
}

bool XmlDocument::parse(const QByteArray &utf8, bool start)
{
    document_->reset();
    // parse_default keeps the document type declaration out of the tree and
    // never resolves entities beyond the five predefined ones and character
    // references. parse_ws_pcdata keeps a value of blanks alone as it was
    // sent: an element's text is taken as it stands, never trimmed.
    const pugi::xml_parse_result result =
        document_->load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                               pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    // The start of a document ends inside its open elements, which the
    // parser reports at the very last character; any other fault is one.
    const bool readToItsEnd = start && result.status == pugi::status_end_element_mismatch &&
                              result.offset == static_cast<ptrdiff_t>(utf8.size()) - 1 &&
                              utf8.endsWith('>');
    if ((!result && !readToItsEnd) || !document_->document_element() ||
        depthOf(*document_) > MaxDepth) {
        document_->reset();
        return false;
    }
    return true;
}

XmlNode XmlDocument::documentElement() const
{
    const pugi::xml_node root = document_->document_element();
    return root ? XmlNode(root.internal_object()) : XmlNode();
}

QList<XmlNode> XmlDocument::selectNodes(const QString &path) const
{
    QList<XmlNode> result;
    for (const pugi::xml_node &node : select(*document_, path))
        result.append(XmlNode(node.internal_object()));
    return result;
}

XmlNode XmlDocument::selectSingleNode(const QString &path) const
{
    const QList<XmlNode> nodes = selectNodes(path);
    return nodes.isEmpty() ? XmlNode() : nodes.first();
}

} // namespace platform
