// The source tree's own rules, read from the sources: which folder may
// include which (ARCHITECTURE.md, "Layers") and the shape of the names of
// ours (ARCHITECTURE.md, "Naming"). The build alone would let an upward
// include through whenever the symbols it names happen to link.
#include "tests/support/QtValuePrinters.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

namespace {

// ---- The layers

// The source folders, lowest first, each with the folders below it. A file
// includes files of its own folder and of the folders below it only;
// library/ and media/ are siblings and include neither the other, and the
// updater stands over foundation/ and what is below it. tests/ and bench/
// may include anything.
struct Layer
{
    const char *folder;
    std::initializer_list<const char *> over;
};
const Layer kLayers[] = {
    {"platform", {}},
    {"controls", {"platform"}},
    {"foundation", {"controls", "platform"}},
    {"library", {"foundation", "controls", "platform"}},
    {"media", {"foundation", "controls", "platform"}},
    {"main_window", {"library", "media", "foundation", "controls", "platform"}},
    {"Actualizador", {"foundation", "controls", "platform"}},
};
// The folders of ours that stand in no layer.
const QStringList kFreeFolders = {"tests", "bench"};

const Layer *layerOf(const QString &folder)
{
    for (const Layer &layer : kLayers)
        if (folder == QLatin1String(layer.folder))
            return &layer;
    return nullptr;
}

bool mayInclude(const Layer &layer, const QString &folder)
{
    if (folder == QLatin1String(layer.folder))
        return true;
    return std::any_of(layer.over.begin(), layer.over.end(),
                       [&](const char *below) { return folder == QLatin1String(below); });
}

QStringList sourceFolders()
{
    QStringList folders;
    for (const Layer &layer : kLayers)
        folders << QString::fromLatin1(layer.folder);
    return folders + kFreeFolders;
}

// ---- Reading the sources

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where the word that ends just before `at` starts.
qsizetype wordStart(const QString &text, qsizetype at)
{
    qsizetype start = at;
    while (start > 0 && (isWordChar(text[start - 1]) || text[start - 1] == QLatin1Char('\'')))
        --start;
    return start;
}

// A quote that separates digits (40'000) opens no literal.
bool isDigitSeparator(const QString &text, qsizetype at)
{
    const qsizetype start = wordStart(text, at);
    return start < at && text[start].isDigit();
}

bool opensRawString(const QString &text, qsizetype quote)
{
    if (quote == 0 || text[quote - 1] != QLatin1Char('R'))
        return false;
    const QString prefix = text.mid(wordStart(text, quote), quote - wordStart(text, quote));
    return prefix == QLatin1String("R") || prefix == QLatin1String("u8R") ||
           prefix == QLatin1String("uR") || prefix == QLatin1String("UR") ||
           prefix == QLatin1String("LR");
}

// The end of the string or character literal that opens at `at` (past its
// closing quote); an unclosed one ends with its line.
qsizetype literalEnd(const QString &text, qsizetype at)
{
    const QChar quote = text[at];
    qsizetype i = at + 1;
    while (i < text.size() && text[i] != quote && text[i] != QLatin1Char('\n'))
        i += text[i] == QLatin1Char('\\') ? 2 : 1;
    return std::min(i + 1, text.size());
}

// The C++ text with its comments (and, when asked, what its string and
// character literals hold) turned into spaces. Line breaks stay, so a
// regular expression meets code alone and positions are the file's.
QString blanked(const QString &text, bool literalsToo)
{
    QString out = text;
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (out[i] != QLatin1Char('\n'))
                out[i] = QLatin1Char(' ');
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        qsizetype end = i + 1;
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            end = text.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? text.size() : end;
            blank(i, end);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            end = text.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? text.size() : end + 2;
            blank(i, end);
        } else if (c == QLatin1Char('"') && opensRawString(text, i)) {
            const qsizetype open = text.indexOf(QLatin1Char('('), i);
            const QString close = ')' + text.mid(i + 1, open - i - 1) + '"';
            const qsizetype closing = open < 0 ? -1 : text.indexOf(close, open);
            end = closing < 0 ? text.size() : closing + close.size();
            if (literalsToo)
                blank(i + 1, end - 1);
        } else if (c == QLatin1Char('"') ||
                   (c == QLatin1Char('\'') && !isDigitSeparator(text, i))) {
            end = literalEnd(text, i);
            if (literalsToo)
                blank(i + 1, end - 1);
        }
        i = end;
    }
    return out;
}

struct Source
{
    QString path; // from the top of the tree
    QString code; // without comments
    QString bare; // without comments and literals
};

// Every C++ file of the source folders below `root`.
std::vector<Source> cppSources(const QString &root)
{
    std::vector<Source> sources;
    for (const QString &folder : sourceFolders()) {
        QDirIterator it(root + '/' + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString text = readText(path);
            sources.push_back(
                {path.mid(root.size() + 1), blanked(text, false), blanked(text, true)});
        }
    }
    std::sort(sources.begin(), sources.end(),
              [](const Source &a, const Source &b) { return a.path < b.path; });
    return sources;
}

// The CMake text without its comments.
QString cmakeCode(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('"'))
                quoted = !quoted;
            else if (line[i] == QLatin1Char('#') && !quoted) {
                line.truncate(i);
                break;
            }
        }
    }
    return lines.join(QLatin1Char('\n'));
}

struct CMakeFile
{
    QString path;
    QString code;
};

QString topCMakeCode(const QString &root)
{
    return cmakeCode(readText(root + "/CMakeLists.txt"));
}

// The top CMakeLists.txt and every CMake file of the source folders.
std::vector<CMakeFile> cmakeFiles(const QString &root)
{
    std::vector<CMakeFile> files = {{"CMakeLists.txt", topCMakeCode(root)}};
    for (const QString &folder : sourceFolders()) {
        QDirIterator it(root + '/' + folder, {"CMakeLists.txt", "*.cmake"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.push_back({path.mid(root.size() + 1), cmakeCode(readText(path))});
        }
    }
    return files;
}

// The arguments of every call of `command`, each split into its words (a
// quoted part stays in its word).
std::vector<QStringList> cmakeCalls(const QString &code, const QString &command)
{
    static const QRegularExpression word(R"re((?:[^\s"()]+|"(?:[^"\\]|\\.)*")+)re");
    const QRegularExpression call("\\b" + QRegularExpression::escape(command) + R"(\s*\()");
    std::vector<QStringList> calls;
    for (const auto &m : call.globalMatch(code)) {
        // A call ends at its closing parenthesis; no argument of ours holds
        // one outside quotes.
        qsizetype end = m.capturedEnd();
        bool quoted = false;
        while (end < code.size() && (quoted || code[end] != QLatin1Char(')'))) {
            if (code[end] == QLatin1Char('"'))
                quoted = !quoted;
            ++end;
        }
        QStringList words;
        const QString arguments = code.mid(m.capturedEnd(), end - m.capturedEnd());
        for (const auto &w : word.globalMatch(arguments))
            words << w.captured();
        calls.push_back(words);
    }
    return calls;
}

