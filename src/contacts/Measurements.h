#pragma once
// Garment measurement sheets of a client (Clifor_MedidasConfec.DB), the colours they are
// made in (Cores.db) and the production tickets printed from a sheet.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "contacts/Choices.h"

namespace store {
class Database;
class Table;
}  // namespace store

namespace contacts {

// Declares the sheets and the colours in the process's schema registry. Safe to call any
// number of times.
void registerMeasurementTables();
QStringList measurementTableNames();
void createMeasurementTables(store::Database& db);

// The sheets' order: by branch and client (rows of one client in the order written).
inline constexpr const char* kSheetsOfClientIndex = "Cliente";

// The colours on offer, by description.
QStringList colourChoices(const std::shared_ptr<store::Database>& db);
// The salespeople of one branch by name (code and name).
QList<Choice> branchSalespeople(const std::shared_ptr<store::Database>& db, int filial);
// The name of a salesperson of the branch; nothing when the branch has no such salesperson.
std::optional<QString> salespersonOfBranch(const std::shared_ptr<store::Database>& db, int filial,
                                           const QVariant& code);

// The colour lines of a sheet: `Cores` holds one colour per line.
QStringList colourLines(const QString& cores);
// `cores` with `colour`, without surrounding blanks, as a new last line.
QString withColour(const QString& cores, const QString& colour);
// `cores` without every line that equals `colour` once surrounding blanks are ignored.
QString withoutColour(const QString& cores, const QString& colour);

// "S"/"N" columns: "Sim" for "S", "Não" for anything else.
QString yesNoText(const QVariant& value);

// ---- production tickets ----

enum class TicketKind { Jacket, Trousers, Suit };

struct TicketField {
    QString label;
    QString value;
};

// A ticket as data: what it shows, in order. The page layout is the printer's business.
struct Ticket {
    TicketKind kind = TicketKind::Jacket;
    QList<TicketField> heading;       // "Talão :", "Data :", "Ref :", size blank, "Entrega :", ...
    QString sizeLabel;                // the heading's blank for the size ("Jaqueta Tamanho :")
    QStringList steps;                // the workshop steps, in order
    QStringList stepBlanks;           // each step's blanks: "Nome:", "Inicio:", "Termino:", "Data:"
    QStringList firstStepBlanks;      // the first step's extra blanks ("1a Cor" ...)
    QList<TicketField> measures;      // label and printed value, in order
    TicketField notes;                // "Obs Jaqueta :" and the text
    QString picture;                  // file name in the suite folder; empty: no picture area
};

// The client the sheet belongs to, as the heading shows it.
struct TicketClient {
    int code = 0;
    QString name;
};

// The ticket of `kind` for the sheet's values (`sheet`: column -> value, as a row or an
// edit buffer holds them). `salesperson`: the name of the sheet's salesperson among the
// branch's, nothing when the branch has none of that code.
Ticket buildTicket(TicketKind kind, const QVariantMap& sheet, const TicketClient& client,
                   const std::optional<QString>& salesperson);

// The first client of the branch (by code) that has sheets, with its name read from
// `clients` (where CLIFOR.DB is); nothing when no client of the branch has one.
std::optional<TicketClient> firstClientWithSheets(const std::shared_ptr<store::Database>& sheets,
                                                  const std::shared_ptr<store::Database>& clients, int filial);

// The demonstration sheets: a few clients of branch 1 with sheets, and the colours.
void fillDemoMeasurements(const std::shared_ptr<store::Database>& db, const QDate& today);

}  // namespace contacts
