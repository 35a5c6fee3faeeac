/*
 * Scans the sources of an app folder as text and reports uses that cross a layer or page boundary.
 * check first has typesOf map type names to the files that define them, then walks the QML files
 * and after them the C++ ones. Both walks pass the text through lex, which parts code from string
 * literals while keeping line positions, so type names are sought in the code and paths in the
 * literals. A target found either way goes through ownerOf and refusal, and a non-empty reason
 * becomes a finding.
 */
#include "qml_boundaries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace qml_boundaries {

namespace {

// Ordered from the lowest layer to the highest: refusal compares these values with < and >, so a
// new layer must be put at its height in the stack.
enum class Layer { Core, Kit, Drive, Pages };

/// Who owns a file of the app folder: its layer and, in the pages layer, its folder ("modules/<page>",
/// "modules/common", or "app" for the app's assembly).
struct Owner
{
    Layer layer = Layer::Core;
    QString folder;

    bool operator==(const Owner &) const = default;
};

const QString kCommon = QStringLiteral("modules/common");
const QString kAssembly = QStringLiteral("app");

/// The owner of `path` (relative to the app folder), or none for a folder of no known layer.
std::optional<Owner> ownerOf(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString &top = parts.first();
    // "modules/beta/views/BetaRow.qml" gives the folder "modules/beta", so whatever lies deeper in
    // a page's folder has the same owner.
    if (top == QLatin1String("modules") && parts.size() >= 2)
        return Owner{Layer::Pages, QStringLiteral("modules/") + parts.at(1)};
    if (top == QLatin1String("routes") || top == QLatin1String("flows") || top == QLatin1String("AppRoot.qml")
        || top == QLatin1String("main.cpp") || top == QLatin1String("app_main.h"))
        return Owner{Layer::Pages, kAssembly};
    if (top == QLatin1String("drive"))
        return Owner{Layer::Drive, top};
    if (top == QLatin1String("widgets"))
        return Owner{Layer::Kit, top};
    if (top == QLatin1String("env") || top == QLatin1String("data") || top == QLatin1String("services")
        || top == QLatin1String("utils"))
        return Owner{Layer::Core, top};
    // The dot is part of the prefix, so only files with exactly this base name match. The folder
    // may stay empty because refusal ignores folders below the pages layer.
    if (top.startsWith(QLatin1String("app_theme.")))
        return Owner{Layer::Core, QString()};
    return std::nullopt;
}

QString describe(const Owner &owner)
{
    switch (owner.layer) {
    case Layer::Core:
        return QStringLiteral("the core");
    case Layer::Kit:
        return QStringLiteral("the kit");
    case Layer::Drive:
        return QStringLiteral("the drive");
    case Layer::Pages:
        break;
    }
    if (owner.folder == kAssembly)
        return QStringLiteral("the app's assembly");
    if (owner.folder == kCommon)
        return QStringLiteral("what pages share");
    // Strips the leading "modules/": "modules/beta" reads as "the page beta".
    return QStringLiteral("the page %1").arg(owner.folder.mid(int(qstrlen("modules/"))));
}

/// Why `user` may not use what `used` owns; empty when it may.
QString refusal(const Owner &user, const Owner &used)
{
    // Below the pages layer an equal layer is enough; within it the folder must match too. The
    // drive using the kit passes here, as does a page using itself, while one page using another
    // falls through to the folder rules.
    if (used.layer < user.layer || (used.layer == user.layer && used.layer != Layer::Pages) || used == user)
        return {};
    if (used.layer > user.layer)
        return QStringLiteral("a layer uses only itself and the layers below it");
    // Both in the pages layer.
    if (user.folder == kAssembly || used.folder == kAssembly)
        return {};
    if (used.folder == kCommon)
        return {}; // what pages share is for every page
    // By now the used side is neither the assembly nor modules/common, so it is a page.
    if (user.folder == kCommon)
        return QStringLiteral("what pages share uses no page's QML");
    return QStringLiteral("a page uses no other page's QML; what pages share goes to app/modules/common/");
}

/// A source with its comments blanked and its string literals taken out (blanked in `code`, kept
/// in `strings` with their lines); line breaks stay where they were.
struct Lexed
{
    QString code;
    QList<QPair<QString, int>> strings;
};

// Each character read yields one character of code, so an offset or line in the result holds for
// the source as well. With `cpp` set, raw strings are known and an apostrophe opens a character
// literal; without it an apostrophe opens a string.
Lexed lex(const QString &text, bool cpp)
{
    Lexed out;
    out.code.reserve(text.size());
    int line = 1;
    const qsizetype n = text.size();
    // Counts the line breaks it passes, so text skipped by a branch has to go through here or
    // later line numbers drift.
    auto blank = [&](QChar c) {
        if (c == QLatin1Char('\n')) {
            ++line;
            out.code.append(c);
        } else {
            out.code.append(QLatin1Char(' '));
        }
    };
    // The loop has no step of its own: each branch must move i forward, or it would never end.
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            // Stops before the line break, which the next round copies and counts.
            while (i < n && text.at(i) != QLatin1Char('\n'))
                blank(text.at(i++));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            blank(text.at(i++));
            blank(text.at(i++));
            while (i < n && !(text.at(i) == QLatin1Char('*') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')))
                blank(text.at(i++));
            // Consumes the closing mark; in an unterminated comment i is already at n and nothing
            // is left to blank.
            for (int k = 0; k < 2 && i < n; ++k)
                blank(text.at(i++));
        } else if (cpp && c == QLatin1Char('R') && next == QLatin1Char('"')
                   && (i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == QLatin1Char('_')))) {
            // A raw string: R"delim( ... )delim".
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            // The closing mark repeats the delimiter: for R"x(a)x" it is )x", so a plain )" inside
            // the text does not end the string.
            const QString end = QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const qsizetype close = open < 0 ? -1 : text.indexOf(end, open);
            const qsizetype stop = close < 0 ? n : close + end.size();
            // Recorded before the blanking below moves `line`, so the string carries the line it
            // opens on.
            out.strings.append({text.mid(open + 1, close - open - 1), line});
            while (i < stop)
                blank(text.at(i++));
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || (!cpp && c == QLatin1Char('\''))) {
            // Kept apart because a backtick string may run over several lines and `line` moves
            // along with it.
            const int startLine = line;
            QString literal;
            blank(text.at(i++));
            while (i < n && text.at(i) != c) {
                // The character after a backslash is taken as it stands, so an escaped quote does
                // not close the string. The backslash is blanked here and the escaped character by
                // the shared step below.
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n) {
                    literal.append(text.at(i + 1));
                    blank(text.at(i++));
                } else if (text.at(i) == QLatin1Char('\n') && c != QLatin1Char('`')) {
                    break; // an unterminated string ends with its line
                } else {
                    literal.append(text.at(i));
                }
                blank(text.at(i++));
            }
            if (i < n && text.at(i) == c)
                blank(text.at(i++));
            out.strings.append({literal, startLine});
        } else if (cpp && c == QLatin1Char('\'')) {
            // A character literal (or a digit separator: one character either way).
            blank(text.at(i++));
            // Taking the escaped or plain character here keeps a literal holding a double quote
            // from opening a string. In 1'000 the apostrophe and one zero are blanked and the scan
            // goes on from the next zero.
            if (i < n && text.at(i) == QLatin1Char('\\'))
                blank(text.at(i++));
            if (i < n)
                blank(text.at(i++));
            if (i < n && text.at(i) == QLatin1Char('\''))
                blank(text.at(i++));
        } else {
            // Copied characters bypass blank, so their line breaks are counted here.
            if (c == QLatin1Char('\n'))
                ++line;
            out.code.append(c);
            ++i;
        }
    }
    return out;
}