// The files the core is built from, as a literal list in the top
// CMakeLists.txt spells them: the small tree of the checks' own test has no
// build to ask.
QSet<QString> coreFilesListed(const QString &root)
{
    QSet<QString> files;
    for (const QStringList &call : cmakeCalls(topCMakeCode(root), "add_library"))
        if (!call.isEmpty() && call.first() == QLatin1String("quorlen_core"))
            for (const QString &file : call.mid(1))
                files.insert(file);
    files.remove(QStringLiteral("STATIC"));
    return files;
}

struct Include
{
    bool angled;
    QString name;
};

std::vector<Include> includesOf(const Source &source)
{
    static const QRegularExpression include(
        R"re(^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"])re",
        QRegularExpression::MultilineOption);
    std::vector<Include> includes;
    for (const auto &m : include.globalMatch(source.code))
        includes.push_back({m.captured(1) == QLatin1String("<"), m.captured(2)});
    return includes;
}

QString topFolderOf(const QString &path)
{
    return path.section(QLatin1Char('/'), 0, 0);
}

// ---- Checks of the layers

// An include of a folder that is not below the file's own.
QStringList upwardIncludes(const std::vector<Source> &sources)
{
    QStringList found;
    for (const Source &source : sources) {
        const Layer *layer = layerOf(topFolderOf(source.path));
        if (!layer)
            continue;
        for (const Include &include : includesOf(source)) {
            const QString folder = topFolderOf(include.name);
            const bool ours = !include.angled || sourceFolders().contains(folder);
            if (ours && !mayInclude(*layer, folder))
                found << source.path + " includes " + include.name;
        }
    }
    return found;
}

// The folder of Qt's headers, with one folder per module.
QString qtHeaders()
{
    return QLibraryInfo::path(QLibraryInfo::HeadersPath);
}

bool isCoreQtHeader(const QString &header)
{
    static const QRegularExpression module(R"(^(Qt\w+)/)");
    if (const auto m = module.match(header); m.hasMatch())
        return m.captured(1) == QLatin1String("QtCore");
    return QFileInfo::exists(qtHeaders() + "/QtCore/" + header);
}

// The core is built without widgets: its files include files of the core,
// Qt Core, pugixml, libcurl and the system's headers only.
QStringList coreIncludesBeyondTheCore(const std::vector<Source> &sources, const QSet<QString> &core)
{
    QStringList found;
    for (const Source &source : sources) {
        if (!core.contains(source.path))
            continue;
        for (const Include &include : includesOf(source)) {
            const bool ours =
                !include.angled || sourceFolders().contains(topFolderOf(include.name));
            const bool qt = include.angled && include.name.startsWith(QLatin1Char('Q'));
            if ((ours && !core.contains(include.name)) || (qt && !isCoreQtHeader(include.name)))
                found << source.path + " (core) includes " + include.name;
        }
    }
    return found;
}

// Every folder the top CMakeLists.txt builds has its place in the layers.
QStringList foldersWithoutALayer(const QString &root)
{
    QStringList found;
    for (const QStringList &call : cmakeCalls(topCMakeCode(root), "add_subdirectory"))
        if (!call.isEmpty() && !sourceFolders().contains(call.first()))
            found << call.first() + " is built but stands in no layer";
    return found;
}

// ---- Outside text shown as markup

// Qt reads the text of a label, a tip, a static text and some boxes as HTML
// when it merely looks like HTML. Every label of ours is a
// platform::PlainLabel, every static text a platform::PlainStaticText, every
// tip goes through platform::plain_text::setTip and every window title
// through plain_text::setWindowTitle (platform/Text/PlainText.h); Qt's boxes
// that read their text as markup are not used at all (messages go through
// Mostrar_Mensagem). Each way past that is a rule below.
struct MarkupRule
{
    const char *name;
    const char *pattern; // on the code without comments and literals
};
const MarkupRule kMarkupRules[] = {
    {"a QLabel made without PlainLabel",
     R"(\bnew\s+QLabel\b|\bQLabel\s*[({]|\bpublic\s+QLabel\b|<\s*QLabel\s*>\s*[({]|)"
     R"(\bQLabel\s+\w+\s*[;({=])"},
    {"a QStaticText made without PlainStaticText", R"(\bQStaticText\b)"},
    {"a text format other than plain",
     R"(\bsetTextFormat\s*\((?!\s*Qt::PlainText\s*\))|\bQt::(RichText|AutoText|MarkdownText)\b)"},
    {"a tip set past plain_text::setTip",
     R"(\b(setToolTip|setTabToolTip|setItemToolTip|setWhatsThis)\s*\(|)"
     R"(\bQt::(ToolTipRole|WhatsThisRole)\b)"},
    {"a tip shown past plain_text::tip", R"(\bQToolTip\s*::\s*showText\b)"},
    {"a window title set past plain_text::setWindowTitle",
     R"((?<!plain_text::)\bsetWindowTitle\s*\()"},
    {"a Qt box that reads its text as markup",
     R"(\b(QMessageBox|QErrorMessage|QInputDialog|QProgressDialog|QTextBrowser|QTextEdit|)"
     R"(QWhatsThis|QGraphicsTextItem|QSplashScreen|QWizard|QWizardPage|QFormLayout)\b)"},
    {"a text read as HTML", R"(\b(setHtml|insertHtml|appendHtml|fromHtml|setMarkdown)\s*\()"},
};

// The places that may do what a rule forbids, each with its reason.
struct MarkupException
{
    const char *path;
    const char *rule;
    const char *why;
};
const MarkupException kMarkupExceptions[] = {
    {"platform/Text/PlainText.h", "a QLabel made without PlainLabel", "PlainLabel itself"},
    {"platform/Text/PlainText.cpp", "a QLabel made without PlainLabel", "PlainLabel itself"},
    {"platform/Text/PlainText.cpp", "a tip set past plain_text::setTip", "setTip itself"},
    {"platform/Text/PlainText.h", "a QStaticText made without PlainStaticText",
     "PlainStaticText itself"},
    {"platform/Text/PlainText.h", "a window title set past plain_text::setWindowTitle",
     "plain_text::setWindowTitle itself"},
    {"platform/Text/PlainText.cpp", "a window title set past plain_text::setWindowTitle",
     "plain_text::setWindowTitle itself"},
    {"controls/isButton/isbutton.cpp", "a tip set past plain_text::setTip",
     "the button keeps its tip's text as given: it shows the tip itself, escaped "
     "(isbutton_input.cpp)"},
    {"controls/isButton/isbutton_input.cpp", "a tip shown past plain_text::tip",
     "the button's own tip, markup of ours around its title and text, both escaped"},
    {"library/Icons/TileStrip.cpp", "a tip shown past plain_text::tip",
     "a tile's tip at the tile under the pointer; its text goes through plain_text::tip"},
};

