#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace store {
class Database;
}

// The steps the module's listings share around the text report engine: reading the values
// typed into the filter fields before anything is opened, starting and ending a run of
// 132-column pages, and the page pieces every heading repeats.
namespace reports {

inline constexpr int kWideReport = 132;

// A whole number; blanks around it are allowed. Anything else is answered with the
// standard message "'x' is not a valid integer value" (an error dialog through
// desktop::dialogs()) and gives nullopt.
std::optional<int> typedInteger(const QString& text);
// A day/month/year date, day first; otherwise "'x' is not a valid date" and nullopt.
std::optional<QDate> typedDate(const QString& text);
QString notADateMessage(const QString& text);
// A code range whose start lies after its end.
inline const QString kCodigoInicialMaior = QStringLiteral("O código inicial é maior que o código final!");

// A failure of the data store while a listing is read: the error dialog with the
// listing's fixed prefix followed by the store's own text.
void showReadError(const std::exception& e);

// The open company's tables, where the alias ZELVAR points.
std::shared_ptr<store::Database> companyDatabase();

// CLIFOR as a statement on `company` reaches it: the register's own table, which some
// installations keep in the main company's directory (clifor/Location.h). While the
// object lives, name() is what the statement writes in place of CLIFOR; the other
// directory is let go at the end, so it must outlive the statements that use it.
class CliforTable {
public:
    explicit CliforTable(std::shared_ptr<store::Database> company);
    ~CliforTable();
    CliforTable(const CliforTable&) = delete;
    CliforTable& operator=(const CliforTable&) = delete;
    const QString& name() const { return name_; }

private:
    std::shared_ptr<store::Database> company_;
    QString attached_;
    QString name_;
};

// Copies the lines chosen in the print dialog into the page length, sets the page width
// to 132, the current line to 99 and the page number to 0;
// opens the output and clears the page buffer.
void beginWideReport();
// Advances the current line by one and writes the character 18 (back to normal print)
// at column 1 of it; outputs the last page and closes the output.
void endWideReport();

// Advances the current line by one and returns it.
int nextLine();
// Whether the current line lies in the page's foot: past the page length minus 4.
bool pageFull();
// A whole line of dashes at `line`, the page width long.
void writeDashes(int line);
// "Vendedor: " and the salesperson's name at column 1 of `line`, under a page's titles.
void writeSalesperson(int line, const QString& nomeVende);

// Note lines at `column`: the first on the current line, each further one on the next
// line. A further line that falls in the page's foot goes on under a new page head
// (`head`, as for a row) instead of running past the page's end, where it would be lost.
void writeNoteLines(const QStringList& lines, int column, const std::function<void()>& head);

// The page breaks of a listing grouped by one key (a salesperson): the first row and the
// first row of each further group start a page, and so does a row that falls in the
// page's foot. Goes by the group's key, so two groups of the same name stay apart, and by
// an explicit flag rather than by a line number, so any page length works.
class GroupPages {
public:
    // Advances the current line to the row's line; calls `head` (which writes the page
    // head and leaves the current line on the first line for rows) when the row starts a
    // page.
    template <class Head>
    void nextRow(int group, Head head)
    {
        const bool newGroup = !sameGroup(group);
        group_ = group;
        started_ = true;
        nextLine();
        if (newGroup || pageFull())
            head();
    }
    bool sameGroup(int group) const { return started_ && group_ == group; }

private:
    bool started_ = false;
    int group_ = 0;
};

}  // namespace reports
