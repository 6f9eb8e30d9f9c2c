/*
 * Wraps pugixml behind XmlNode and XmlDocument; an XmlNode holds a raw pugixml node pointer.
 * XmlDocument owns the tree its nodes point into, and loadXML resets that tree first. Every lookup
 * runs XPath through select, which turns a null starting node or a refused expression into an
 * empty list.
 */
#include "platform/Xml.h"

#include <pugixml.hpp>

namespace platform {

namespace {

pugi::xml_node toPugi(pugi::xml_node_struct *node)
{
    return pugi::xml_node(node);
}

void appendText(const pugi::xml_node &node, std::string &out)
{
    // Text of nested elements is gathered depth-first in document order, so <a>x<b>y</b>z</a>
    // gives "xyz"; comments and processing instructions add nothing.
    for (const pugi::xml_node &child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            appendText(child, out);
    }
}

QList<pugi::xml_node> select(const pugi::xml_node &from, const QString &path)
{
    QList<pugi::xml_node> nodes;
    // A null node, such as one from a failed selectSingleNode, selects nothing instead of
    // evaluating against nothing.
    if (!from)
        return nodes;
    try {
        const pugi::xpath_query query(path.toStdString().c_str());
        // An expression that fails to compile tests false when pugixml is built without exceptions
        // and throws otherwise; both cases end in an empty list.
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
    document_->reset();
    const QByteArray utf8 = text.toUtf8();
    // parse_default keeps the document type declaration out of the tree and
    // never resolves entities beyond the five predefined ones and character
    // references. parse_ws_pcdata keeps a value of blanks alone as it was
    // sent: an element's text is taken as it stands, never trimmed.
    const pugi::xml_parse_result result =
        document_->load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                               pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    // A parse that succeeds but yields no element, such as input holding only a comment, also
    // counts as a failure. The tree is emptied so that documentElement then gives an empty node.
    if (!result || !document_->document_element()) {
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