bool isMarkupException(const QString &path, const char *rule)
{
    return std::any_of(std::begin(kMarkupExceptions), std::end(kMarkupExceptions),
                       [&](const MarkupException &e) {
                           return path == QLatin1String(e.path) && qstrcmp(rule, e.rule) == 0;
                       });
}

// "path:line: rule" for every way past plain text outside the tests and the
// benchmarks (which show nothing from outside).
QStringList markupBreaches(const std::vector<Source> &sources)
{
    QStringList found;
    for (const Source &source : sources) {
        if (kFreeFolders.contains(topFolderOf(source.path)))
            continue;
        for (const MarkupRule &rule : kMarkupRules) {
            if (isMarkupException(source.path, rule.name))
                continue;
            const QRegularExpression pattern(QString::fromLatin1(rule.pattern));
            for (const auto &m : pattern.globalMatch(source.bare)) {
                const qsizetype line = source.bare.left(m.capturedStart()).count('\n') + 1;
                found << source.path + ':' + QString::number(line) + ": " + rule.name;
            }
        }
    }
    found.removeDuplicates();
    return found;
}

// ---- Checks of the names

enum class Kind { File, Folder, Namespace, Macro, Target, Test, Constant, Type, Function, Word };

const char *kindName(Kind kind)
{
    static constexpr const char *kNames[] = {"file", "folder",   "namespace", "macro",    "target",
                                             "test", "constant", "type",      "function", "name"};
    return kNames[static_cast<int>(kind)];
}

// A name that breaks the rule: `key` is what the exceptions below name (the
// name, or for files, folders and constants where it stands).
struct Finding
{
    Kind kind;
    QString key;
    QString where;
};

QString describe(const Finding &finding)
{
    return QString::fromLatin1(kindName(finding.kind)) + ' ' + finding.key +
           (finding.where.isEmpty() ? QString() : " (" + finding.where + ')');
}

bool matches(const char *pattern, const QString &name)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(name).hasMatch();
}

bool isLowerCase(const QString &name)
{
    return matches(R"(^[a-z][a-z0-9]*(_[a-z0-9]+)*$)", name);
}

bool isCamelCase(const QString &name)
{
    return matches(R"(^[A-Z][A-Za-z0-9]*$)", name);
}

// A name from the program's design (rule 1): Title_Case_With_Underscores,
// or the old platform's UPPER_CASE constants; at least one underscore.
bool isDesignShape(const QString &name)
{
    return matches(R"(^[A-Z][A-Za-z0-9]*(_[A-Z0-9][A-Za-z0-9]*)+$)", name);
}

