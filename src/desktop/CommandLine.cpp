/*
 * Turns each command's CommandSyntax into Qt parser options and into Portuguese help text.
 * CommandWords registers the syntax's options plus help/h and parses the words behind a program
 * name it prepends. On failure it rescans the raw words to reword Qt's English error; otherwise it
 * checks for surplus positional words. synopsis, usage, help and refusal all build on the same
 * syntax, and helpEntry wraps each description into the column past its term. Hidden options are
 * parsed but left out of the synopsis and the help.
 */
#include "desktop/CommandLine.h"

#include <QCommandLineOption>

namespace desktop {

namespace {

// Terms are padded to 22 characters, so each wrapped description line gets 80 - 22 = 58
// characters.
const int kDescriptionColumn = 22;
const int kWidth = 80;

// Greedy word wrap on single spaces, with runs of spaces collapsing. A line breaks before a word
// that would push it past width, and a word longer than width stays whole on its own line. Empty
// or all-blank text gives an empty list. With width 10, "aa bbb cccc" gives "aa bbb" (6
// characters); then 6+1+4 = 11 > 10, so "cccc" starts the next line.
QStringList wrapped(const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Not in any syntax's options: help() appends it to every command's list, optionNamed recognises
// it, and CommandWords registers it separately with the short name h.
const CommandOption kHelpOption{QStringLiteral("help"), {}, QStringLiteral("mostra esta ajuda e termina")};

// The option a word names ("--into", "--into=x", "-into"), or null.
const CommandOption* optionNamed(const CommandSyntax& syntax, const QString& bare)
{
    // Both spellings map to the shared entry, which has no value name, so "--help=x" is reported
    // as taking no value.
    if (bare == QLatin1String("help") || bare == QLatin1String("h"))
        return &kHelpOption;
    for (const CommandOption& o : syntax.options)
        if (o.name == bare)
            return &o;
    return nullptr;
}

// Strips two leading dashes, or else one character, and drops everything from the first '='. Both
// "--into=x" and "-into" give "into". It is only called on words that start with '-'.
QString bareName(const QString& word)
{
    return word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
}

}  // namespace

// A term shorter than the column is padded to it, and the first description line follows on the
// same line. A longer term ends its own line, and every description line is indented by 22 spaces.
// An empty description leaves only the indented term. For example, "  --into PASTA" (14
// characters) is padded to 22 and the text follows it.
QString helpEntry(const QString& term, const QString& description)
{
    QString out = QStringLiteral("  ") + term;
    const QStringList lines = wrapped(description, kWidth - kDescriptionColumn);
    if (lines.isEmpty())
        return out + u'\n';
    const QString indent(kDescriptionColumn, QLatin1Char(' '));
    if (out.size() < kDescriptionColumn)
        out = out.leftJustified(kDescriptionColumn);
    else
        out += u'\n' + indent;
    return out + lines.join(u'\n' + indent) + u'\n';
}

QString optionTerm(const CommandOption& option)
{
    return QStringLiteral("--") + option.name + (option.valueName.isEmpty() ? QString() : u' ' + option.valueName);
}

// Arguments come before options, each in declaration order, and optional ones are bracketed.
// Hidden options are left for usageTail to show.
QString CommandSyntax::synopsis() const
{
    QStringList words{name};
    for (const CommandArgument& a : arguments)
        words << (a.optional ? u'[' + a.name + u']' : a.name);
    for (const CommandOption& o : options) {
        if (!o.hidden)
            words << (o.required ? optionTerm(o) : u'[' + optionTerm(o) + u']');
    }
    if (!usageTail.isEmpty())
        words << usageTail;
    return words.join(u' ');
}

QString CommandSyntax::usage() const
{
    return QStringLiteral("Uso: vocalvenda [--home PASTA] ") + synopsis();
}

QString CommandSyntax::help() const
{
    // The summary is the second half of a sentence in the program's list; here it stands alone.
    QString paragraph = summary;
    // Guards the index: indexing an empty summary would be out of range.
    if (!paragraph.isEmpty())
        paragraph[0] = paragraph[0].toUpper();
    QString out = usage() + QStringLiteral("\n\n") + wrapped(paragraph, kWidth).join(u'\n') + u'\n';
    if (!arguments.isEmpty()) {
        out += QStringLiteral("\nArgumentos:\n");
        for (const CommandArgument& a : arguments)
            out += helpEntry(a.name, a.description);
    }
    // The heading is written even when the syntax has no options of its own, because --help is
    // always listed under it.
    out += QStringLiteral("\nOpções:\n");
    for (const CommandOption& o : options) {
        if (!o.hidden)
            out += helpEntry(optionTerm(o), o.description);
    }
    return out + helpEntry(optionTerm(kHelpOption), kHelpOption.description);
}

QStringList CommandSyntax::refusal(const QString& why) const
{
    // Two lines: the reason, prefixed with the program and command name, and then the usage.
    return {QStringLiteral("vocalvenda ") + name + QStringLiteral(": ") + why, usage()};
}

CommandWords::CommandWords(const CommandSyntax& syntax, const QStringList& words, bool stopAtFirstArgument)
{
    // "-home" is "--home", as many programs of the desktop read it; no bundles of letters.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // With stopAtFirstArgument, Qt treats every word after the first positional one as positional.
    // Those words stay unread, for the command word and its own words.
    parser_.setOptionsAfterPositionalArgumentsMode(stopAtFirstArgument ? QCommandLineParser::ParseAsPositionalArguments
                                                                       : QCommandLineParser::ParseAsOptions);
    for (const CommandOption& o : syntax.options) {
        QCommandLineOption option(o.name);
        if (!o.valueName.isEmpty())
            option.setValueName(o.valueName);
        parser_.addOption(option);
    }
    // Registered under both names, so isSet("help") is true for "-h" as well.
    parser_.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // Qt's parser takes the first word as the program's name.
    if (!parser_.parse(QStringList{QStringLiteral("vocalvenda")} + words)) {
        // The surplus check below is skipped on a parse failure, and error_ holds the reworded
        // message instead.
        error_ = describeFailure(syntax, words, stopAtFirstArgument);
        return;
    }
    const QStringList given = parser_.positionalArguments();
    // Skipped with stopAtFirstArgument, since every later word then lands in the positional list.
    // With two declared arguments, the words "a b c" report "argumento a mais: c".
    if (!stopAtFirstArgument && !syntax.moreArguments && given.size() > syntax.arguments.size())
        error_ = QStringLiteral("argumento a mais: ") + given.at(syntax.arguments.size());
}

bool CommandWords::helpAsked() const
{
    return parser_.isSet(QStringLiteral("help"));
}

bool CommandWords::isSet(const QString& option) const
{
    return parser_.isSet(option);
}

QString CommandWords::value(const QString& option) const
{
    return parser_.value(option);
}

// Qt's parser says what went wrong in English; the same, in the operator's words and
// with the option as it was typed.
QString CommandWords::describeFailure(const CommandSyntax& syntax, const QStringList& words,
                                      bool stopAtFirstArgument) const
{
    // Walks the raw words in order and stops at "--" and, with stopAtFirstArgument, at the first
    // positional word. The first faulty option met is the one reported.
    const QStringList unknown = parser_.unknownOptionNames();
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QLatin1String("--"))
            break;
        // A lone "-" counts as a positional word, like any word without a leading dash.
        if (!w.startsWith(QLatin1Char('-')) || w.size() < 2) {
            if (stopAtFirstArgument)
                break;
            continue;
        }
        // Keeps the dashes as typed, so "-into=x" is reported as "-into" and matches what the
        // operator wrote.
        const QString typed = w.section(QLatin1Char('='), 0, 0);
        const QString bare = bareName(w);
        if (unknown.contains(bare))
            return QStringLiteral("opção desconhecida: ") + typed;
        const CommandOption* option = optionNamed(syntax, bare);
        if (!option)
            continue;
        const bool withValue = w.contains(QLatin1Char('='));
        if (option->valueName.isEmpty() && withValue)
            return QStringLiteral("a opção ") + typed + QStringLiteral(" não leva valor");
        // A value-taking option written without "=" consumes the next word. A value such as "-x"
        // is therefore not mistaken for an option.
        if (!option->valueName.isEmpty() && !withValue) {
            if (i + 1 >= words.size())
                return QStringLiteral("a opção ") + typed + QStringLiteral(" precisa de um valor");
            ++i;  // its value, whatever it looks like
        }
    }
    // Unknown names that Qt saw beyond the scan's stopping point are still reported, spelled with
    // two dashes.
    if (!unknown.isEmpty())
        return QStringLiteral("opção desconhecida: --") + unknown.first();
    // Any other failure falls back to Qt's own English text.
    return parser_.errorText();
}

}  // namespace desktop
