#include "platform/Net/Xml.h"

#include "HostileAnswers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlNode;

TEST(Xml, SelectsElementsInDocumentOrderWithTheirText)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral(
        "<?xml version=\"1.0\"?><pesquisa><resultado><Titulo>Um &amp; dois</Titulo>"
        "<Titulo>segundo</Titulo><Descricao> </Descricao><Ano>\n\t</Ano></resultado>\n"
        "  <outro/><resultado><Titulo><![CDATA[<b>três</b>]]>"
        "</Titulo><Votos> 7 </Votos></resultado></pesquisa>")));
    const QList<XmlNode> films = doc.selectNodes(QStringLiteral("/pesquisa/resultado"));
    ASSERT_EQ(films.size(), 2);
    EXPECT_EQ(films[0].selectSingleNode(QStringLiteral("Titulo")).text(),
              QStringLiteral("Um & dois"));
    EXPECT_EQ(films[1].selectSingleNode(QStringLiteral("Titulo")).text(),
              QStringLiteral("<b>três</b>"));
    EXPECT_EQ(films[1].selectSingleNode(QStringLiteral("Votos")).text(), QStringLiteral(" 7 "));
    // A value of blanks alone is a value too.
    EXPECT_EQ(films[0].selectSingleNode(QStringLiteral("Descricao")).text(), QStringLiteral(" "));
    EXPECT_EQ(films[0].selectSingleNode(QStringLiteral("Ano")).text(), QStringLiteral("\n\t"));
    EXPECT_TRUE(films[0].selectSingleNode(QStringLiteral("Votos")).isNull());
    EXPECT_EQ(films[0].selectSingleNode(QStringLiteral("Votos")).text(), QString());
    // An expression the parser refuses selects nothing.
    EXPECT_TRUE(doc.selectNodes(QStringLiteral("/pesquisa/[")).isEmpty());
    EXPECT_EQ(doc.documentElement().name(), QStringLiteral("pesquisa"));
}

TEST(Xml, RejectsTextThatIsNotADocument)
{
    for (const char *text : {"false", "False", "", "<pesquisa>", "<a></b>", "   "}) {
        XmlDocument doc;
        EXPECT_FALSE(doc.loadXML(QString::fromUtf8(text))) << text;
        EXPECT_TRUE(doc.selectNodes(QStringLiteral("/pesquisa/resultado")).isEmpty()) << text;
    }
}

// An answer cannot make the parser read a local file or fetch an address
// through an entity: the document still reads, and the title keeps the
// references as written, with nothing of the file (nor of an internal
// entity) put in their place.
TEST(Xml, NeverExpandsExternalEntities)
{
    QTemporaryDir dir;
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("TOP-SECRET");
    secret.close();
    const QString file = QStringLiteral("file://") + secret.fileName();
    struct Case
    {
        const char *name;
        QString declarations;
        QString title;    // as written in the answer
        QString expected; // the title read
    };
    const QList<Case> cases = {
        {"system entity", QStringLiteral("<!ENTITY x SYSTEM \"%1\">").arg(file),
         QStringLiteral("a&x;b"), QStringLiteral("a&x;b")},
        {"public entity", QStringLiteral("<!ENTITY x PUBLIC \"-//Q//E\" \"%1\">").arg(file),
         QStringLiteral("&x;"), QStringLiteral("&x;")},
        {"internal entity", QStringLiteral("<!ENTITY y \"inner\">"), QStringLiteral("a&y;"),
         QStringLiteral("a&y;")},
        {"parameter entity", QStringLiteral("<!ENTITY % p SYSTEM \"%1\"> %p;").arg(file),
         QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument doc;
        ASSERT_TRUE(doc.loadXML(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE pesquisa [") +
                                c.declarations + QStringLiteral("]><pesquisa><resultado><Titulo>") +
                                c.title + QStringLiteral("</Titulo></resultado></pesquisa>")));
        const QList<XmlNode> titles = doc.selectNodes(QStringLiteral("//Titulo"));
        ASSERT_EQ(titles.size(), 1);
        EXPECT_EQ(titles[0].text(), c.expected);
        EXPECT_FALSE(doc.documentElement().text().contains(QStringLiteral("TOP-SECRET")));
    }
}

// Nesting is bounded: a document as deep as the bound still reads, one level
// deeper (or a hundred thousand) is refused as unreadable, and neither
// costs a call per level.
TEST(Xml, RefusesNestingBeyondTheBound)
{
    const auto wrapped = [](int levels) {
        QString xml;
        for (int i = 0; i < levels; ++i)
            xml += QStringLiteral("<e>");
        xml += QStringLiteral("deep");
        for (int i = 0; i < levels; ++i)
            xml += QStringLiteral("</e>");
        return xml;
    };
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(wrapped(XmlDocument::MaxDepth)));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("deep"));
    EXPECT_FALSE(doc.loadXML(wrapped(XmlDocument::MaxDepth + 1)));
    EXPECT_TRUE(doc.documentElement().isNull());
    for (const int depth : {100000, 1000000}) {
        SCOPED_TRACE(depth);
        EXPECT_FALSE(doc.loadXML(QString::fromLatin1(hostile::nestedXml(depth))));
        EXPECT_TRUE(doc.selectNodes(QStringLiteral("/pesquisa/resultado")).isEmpty());
    }
}