// The sections of the language files, whose namespaces hold their keys
// (design names, rule 1).
QSet<QString> languageSections(const QString &root)
{
    static const QRegularExpression section(
        R"re(constexpr\s+const\s+char\s*\*\s*k\w+\s*=\s*"([^"]+)")re");
    QSet<QString> sections;
    for (const auto &m : section.globalMatch(readText(root + "/foundation/LanguageKeys.h")))
        sections.insert(m.captured(1));
    return sections;
}

void fileAndFolderNames(const QString &root, std::vector<Finding> &found)
{
    for (const QString &top : sourceFolders()) {
        QDirIterator it(root + '/' + top, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next().mid(root.size() + 1);
            const QFileInfo info = it.fileInfo();
            const QString name = info.fileName();
            if (info.isFile()) {
                const bool cpp =
                    name.endsWith(QLatin1String(".cpp")) || name.endsWith(QLatin1String(".h"));
                const QString stem = info.completeBaseName();
                if (cpp && stem != QLatin1String("main") && !isCamelCase(stem) &&
                    !isDesignShape(stem))
                    found.push_back({Kind::File, path, {}});
            } else if (kFreeFolders.contains(top)) {
                // Folders of tests mirror the source folders they test.
                if (!isLowerCase(name) && !sourceFolders().contains(name))
                    found.push_back({Kind::Folder, path, {}});
            } else if (!isCamelCase(name)) {
                // Or named after the design window or control it holds.
                const QRegularExpression holds("\\b(class|struct)\\s+" +
                                               QRegularExpression::escape(name) + "\\b");
                bool held = false;
                for (const QString &header : QDir(info.filePath()).entryList({"*.h"}, QDir::Files))
                    held =
                        held || holds.match(blanked(readText(info.filePath() + '/' + header), true))
                                    .hasMatch();
                if (!held)
                    found.push_back({Kind::Folder, path, {}});
            }
        }
    }
}

void namespaceNames(const std::vector<Source> &sources, const QString &root,
                    std::vector<Finding> &found)
{
    static const QRegularExpression declared(
        R"(\bnamespace\s+([A-Za-z_]\w*(?:\s*::\s*(?:inline\s+)?[A-Za-z_]\w*)*)\s*[{=])");
    const QSet<QString> sections = languageSections(root);
    QSet<QString> seen;
    for (const Source &source : sources)
        for (const auto &m : declared.globalMatch(source.bare))
            for (QString part : m.captured(1).split(QLatin1String("::"))) {
                part = part.trimmed().remove(QRegularExpression(R"(^inline\s+)"));
                const bool fine = isLowerCase(part) || isDesignShape(part) ||
                                  sections.contains(part) || layerOf(part);
                if (!fine && !seen.contains(part + source.path)) {
                    seen.insert(part + source.path);
                    found.push_back({Kind::Namespace, part, source.path});
                }
            }
}

bool isMacroName(const QString &name)
{
    return matches(R"(^QUORLEN_[A-Z0-9]+(_[A-Z0-9]+)*$)", name);
}

void macroNames(const std::vector<Source> &sources, const std::vector<CMakeFile> &cmake,
                std::vector<Finding> &found)
{
    static const QRegularExpression define(R"(^[ \t]*#[ \t]*define[ \t]+(\w+))",
                                           QRegularExpression::MultilineOption);
    for (const Source &source : sources)
        for (const auto &m : define.globalMatch(source.code))
            if (!isMacroName(m.captured(1)))
                found.push_back({Kind::Macro, m.captured(1), source.path});
    const QStringList scopes = {"PUBLIC", "PRIVATE", "INTERFACE"};
    for (const CMakeFile &file : cmake)
        for (const char *command : {"target_compile_definitions", "add_compile_definitions"})
            for (const QStringList &call : cmakeCalls(file.code, QLatin1String(command)))
                for (const QString &word :
                     call.mid(command == QLatin1String("target_compile_definitions") ? 1 : 0)) {
                    const QString name = word.section(QLatin1Char('='), 0, 0);
                    // Qt's own switches keep Qt's names.
                    if (scopes.contains(name) || name.startsWith(QLatin1String("QT_")) ||
                        isMacroName(name))
                        continue;
                    found.push_back({Kind::Macro, name, file.path});
                }
}

// The areas of the tests and of the programs that serve them, as their
// targets begin: the source folders, the updater's by its program's name.
const QStringList kTestAreas = {"platform", "controls",    "foundation", "library",
                                "media",    "main_window", "updater"};

bool startsWithArea(const QString &name, const QStringList &areas)
{
    return std::any_of(areas.begin(), areas.end(),
                       [&](const QString &area) { return name.startsWith(area + '_'); });
}

void targetNames(const std::vector<CMakeFile> &cmake, std::vector<Finding> &found)
{
    for (const CMakeFile &file : cmake) {
        const QString top =
            file.path.contains(QLatin1Char('/')) ? topFolderOf(file.path) : QString();
        for (const char *command :
             {"add_library", "add_executable", "add_custom_target", "quorlen_test", "add_test"}) {
            for (const QStringList &call : cmakeCalls(file.code, QLatin1String(command))) {
                QString name = call.value(0);
                if (command == QLatin1String("add_test"))
                    name = call.value(1);
                if (name.isEmpty() || name.contains(QLatin1Char('$')))
                    continue;
                bool fine = isLowerCase(name);
                if (command == QLatin1String("quorlen_test"))
                    fine = fine && startsWithArea(name, kTestAreas) &&
                           name.endsWith(QLatin1String("_tests"));
                else if (command == QLatin1String("add_executable") && layerOf(top))
                    fine = true; // a program, named as its users know it
                else if (command != QLatin1String("add_test"))
                    fine = fine &&
                           (name.startsWith(QLatin1String("quorlen_")) ||
                            (top == QLatin1String("tests") && startsWithArea(name, kTestAreas)) ||
                            (top == QLatin1String("bench") &&
                             name.startsWith(QLatin1String("bench_"))));
                if (!fine)
                    found.push_back({Kind::Target, name, file.path});
            }
        }
    }
}

void testNames(const std::vector<Source> &sources, std::vector<Finding> &found)
{
    static const QRegularExpression test(
        R"(\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\))");
    static const QRegularExpression instantiate(
        R"(\b(?:INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P)\s*\(\s*(\w+)\s*,\s*(\w+))");
    for (const Source &source : sources)
        for (const QRegularExpression *re : {&test, &instantiate})
            for (const auto &m : re->globalMatch(source.bare))
                if (!isCamelCase(m.captured(1)) || !isCamelCase(m.captured(2)))
                    found.push_back({Kind::Test, m.captured(1) + '.' + m.captured(2), source.path});
}

// What a constexpr declaration declares: the name of a variable and the
// words of its type; no name for a function, an operator or a lambda.
struct Declared
{
    QString name;
    QStringList type;
};

Declared constexprVariable(const QString &code, qsizetype after)
{
    static const QRegularExpression token(R"(\w+|\S)");
    QStringList words;
    int angles = 0;
    for (auto it = token.globalMatch(code, after); it.hasNext() && angles >= 0;) {
        const QString t = it.next().captured();
        if (t == QLatin1String("operator"))
            break;
        if (t == QLatin1String("<"))
            ++angles;
        else if (t == QLatin1String(">"))
            --angles;
        else if (angles == 0 && t == QLatin1String("("))
            break;
        else if (angles == 0 && (t == QLatin1String("=") || t == QLatin1String("{") ||
                                 t == QLatin1String("[") || t == QLatin1String(";"))) {
            if (words.isEmpty())
                break;
            const QString name = words.takeLast();
            return {name, words};
        } else if (isWordChar(t[0]))
            words << t;
    }
    return {};
}

bool followsIf(const QString &code, qsizetype at)
{
    while (at > 0 && code[at - 1].isSpace())
        --at;
    return at >= 2 && code.mid(at - 2, 2) == QLatin1String("if") &&
           (at == 2 || !isWordChar(code[at - 3]));
}

void constantNames(const std::vector<Source> &sources, std::vector<Finding> &found)
{
    static const QRegularExpression constexprWord(R"(\bconstexpr\b)");
    for (const Source &source : sources)
        for (const auto &m : constexprWord.globalMatch(source.bare)) {
            if (followsIf(source.bare, m.capturedStart()))
                continue;
            const Declared declared = constexprVariable(source.bare, m.capturedEnd());
            // A language key is named as the key is written in its file.
            if (declared.name.isEmpty() || declared.type.contains(QLatin1String("LanguageKey")) ||
                matches(R"(^k[A-Z][A-Za-z0-9]*$)", declared.name) || isDesignShape(declared.name))
                continue;
            found.push_back({Kind::Constant, source.path + ':' + declared.name, {}});
        }
}

// The names the program's design gives (rule 1), kept with this test: a
// name of that shape that is not among them is ours and breaks rule 2.
QSet<QString> designNames(const QString &root)
{
    QSet<QString> names;
    const QString text = readText(root + "/tests/foundation/core/DesignNames.txt");
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1Char('#')))
            names.insert(line.trimmed());
    if (names.isEmpty())
        ADD_FAILURE() << "no design names in " << root.toStdString();
    return names;
}

// The old runtime's events: a handler is named after its control and event
// (`Lista_Filmes_DblClick`), a design name too.
const QStringList kEvents = {"Click",    "DblClick",  "MouseDown", "MouseMove",       "MouseUp",
                             "KeyDown",  "KeyPress",  "KeyUp",     "Change",          "Timer",
                             "Load",     "Unload",    "Resize",    "Paint",           "EnterCell",
                             "GotFocus", "LostFocus", "Scroll",    "StatusTextChange"};

bool isDesignName(const QString &name, const QSet<QString> &design)
{
    if (design.contains(name))
        return true;
    const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
    return cut > 0 && kEvents.contains(name.mid(cut + 1)) && design.contains(name.left(cut));
}

// Of the design's shape but not written by us: the old platform's and the
// libraries' upper-case constants and prefixed names (`O_RDONLY`,
// `Qt::WA_OpaquePaintEvent`, `EVP_DigestSign`).
bool isForeignShape(const QString &name)
{
    return name == name.toUpper() || matches(R"(^[A-Z][A-Z0-9]+_)", name);
}