int lineAt(const QString &code, qsizetype offset)
{
    return int(code.left(offset).count(QLatin1Char('\n'))) + 1;
}

// A file that cannot be opened reads as empty text, so callers find nothing in it instead of
// failing.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

/// The files of the app folder with `suffixes`, relative to it, sorted.
QStringList filesOf(const QDir &app, const QStringList &suffixes)
{
    QStringList files;
    QDirIterator it(app.path(), suffixes, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(app.relativeFilePath(it.next()));
    // The directory walk promises no order; sorting keeps the findings stable from run to run, and
    // also which header wins when two register the same type name.
    files.sort();
    return files;
}

/// The QML types of the module and the files that define them (relative to the app folder).
QHash<QString, QString> typesOf(const QDir &app, const QString &qmldir)
{
    QHash<QString, QString> types;
    // The QML files, as the module names them (a file may carry a name other than its own).
    static const QRegularExpression entry(
        QStringLiteral(R"(^\s*(?:singleton\s+|internal\s+)?([A-Z]\w*)\s+(?:\d+\.\d+\s+)?(\S+\.qml)\s*$)"));
    // Lines of other forms, such as "module App", do not match and are passed over.
    // "AlphaHeaderPanel 1.0 modules/alpha/views/HeaderPanel.qml" maps the module's name, not the
    // file's, to the path.
    for (const QString &line : readAll(qmldir).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            types.insert(match.captured(1), match.captured(2));
    }
    // The C++ types: a class, then QML_ELEMENT (its own name) or QML_NAMED_ELEMENT(name).
    static const QRegularExpression declaration(
        QStringLiteral(R"((\benum\s+)?\b(?:class|struct)\s+(?:[A-Z_]+\s+)?(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{)"
                       R"(|\bQML_ELEMENT\b|\bQML_NAMED_ELEMENT\s*\(\s*(\w+)\s*\))"));
    for (const QString &header : filesOf(app, {QStringLiteral("*.h")})) {
        // Searching the lexed code keeps classes and macros written in comments or strings from
        // registering a type.
        const Lexed lexed = lex(readAll(app.filePath(header)), true);
        // The class most recently opened above a macro; matches come in text order, so a
        // QML_ELEMENT is credited to it.
        QString current;
        for (auto it = declaration.globalMatch(lexed.code); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (!match.captured(2).isEmpty()) {
                // An enum class also fits the pattern, but must not take the place of the class
                // around it, or a QML_ELEMENT further down would register the enum's name.
                if (match.captured(1).isEmpty())
                    current = match.captured(2);
            } else if (!match.captured(3).isEmpty()) {
                types.insert(match.captured(3), header);
            } else if (!current.isEmpty()) {
                types.insert(current, header);
            }
        }
    }
    return types;
}

/// The path in the app folder that `literal` names as QML, if it does: a module URL
/// ("qrc:/qt/qml/App/<path>"), or in a QML file a ".qml" path or an import's folder relative to
/// the file's folder.
std::optional<QString> qmlPathOf(const QString &literal, const QString &folder, bool relativeToo)
{
    static const QRegularExpression moduleUrl(QStringLiteral(R"(^(?:qrc)?:?/*qt/qml/App/(.+)$)"));
    const QRegularExpressionMatch match = moduleUrl.match(literal);
    if (match.hasMatch())
        return QDir::cleanPath(match.captured(1));
    // A colon marks a URL or resource path outside the module and a leading slash an absolute
    // path; neither is relative to the file's folder.
    if (!relativeToo || literal.contains(QLatin1Char(':')) || literal.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // From modules/alpha/views, "../../beta/views/BetaRow.qml" becomes
    // "modules/beta/views/BetaRow.qml", a form ownerOf can split.
    const QString path = QDir::cleanPath(folder.isEmpty() ? literal : folder + QLatin1Char('/') + literal);
    // A path that still climbs after cleaning leaves the app folder, where no owner is defined.
    if (path.startsWith(QLatin1String("..")))
        return std::nullopt;
    return path;
}

} // namespace

Report check(const QString &appDir, const QString &qmldir)
{
    Report report;
    const QDir app(appDir);
    const QHash<QString, QString> types = typesOf(app, qmldir);
    report.types = int(types.size());

    // Judges one use and records it if refused. A target of no known layer is dropped, since there
    // is no owner to compare with.
    auto use = [&](const QString &file, const Owner &user, int line, const QString &what, const QString &target) {
        const std::optional<Owner> used = ownerOf(target);
        if (!used)
            return;
        const QString why = refusal(user, *used);
        // The last four values are filled in by a single arg call, so a percent sign with a digit
        // inside a quoted literal is not taken for a place marker.
        if (!why.isEmpty())
            report.findings.append(QStringLiteral("app/%1:%2: %3, of %4 (app/%5): %6")
                                       .arg(file)
                                       .arg(line)
                                       .arg(what, describe(*used), target, why));
    };
    auto ownerOrFinding = [&](const QString &file) -> std::optional<Owner> {
        std::optional<Owner> owner = ownerOf(file);
        if (!owner)
            report.findings.append(QStringLiteral("app/%1: a folder of no known layer").arg(file));
        return owner;
    };

    // A name right after a dot, a dollar sign or a word character is no match: in AppTheme.primary
    // only AppTheme is looked up.
    static const QRegularExpression typeName(QStringLiteral(R"((?<![\w.$])([A-Z]\w*)\b)"));
    static const QRegularExpression inlineComponent(QStringLiteral(R"(\bcomponent\s+([A-Z]\w*)\s*:)"));
    static const QRegularExpression importLine(QStringLiteral(R"(^\s*import\b)"));
    for (const QString &file : filesOf(app, {QStringLiteral("*.qml")})) {
        ++report.qmlFiles;
        const std::optional<Owner> user = ownerOrFinding(file);
        if (!user)
            continue;
        // A file at the top, such as AppRoot.qml, has the path "."; qmlPathOf expects an empty
        // folder for it.
        const QString folder = QFileInfo(file).path() == QLatin1String(".") ? QString() : QFileInfo(file).path();
        const Lexed lexed = lex(readAll(app.filePath(file)), false);
        // Names that mean something in this file before the module is asked: its inline components
        // and the QML files beside it.
        QSet<QString> local;
        for (auto it = inlineComponent.globalMatch(lexed.code); it.hasNext();)
            local.insert(it.next().captured(1));
        // A name found in the file's own folder is that folder's file, whatever the module holds.
        for (const QString &sibling : QDir(app.filePath(folder.isEmpty() ? QStringLiteral(".") : folder))
                                          .entryList({QStringLiteral("*.qml")}, QDir::Files))
            local.insert(QFileInfo(sibling).completeBaseName());
        // A type is reported once per file, at its first mention.
        QSet<QString> reported;
        for (auto it = typeName.globalMatch(lexed.code); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString name = match.captured(1);
            if (local.contains(name) || !types.contains(name) || reported.contains(name))
                continue;
            reported.insert(name);
            use(file, *user, lineAt(lexed.code, match.capturedStart(1)), QStringLiteral("uses %1").arg(name),
                types.value(name));
        }
        const QStringList codeLines = lexed.code.split(QLatin1Char('\n'));
        for (const auto &[literal, line] : lexed.strings) {
            // The literal itself is blanked in codeLines but the import keyword before it remains,
            // which tells an import from a loaded path.
            const bool imported = importLine.match(codeLines.value(line - 1)).hasMatch();
            // An import may name a folder, so it skips the test for a QML path; other strings,
            // such as a label reading "BetaRow", are dropped here.
            if (!imported && !literal.endsWith(QLatin1String(".qml"))
                && !literal.contains(QLatin1String("qt/qml/App/")))
                continue;
            if (const std::optional<QString> path = qmlPathOf(literal, folder, true))
                use(file, *user, line, QStringLiteral("%1 \"%2\"").arg(imported ? u"imports" : u"loads", literal),
                    *path);
        }
    }

    for (const QString &file : filesOf(app, {QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        ++report.cppFiles;
        const std::optional<Owner> user = ownerOrFinding(file);
        if (!user)
            continue;
        // The loop binds to a member of the temporary Lexed, which keeps it alive until the loop
        // ends.
        for (const auto &[literal, line] : lex(readAll(app.filePath(file)), true).strings) {
            // With relative paths off, only module URLs count in C++, and the empty folder is
            // never used.
            if (const std::optional<QString> path = qmlPathOf(literal, QString(), false))
                use(file, *user, line, QStringLiteral("loads \"%1\"").arg(literal), *path);
        }
    }
    return report;
}

} // namespace qml_boundaries
