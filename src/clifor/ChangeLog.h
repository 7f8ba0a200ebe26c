#pragma once
// The fiscal change log of the client register (Sped_AlteraClifor.DB): the previous
// content of a client's identification columns, one row per client and day, for the
// tax authority's participant-change records.
//
// CLIFOR's own hooks keep it, whatever cursor edits a client: when a row goes into edit
// the eleven tracked columns are noted; after a post that the register armed, every
// tracked column whose content changed gets its previous content ("Vazio" when it was
// empty) in the day's log row. A log that cannot be written is told and never undoes
// the client's post, except inside the register's save, which writes the client and its
// log in one transaction (ChangeLogInSave).
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "store/Error.h"

namespace store {
class Database;
class Table;
}  // namespace store

namespace clifor {

// The tracked columns, in the log's order: each CLIFOR column and the log column that
// receives its previous content. CGC feeds "Cnpj" when it has 14 characters, "Cpf"
// otherwise.
struct TrackedColumn {
    const char* clifor;
    const char* log;
};
inline constexpr std::array<TrackedColumn, 11> kTrackedColumns{{{"BAIRRO", "Bairro"},
                                                                {"CGC", "Cnpj"},
                                                                {"CGC", "Cpf"},
                                                                {"Cod_Pais", "Cod_Pais"},
                                                                {"CodMunicipio", "CodMunic"},
                                                                {"COMPLEMENTO", "Complemento"},
                                                                {"ENDERECO", "Endereco"},
                                                                {"INSC_EST", "Ie"},
                                                                {"NOME", "Nome"},
                                                                {"NUMERO", "Numero"},
                                                                {"InscSuframa", "Suframa"}}};

// The text of the tracked columns of a row, in kTrackedColumns' order; CGC fills only
// one of its two slots.
using TrackedValues = std::array<QString, kTrackedColumns.size()>;
TrackedValues trackedValues(const store::Table& clifor);

// What goes into the log for a change from `before` to `now`: the log column and the
// previous content ("Vazio" for empty) of each changed column, in the log's order. The
// tax number is compared with the slot its present length names, and not at all when it
// is now empty. Empty when nothing tracked changed.
struct LoggedChange {
    QString column;
    QString previous;
    bool operator==(const LoggedChange& o) const { return column == o.column && previous == o.previous; }
};
QList<LoggedChange> changesBetween(const TrackedValues& before, const TrackedValues& now);

// The log row's AnoMes: year, "_", two-digit month.
QString anoMes(const QDate& day);

// The armed flag: the next post of CLIFOR writes the log. Every post of CLIFOR disarms.
void armChangeLog();
void disarmChangeLog();
bool changeLogArmed();

// The hooks CLIFOR's definition carries (Tables.cpp).
void changeLogOnEdit(store::Table& clifor);
void changeLogBeforePost(store::Table& clifor);
void changeLogAfterPost(store::Table& clifor);

// The tracked columns noted when `clifor` last went into edit, kept until its next post;
// nothing when none are.
std::optional<TrackedValues> notedChangeLog(const store::Table& clifor);
// Notes `values` for `clifor` as if its row had just gone into edit with them: the
// register's save, when it is undone, puts the row it posted back into edit, and the row
// then stands as it stood before the save.
void noteChangeLog(const store::Table& clifor, const TrackedValues& values);

// The message told when the log cannot be written, before the store's text.
inline constexpr const char* kChangeLogFailure =
    "Falha na gravação do log de alteração de clientes/fornecedores p/ registro 0175 do sped!";

// A log the armed post could not write inside the register's save: thrown from the post
// (the client row written, the save's transaction still open). text() is the message:
// kChangeLogFailure, two line breaks and the store's text.
class ChangeLogFailure : public store::Error {
public:
    using store::Error::Error;
};

// While one lives, the register's save is writing the client: a log the armed post cannot
// write is not told but thrown (ChangeLogFailure), and the save undoes the client's post
// with it and tells it.
class ChangeLogInSave {
public:
    ChangeLogInSave();
    ~ChangeLogInSave();
    ChangeLogInSave(const ChangeLogInSave&) = delete;
    ChangeLogInSave& operator=(const ChangeLogInSave&) = delete;

private:
    bool outer_;
};

// ---- the consult ----

// One column of the consult's grid: caption, log column, width in pixels.
struct ConsultColumn {
    const char* caption;
    const char* column;
    int width;
};
inline constexpr std::array<ConsultColumn, 11> kChangeLogConsultColumns{{{"Data Altera", "Dt_Altera", 80},
                                                                         {"Nome Anterior", "Nome", 240},
                                                                         {"Cod Pais", "Cod_Pais", 70},
                                                                         {"Cnpj", "Cnpj", 100},
                                                                         {"Insc Est", "Ie", 100},
                                                                         {"Cod Municipio", "CodMunic", 100},
                                                                         {"Suframa", "Suframa", 100},
                                                                         {"Endereco", "Endereco", 150},
                                                                         {"Numero", "Numero", 50},
                                                                         {"Complemento", "Complemento", 150},
                                                                         {"Bairro", "Bairro", 150}}};

// The consult's permission, title and panel text.
inline constexpr const char* kChangeLogPermission = "AcessoConsultaLogAlteraClifor";
inline constexpr const char* kChangeLogConsultAction = "Consulta Log Alteração Cliente/Fornecedor";
inline constexpr const char* kChangeLogPanelText = "Log de Alteração de Clientes e Fornecedores :";
QString changeLogConsultCaption(qint64 code, const QString& nome);

// The client's log rows, in the table's key order (by day): the consult's columns as
// the grid shows them (dates as dd/mm/yyyy), one list per row.
QList<QStringList> changeLogRows(const std::shared_ptr<store::Database>& db, int filial, qint64 code);

}  // namespace clifor