// The types of ours (classes, structs, enums and their values) and the
// functions (every name that is called or declared with a parenthesis) in
// the design's shape: each must be a design name, as a name of ours is
// CamelCase or camelCase (rule 2).
void typeAndFunctionNames(const std::vector<Source> &sources, const QString &root,
                          std::vector<Finding> &found)
{
    static const QRegularExpression type(
        R"(\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+([A-Za-z_]\w*))");
    static const QRegularExpression enumBody(
        R"(\benum(?:\s+class|\s+struct)?(?:\s+\w+)?\s*(?::\s*[\w:\s]+)?\{([^}]*)\})");
    static const QRegularExpression enumerator(R"((?:^|,)\s*([A-Za-z_]\w*))");
    static const QRegularExpression call(R"(\b([A-Za-z_]\w*)\s*\()");
    const QSet<QString> design = designNames(root);
    QSet<QString> seen;
    const auto check = [&](Kind kind, const QString &name, const QString &path) {
        if (!isDesignShape(name) || isForeignShape(name) || isDesignName(name, design) ||
            seen.contains(name))
            return;
        seen.insert(name);
        found.push_back({kind, name, path});
    };
    // Types first: a class's constructor is called as a function.
    for (const Source &source : sources) {
        for (const auto &m : type.globalMatch(source.bare))
            check(Kind::Type, m.captured(1), source.path);
        for (const auto &body : enumBody.globalMatch(source.bare))
            for (const auto &m : enumerator.globalMatch(body.captured(1)))
                check(Kind::Type, m.captured(1), source.path);
    }
    for (const Source &source : sources)
        for (const auto &m : call.globalMatch(source.bare))
            check(Kind::Function, m.captured(1), source.path);
}

std::vector<Finding> namesBreakingTheRule(const QString &root)
{
    const std::vector<Source> sources = cppSources(root);
    const std::vector<CMakeFile> cmake = cmakeFiles(root);
    std::vector<Finding> found;
    fileAndFolderNames(root, found);
    namespaceNames(sources, root, found);
    macroNames(sources, cmake, found);
    targetNames(cmake, found);
    testNames(sources, found);
    constantNames(sources, found);
    typeAndFunctionNames(sources, root, found);
    return found;
}

// ---- Older names that break the rule

// Names of ours from before the rule, each kept until its code is reworked
// (rule 3). The checks above read the shape of a name, and tell a type or a
// function of ours from the design's by the list of design names; whether a
// single word of ours is English they cannot tell, so the Portuguese names of
// ours that no check reads are listed as words. An entry that no longer
// matches fails the test: the list is what is left to rename.
struct Exception
{
    Kind kind;
    const char *key;
    const char *reason;
};

constexpr const char *kControlFiles =
    "the controls' files, lower case from before the rule; renamed with their control";
constexpr const char *kBenchFiles = "named after their programs (bench_<name>) before the rule";
constexpr const char *kTestMain = "a test program's main, named before the rule";
constexpr const char *kBeforeTheRule = "named before the rule; renamed when its code is reworked";
constexpr const char *kPortuguese = "a Portuguese name of ours; renamed when its code is reworked";
constexpr const char *kDesignAreas =
    "a part of Form_Principal with its area in Portuguese; renamed when the part is reworked";

