#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace platform {

class XmlDocument;

// One element of a parsed document. It stays valid while its document lives;
// a null node (nothing found) answers every call with nothing.
class XmlNode
{
public:
    XmlNode() = default;

    bool isNull() const { return node_ == nullptr; }
    // The concatenated character data below the node, as the document holds
    // it (entities resolved, nothing trimmed).
    QString text() const;
    // The first node the XPath expression selects, relative to this node.
    XmlNode selectSingleNode(const QString &path) const;
    QList<XmlNode> selectNodes(const QString &path) const;
    QString name() const;

private:
    friend class XmlDocument;
    explicit XmlNode(pugi::xml_node_struct *node) : node_(node) {}
    pugi::xml_node_struct *node_ = nullptr; // owned by the document
};

// An XML document parsed from text. The parser reads the text given and
// nothing else: a document type declaration is kept as it stands, its
// entities are neither expanded nor fetched, so an answer cannot make the
// program open files or addresses. Nothing here recurses once per level of
// the document, and a document nested deeper than MaxDepth is refused as
// unreadable: no real answer comes near it, and a hostile one cannot build a
// tree that later readers would have to descend.
class XmlDocument
{
public:
    static constexpr int MaxDepth = 256;

    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // Replaces the content; false (and an empty document) when the text is
    // not a well-formed document with one root element, or nests deeper
    // than MaxDepth.
    bool loadXML(const QString &text);
    // As loadXML, but reads the text only as far as the end of its
    // `limit`-th element named `record` when it has that many: a long list
    // costs no more than its first records. The part read must be
    // well-formed; the elements still open at its end count as closed there.
    // Where the cut cannot be made cleanly (the name appears inside a
    // comment, say) the whole text is read as loadXML does.
    bool loadXML(const QString &text, const QString &record, int limit);
    XmlNode documentElement() const;
    // XPath from the document; an invalid expression selects nothing.
    QList<XmlNode> selectNodes(const QString &path) const;
    XmlNode selectSingleNode(const QString &path) const;

private:
    // `start`: the text is the start of a longer document.
    bool parse(const QByteArray &utf8, bool start);

    std::unique_ptr<pugi::xml_document> document_;
};

} // namespace platform
