#pragma once
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

// The program's commands (vocalvenda [--home PASTA] <comando> ...). Each command describes
// its words once, in a CommandSyntax: Qt's parser reads the command line from that
// description, and the command's help (`vocalvenda <comando> --help`, and its entry in
// `vocalvenda --help`) is written from the same description, in Portuguese.
namespace desktop {

struct CommandArgument {
    QString name;         // as the usage shows it: "ORIGEM"
    QString description;  // one sentence
    bool optional = false;
};

struct CommandOption {
    QString name;         // without the dashes: "into"
    QString valueName;    // "PASTA"; empty for an option without a value
    QString description;  // one sentence
    bool required = false;  // shown without brackets in the usage (the command checks it)
    bool hidden = false;    // read, but neither in the usage nor in the list (the tail shows it)
};

struct CommandSyntax {
    QString name;                      // the command word(s): "restore", "report agenda"
    QString summary;                   // what it does, a paragraph
    QList<CommandArgument> arguments;  // the words without dashes, in order
    QList<CommandOption> options;      // its own options; --help (-h) is every command's
    QString usageTail;                 // written after the generated synopsis ("[--opcao VALOR]...")
    bool moreArguments = false;        // words past `arguments` are taken (and left unread)

    // "restore ARQUIVO [--into PASTA] [--force]"
    QString synopsis() const;
    // "Uso: vocalvenda [--home PASTA] restore ARQUIVO [--into PASTA] [--force]"
    QString usage() const;
    // The usage, the summary, the arguments and the options, each described.
    QString help() const;
    // The refusal of a wrong command line: "vocalvenda <name>: <why>" and the usage line.
    QStringList refusal(const QString& why) const;
};

// A term and its description as the help lists them: the term indented by two, the
// description from column 24 (on the next line when the term is longer), wrapped at 80.
QString helpEntry(const QString& term, const QString& description);
// The option as the help lists it: "--into PASTA".
QString optionTerm(const CommandOption& option);

// The words after the command word, read by Qt's parser with the syntax's options.
// Options may come before or after the other words; "--" ends the options.
class CommandWords {
public:
    // `stopAtFirstArgument`: the words after the first one without dashes are left as
    // they are (the program's own options, before a command word and its words).
    CommandWords(const CommandSyntax& syntax, const QStringList& words, bool stopAtFirstArgument = false);

    bool helpAsked() const;
    // Empty when Qt's parser read the words and none was left over (unless the syntax takes
    // more arguments); otherwise, in
    // Portuguese: "opção desconhecida: --x", "a opção --into precisa de um valor",
    // "a opção --force não leva valor", "argumento a mais: x".
    const QString& error() const { return error_; }
    bool isSet(const QString& option) const;
    QString value(const QString& option) const;  // the last one given; empty when absent
    // The words without dashes (after the first one, with stopAtFirstArgument, every word).
    QStringList arguments() const { return parser_.positionalArguments(); }

private:
    QString describeFailure(const CommandSyntax& syntax, const QStringList& words, bool stopAtFirstArgument) const;

    QCommandLineParser parser_;
    QString error_;
};

}  // namespace desktop