const Exception kExceptions[] = {
    {Kind::File, "controls/Common/mouse_args.h", kControlFiles},
    {Kind::File, "controls/Common/property_bag.cpp", kControlFiles},
    {Kind::File, "controls/Common/property_bag.h", kControlFiles},
    {Kind::File, "controls/Common/surface.cpp", kControlFiles},
    {Kind::File, "controls/Common/surface.h", kControlFiles},
    {Kind::File, "controls/Q_Image/q_image.cpp", kControlFiles},
    {Kind::File, "controls/Q_Image/q_image.h", kControlFiles},
    {Kind::File, "controls/Q_ProgressBar/q_progressbar.cpp", kControlFiles},
    {Kind::File, "controls/Q_ProgressBar/q_progressbar.h", kControlFiles},
    {Kind::File, "controls/Q_Shape/q_shape.cpp", kControlFiles},
    {Kind::File, "controls/Q_Shape/q_shape.h", kControlFiles},
    {Kind::File, "controls/isButton/isbutton.cpp", kControlFiles},
    {Kind::File, "controls/isButton/isbutton.h", kControlFiles},
    {Kind::File, "controls/isButton/isbutton_about.cpp", kControlFiles},
    {Kind::File, "controls/isButton/isbutton_input.cpp", kControlFiles},
    {Kind::File, "controls/isButton/isbutton_refresh.cpp", kControlFiles},
    {Kind::File, "controls/isButton/isbutton_style10.cpp", kControlFiles},
    {Kind::File, "controls/isButton/isbutton_styles.cpp", kControlFiles},
    {Kind::File, "bench/catalogue.cpp", kBenchFiles},
    {Kind::File, "bench/club.cpp", kBenchFiles},
    {Kind::File, "bench/library_catalogue.cpp", kBenchFiles},
    {Kind::File, "bench/startup.cpp", kBenchFiles},
    {Kind::File, "bench/text_scan.cpp", kBenchFiles},
    {Kind::File, "bench/updater_download.cpp", kBenchFiles},
    {Kind::File, "bench/views_import.cpp", kBenchFiles},
    {Kind::File, "bench/views_tiles.cpp", kBenchFiles},
    {Kind::File, "tests/media/club/club_server_main.cpp", kTestMain},
    {Kind::File, "tests/support/qt_gtest_main.cpp", kTestMain},

    {Kind::Folder, "foundation/Form_Skin/pictures", kBeforeTheRule},
    {Kind::Folder, "Actualizador/dl", kBeforeTheRule},
    {Kind::Folder, "tests/foundation/catalogue/fuzz-regressions",
     "libFuzzer's corpus, named before the rule; scripts/fuzz-catalogue.sh names it"},

    {Kind::Namespace, "Screen", kBeforeTheRule},
    {Kind::Namespace, "LanguageKeys", kBeforeTheRule},
    {Kind::Namespace, "Lng", "the short name of LanguageKeys, named before the rule"},
    {Kind::Namespace, "ReleaseCheck", kBeforeTheRule},
    {Kind::Namespace, "DownloadTexts", kBeforeTheRule},
    {Kind::Namespace, "Texts", "a test's short name of DownloadTexts, named before the rule"},
    {Kind::Namespace, "Check", "a test's short name of ReleaseCheck, named before the rule"},
    {Kind::Namespace, "Idioma", kPortuguese},
    {Kind::Namespace, "Desenhos", kPortuguese},

    {Kind::Macro, "UPDATER_STANDIN", kBeforeTheRule},
    {Kind::Macro, "UPDATER_PRESSING_OK", kBeforeTheRule},

    {Kind::Target, "fuzz_catalogue",
     "the fuzzer, named before the rule; scripts/fuzz-catalogue.sh builds it by name"},

    {Kind::Constant, "Actualizador/EndSignals.cpp:handled", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/DownloadControl.cpp:largestSignatureFile", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/DownloadControl.cpp:mostRedirects", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/DownloadControl.cpp:pieceSize", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/ReleaseCheck.cpp:headerStart", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/ReleaseCheck.cpp:largestStatement", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/ReleaseCheck.cpp:publicKeySize", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/ReleaseCheck.cpp:signatureSize", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/ReleaseCheck.cpp:thisByteOrder", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/ReleaseCheck.cpp:thisClass", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/ReleaseCheck.cpp:thisMachine", kBeforeTheRule},
    {Kind::Constant, "Actualizador/dl/WorkFile.cpp:bufferSize", kBeforeTheRule},
    {Kind::Constant, "controls/Common/mouse_args.h:TwipsPerPixel", kBeforeTheRule},
    {Kind::Constant, "controls/Q_Image/q_image.cpp:BackColor", kBeforeTheRule},
    {Kind::Constant, "controls/Q_Shape/q_shape.cpp:StoredBackColorDown", kBeforeTheRule},
    {Kind::Constant, "controls/Q_Shape/q_shape.cpp:StoredBackColorHover", kBeforeTheRule},
    {Kind::Constant, "controls/Q_Shape/q_shape.cpp:StoredBackColorNormal", kBeforeTheRule},
    {Kind::Constant, "controls/Q_Shape/q_shape.cpp:StoredBackGround", kBeforeTheRule},
    {Kind::Constant, "controls/Q_Shape/q_shape.cpp:StoredBorderColorNormal", kBeforeTheRule},
    {Kind::Constant, "controls/Q_Shape/q_shape.cpp:StoredBorderCustom", kBeforeTheRule},
    {Kind::Constant, "controls/Q_Shape/q_shape.cpp:StoredForeColor", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_input.cpp:side", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_style10.cpp:bottomLeftFrom", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_style10.cpp:bottomRightTo", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_style10.cpp:hotSet", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_style10.cpp:normalSet", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_style10.cpp:pressedSet", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_style10.cpp:radius", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_style10.cpp:topLeftFrom", kBeforeTheRule},
    {Kind::Constant, "controls/isButton/isbutton_style10.cpp:topRightTo", kBeforeTheRule},
    {Kind::Constant, "foundation/Ler_INI.cpp:anyWrite", kBeforeTheRule},
    {Kind::Constant, "library/Lista/ColumnResizer.cpp:Alcance", kPortuguese},
    {Kind::Constant, "main_window/Verificacao_Versao.h:Tempo_Limite_ms", kPortuguese},
    {Kind::Constant, "media/Club/ClubServer.h:DefaultActionBudgetMs", kBeforeTheRule},
    {Kind::Constant, "media/Video/Barra_Progresso.h:Altura", kPortuguese},
    {Kind::Constant, "media/Video/Barra_Volume.h:Tamanho", kPortuguese},
    {Kind::Constant, "media/Video/Frame_Video.h:Altura", kPortuguese},
    {Kind::Constant, "media/Video/Frame_Video.h:Largura", kPortuguese},
    {Kind::Constant, "media/Video/Module_Video.cpp:degraus", kPortuguese},
    {Kind::Constant, "platform/Window/Colors.cpp:classicTable", kBeforeTheRule},
    {Kind::Constant, "platform/Window/Colors.h:InvalidColor", kBeforeTheRule},
    {Kind::Constant, "platform/Window/Colors.h:SystemColorCount", kBeforeTheRule},
    {Kind::Constant, "platform/Window/Colors.h:SystemColorFlag", kBeforeTheRule},
    {Kind::Constant, "platform/Net/Http.h:DefaultMaxBytes", kBeforeTheRule},
    {Kind::Constant, "platform/Net/Http.h:DefaultTimeoutMs", kBeforeTheRule},
    {Kind::Constant, "platform/Net/Xml.h:MaxDepth", kBeforeTheRule},
    {Kind::Constant, "tests/media/video/VideoFormulasTest.cpp:Barra", kPortuguese},
    {Kind::Constant, "tests/platform/ConvertTest.cpp:none", kBeforeTheRule},

    // Types and functions of ours in the design's shape, Portuguese.

    // Portuguese names of ours that no check reads: file names, namespaces
    // and single words.
    {Kind::Word, "Textos_Biblioteca", kPortuguese},
    {Kind::Word, "Imagens_Video", kPortuguese},
    {Kind::Word, "Verificacao_Versao", kPortuguese},
    {Kind::Word, "library/Galeria", kPortuguese},
    {Kind::Word, "library/Lista", kPortuguese},
    {Kind::Word, "media/Video/Imagens", kPortuguese},
    {Kind::Word, "main_window/Form_Principal_Arranque.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Controlos.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Desenho.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Desenho_Paginas.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Eventos.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Idioma.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Janela.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Loja.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Preferencias.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Separadores.cpp", kDesignAreas},
    {Kind::Word, "main_window/Form_Principal_Servicos.cpp", kDesignAreas},
    {Kind::Word, "tests/main_window/ActualizacoesTest.cpp", kPortuguese},
    {Kind::Word, "tests/main_window/ArranqueTest.cpp", kPortuguese},
    {Kind::Word, "tests/main_window/Capturas.cpp", kPortuguese},
    {Kind::Word, "tests/main_window/DesenhoTest.cpp", kPortuguese},
    {Kind::Word, "tests/main_window/JanelaPrincipal.h", kPortuguese},
    {Kind::Word, "tests/main_window/SeparadoresTest.cpp", kPortuguese},
    {Kind::Word, "tests/main_window/SobreTest.cpp", kPortuguese},
    {Kind::Word, "tests/library/views/Capturas.cpp", kPortuguese},
    {Kind::Word, "main_window_capturas", kPortuguese},
    {Kind::Word, "library_views_capturas", kPortuguese},
};

const Exception *exceptionFor(const Finding &finding)
{
    for (const Exception &e : kExceptions)
        if (e.kind == finding.kind && finding.key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

// Every word of the code (not of its literals, where the list above names
// them) and every path below the source folders, for the listed words: a
// path for an entry with a '/', else a word.
QSet<QString> wordsAndPaths(const QString &root)
{
    static const QRegularExpression word(R"(\w+)");
    QSet<QString> found;
    for (const Source &source : cppSources(root)) {
        found.insert(source.path);
        for (const auto &m : word.globalMatch(source.bare))
            found.insert(m.captured());
    }
    for (const CMakeFile &file : cmakeFiles(root))
        for (const auto &m : word.globalMatch(file.code))
            found.insert(m.captured());
    for (const QString &top : sourceFolders()) {
        QDirIterator it(root + '/' + top, QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.insert(it.next().mid(root.size() + 1));
    }
    return found;
}

std::string lines(const QStringList &list)
{
    return ('\n' + list.join(QLatin1Char('\n'))).toStdString();
}

const QString kSourceDir = QStringLiteral(QUORLEN_SOURCE_DIR);

// The files the core is built from, as the build knows them (written by
// CMake when it configures): a list moved into a variable or spelled any
// other way is still the list the check reads.
QSet<QString> coreFilesAsBuilt()
{
    QSet<QString> files;
    const QString text = readText(QStringLiteral(QUORLEN_CORE_SOURCES_FILE));
    for (QString file : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        file = QDir::cleanPath(file.trimmed());
        if (file.startsWith(kSourceDir + '/'))
            file = file.mid(kSourceDir.size() + 1);
        files.insert(file);
    }
    return files;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A small tree that breaks each rule once, beside code that only looks like
// a breach (in comments, literals, a design name, an event handler of a
// design control, a language key, a library's name): the checks find the
// breaches and nothing else.
TEST(SourceTree, TheChecksFindEachBreachAndNothingElse)
{
    TempProgramFolder tree(false);
    const std::pair<const char *, const char *> files[] = {
        {"CMakeLists.txt",
         "add_library(quorlen_core STATIC platform/Grid.cpp platform/Grid.h\n"
         "  library/Data.cpp)\n"
         "add_subdirectory(platform)\nadd_subdirectory(extras)\n"
         "add_executable(fuzz_things x.cpp) # add_executable(Commented x.cpp)\n"
         "target_compile_definitions(quorlen_core PRIVATE QUORLEN_FINE=1 QT_NO_KEYWORDS\n"
         "  STRAY_FLAG=\"a (b)\")\n"},
        {"foundation/LanguageKeys.h",
         "inline constexpr const char *kMain = \"Main\";\n"
         "namespace Main {\ninline constexpr LanguageKey Odd_key{kMain, \"Odd_key\"};\n}\n"},
        {"platform/Grid.h", "#include <QString>\n#include <QtCore/QList>\n"},
        {"platform/Grid.cpp", "#include \"platform/Grid.h\"\n"
                              "#include \"foundation/Idioma.h\"\n"
                              "#include <QWidget>\n"
                              "/* #include \"main_window/Form.h\" */\n"
                              "const char *text = R\"x(namespace Fake { TEST(a_b, c) )x\";\n"
                              "const char quote = '\"'; // namespace Fake {\n"
                              "namespace platform::Grids {\n"
                              "constexpr int kFine = 40'000; constexpr int notFine = 1;\n"
                              "constexpr int twice(int x) { if constexpr (true) return 2 * x; }\n"
                              "}\n#define STRAY 1\n#define QUORLEN_FINE 1\n"},
        {"library/Data.cpp", "#include \"library/View.h\"\n"},
        {"library/View.h",
         "#include \"main_window/Form_Principal.h\"\n#include \"media/Screen.h\"\n"},
        {"media/Screen.h", "namespace media_things {}\n"},
        {"media/Player.cpp",
         "// Mostrar_Coisa(1); struct Caixa_Velha {};\n"
         "enum class Estado_Leitor { Parado, A_Tocar = 2, PausedNow };\n"
         "struct Caixa_Nova {};\n"
         "void Botao_Ok_Click() { Ler_INI(\"Nao_Visto(\"); Mostrar_Coisa(1); EVP_DigestSign(0); }\n"
         "void Botao_Ok_Shown();\nQ_OBJECT_LIKE(Form_Download);\n"},
        {"tests/foundation/core/DesignNames.txt",
         "# the design's names\nBotao_Ok\nForm_Download\nLer_INI\n"},
        {"Actualizador/Form_Download/Form_Download.h",
         "#include \"foundation/Form_Skin/Form_Skin.h\"\n#include \"library/View.h\"\n"
         "class Form_Download {};\nnamespace Actualizador::Module_Geral {}\n"},
        {"platform/lower_case.h", ""},
        {"platform/Stuff/Thing.h", ""},
        {"platform/odd_folder/Thing.h", ""},
        {"tests/area/SomeTest.cpp", "#include \"main_window/Form_Principal.h\"\n"
                                    "TEST(Good, NameAsASentence) {}\nTEST(bad_suite, Name) {}\n"},
        {"tests/area/area.cmake",
         "quorlen_test(platform_grid_tests SOURCES a.cpp)\n"
         "quorlen_test(grid_checks SOURCES a.cpp)\n"
         "add_executable(platform_helper a.cpp)\nadd_executable(helper a.cpp)\n"},
        {"tests/Odd-Folder/Fine.h", ""},
        {"bench/bench.cmake", "add_executable(bench_grid a.cpp)\n"},
    };
    for (const auto &[path, text] : files)
        tree.write(QString::fromLatin1(path), text);

    const std::vector<Source> sources = cppSources(tree.path());
    EXPECT_EQ(upwardIncludes(sources),
              QStringList({"Actualizador/Form_Download/Form_Download.h includes library/View.h",
                           "library/View.h includes main_window/Form_Principal.h",
                           "library/View.h includes media/Screen.h",
                           "platform/Grid.cpp includes foundation/Idioma.h"}));
    EXPECT_EQ(coreIncludesBeyondTheCore(sources, coreFilesListed(tree.path())),
              QStringList({"library/Data.cpp (core) includes library/View.h",
                           "platform/Grid.cpp (core) includes foundation/Idioma.h",
                           "platform/Grid.cpp (core) includes QWidget"}));
    EXPECT_EQ(foldersWithoutALayer(tree.path()),
              QStringList({"extras is built but stands in no layer"}));

    QStringList names;
    for (const Finding &finding : namesBreakingTheRule(tree.path()))
        names << describe(finding);
    EXPECT_EQ(
        sorted(names),
        sorted(
            {"file platform/lower_case.h", "folder platform/odd_folder", "folder tests/Odd-Folder",
             "namespace Grids (platform/Grid.cpp)", "macro STRAY (platform/Grid.cpp)",
             "macro STRAY_FLAG (CMakeLists.txt)", "target fuzz_things (CMakeLists.txt)",
             "target grid_checks (tests/area/area.cmake)", "target helper (tests/area/area.cmake)",
             "test bad_suite.Name (tests/area/SomeTest.cpp)", "constant platform/Grid.cpp:notFine",
             "type Estado_Leitor (media/Player.cpp)", "type A_Tocar (media/Player.cpp)",
             "type Caixa_Nova (media/Player.cpp)", "function Mostrar_Coisa (media/Player.cpp)",
             "function Botao_Ok_Shown (media/Player.cpp)"}));
}

// A small tree with one way past plain text of each kind, beside code that
// only looks like one (in comments and literals, a plain format, the
// helpers, a pointer to a label, a test): the check finds the breaches alone
// (by rule, then by line).
TEST(SourceTree, TheMarkupCheckFindsEachWayPastPlainText)
{
    TempProgramFolder tree(false);
    const std::pair<const char *, const char *> files[] = {
        {"media/Page.cpp", "auto *a = new QLabel(page);\n"
                           "class Link : public QLabel {};\n"
                           "QLabel stack(page);\n"
                           "auto b = std::make_unique<QLabel>(page);\n"
                           "a->setTextFormat(Qt::AutoText);\n"
                           "a->setTextFormat(format);\n"
                           "a->setToolTip(name);\n"
                           "item->setData(Qt::ToolTipRole, name);\n"
                           "QToolTip::showText(pos, name);\n"
                           "setWindowTitle(name);\n"
                           "QMessageBox::warning(this, title, name);\n"
                           "box->appendHtml(name);\n"
                           "painter.drawStaticText(0, 0, QStaticText(name));\n"
                           "std::vector<QStaticText> captions;\n"
                           "auto *rows = new QFormLayout(page);\n"
                           "QSplashScreen splash(picture);\n"},
        {"media/Fine.cpp", "// new QLabel(page); setToolTip(name); QMessageBox\n"
                           "const char *s = \"new QLabel(page) setWindowTitle(x)\";\n"
                           "auto *a = new platform::PlainLabel(page);\n"
                           "QLabel *b = qobject_cast<QLabel *>(a);\n"
                           "b->setTextFormat(Qt::PlainText);\n"
                           "platform::plain_text::setTip(b, name);\n"
                           "platform::plain_text::setWindowTitle(this, name);\n"
                           "QToolTip::hideText();\n"
                           "platform::PlainStaticText caption(name);\n"
                           "painter.drawStaticText(0, 0, caption);\n"
                           "painter.drawText(box, Qt::AlignLeft, name);\n"},
        {"tests/media/PageTest.cpp", "auto *a = new QLabel(page);\nQMessageBox box;\n"},
    };
    for (const auto &[path, text] : files)
        tree.write(QString::fromLatin1(path), text);
    EXPECT_EQ(markupBreaches(cppSources(tree.path())),
              QStringList({"media/Page.cpp:1: a QLabel made without PlainLabel",
                           "media/Page.cpp:2: a QLabel made without PlainLabel",
                           "media/Page.cpp:3: a QLabel made without PlainLabel",
                           "media/Page.cpp:4: a QLabel made without PlainLabel",
                           "media/Page.cpp:13: a QStaticText made without PlainStaticText",
                           "media/Page.cpp:14: a QStaticText made without PlainStaticText",
                           "media/Page.cpp:5: a text format other than plain",
                           "media/Page.cpp:6: a text format other than plain",
                           "media/Page.cpp:7: a tip set past plain_text::setTip",
                           "media/Page.cpp:8: a tip set past plain_text::setTip",
                           "media/Page.cpp:9: a tip shown past plain_text::tip",
                           "media/Page.cpp:10: a window title set past plain_text::setWindowTitle",
                           "media/Page.cpp:11: a Qt box that reads its text as markup",
                           "media/Page.cpp:15: a Qt box that reads its text as markup",
                           "media/Page.cpp:16: a Qt box that reads its text as markup",
                           "media/Page.cpp:12: a text read as HTML"}));
}

// No text of the program reaches Qt in a way that reads it as markup, but
// through the exceptions named in kMarkupExceptions, each still in use.
TEST(SourceTree, NoTextIsShownAsMarkup)
{
    const std::vector<Source> sources = cppSources(kSourceDir);
    ASSERT_GT(sources.size(), 100u);
    const QStringList breaches = markupBreaches(sources);
    EXPECT_TRUE(breaches.isEmpty())
        << "make these plain (platform/Text/PlainText.h):" << lines(breaches);

    QStringList unused;
    for (const MarkupException &e : kMarkupExceptions) {
        const auto source = std::find_if(sources.begin(), sources.end(), [&](const Source &s) {
            return s.path == QLatin1String(e.path);
        });
        const MarkupRule *rule =
            std::find_if(std::begin(kMarkupRules), std::end(kMarkupRules),
                         [&](const MarkupRule &r) { return qstrcmp(r.name, e.rule) == 0; });
        if (source == sources.end() || rule == std::end(kMarkupRules) ||
            !QRegularExpression(QString::fromLatin1(rule->pattern)).match(source->bare).hasMatch())
            unused << QString::fromLatin1(e.path) + ": " + e.rule;
    }
    EXPECT_TRUE(unused.isEmpty()) << "no longer there, take them off the list:" << lines(unused);
}

TEST(SourceTree, NoFileIncludesALayerAboveItsOwn)
{
    const std::vector<Source> sources = cppSources(kSourceDir);
    ASSERT_GT(sources.size(), 100u);
    ASSERT_TRUE(QFileInfo::exists(qtHeaders() + "/QtCore/QString")) << qtHeaders().toStdString();
    const QStringList upward = upwardIncludes(sources);
    EXPECT_TRUE(upward.isEmpty()) << lines(upward);
    const QSet<QString> core = coreFilesAsBuilt();
    ASSERT_TRUE(core.contains("platform/Grid/FlexGrid.cpp") &&
                core.contains("foundation/Class_Ini.cpp") && core.contains("library/Catalogue.cpp"))
        << "the core's file list is empty or misses a known file:"
        << lines(QStringList(core.begin(), core.end()));
    const QStringList beyond = coreIncludesBeyondTheCore(sources, core);
    EXPECT_TRUE(beyond.isEmpty()) << lines(beyond);
    const QStringList unplaced = foldersWithoutALayer(kSourceDir);
    EXPECT_TRUE(unplaced.isEmpty()) << lines(unplaced);
}

TEST(SourceTree, NewNamesFollowTheNamingRule)
{
    QStringList breaking;
    QSet<const Exception *> used;
    for (const Finding &finding : namesBreakingTheRule(kSourceDir)) {
        if (const Exception *e = exceptionFor(finding))
            used.insert(e);
        else
            breaking << describe(finding);
    }
    EXPECT_TRUE(breaking.isEmpty()) << "rename these (ARCHITECTURE.md, Naming):" << lines(breaking);

    const QSet<QString> present = wordsAndPaths(kSourceDir);
    QStringList gone;
    for (const Exception &e : kExceptions)
        if (e.kind == Kind::Word ? !present.contains(QLatin1String(e.key)) : !used.contains(&e))
            gone << QString::fromLatin1(e.key);
    EXPECT_TRUE(gone.isEmpty()) << "no longer there, take them off the list:" << lines(gone);
}

} // namespace
