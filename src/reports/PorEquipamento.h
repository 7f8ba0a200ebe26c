#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Which clients own which equipment: the client units of branch 1, grouped by the client's
// salesperson, the equipment, its type, its brand and its model, each optionally narrowed
// to one code. A 132-column text report; a new group prints its heading lines but does not
// start a page.
namespace reports {

inline const QString kTodosEquipamentos = QStringLiteral("0000-TODOS");
inline const QString kTodasMarcas = QStringLiteral("0000-TODAS");

// What the report's window holds, as typed: the five list entries, each starting with a
// code (six digits for the salesperson, four for the others; 0 means every one).
struct PorEquipamentoRequest {
    int filial = 1;  // the client units and the catalogue live on branch 1
    QString vendedor = QStringLiteral("000000-TODOS");
    QString equipamento = kTodosEquipamentos;
    QString tipo = kTodosEquipamentos;
    QString marca = kTodasMarcas;
    QString modelo = kTodosEquipamentos;
};

// The codes read from the entries; 0 leaves that level unfiltered.
struct PorEquipamentoFiltro {
    int filial = 1;
    int vendedor = 0;
    int equipamento = 0;
    int tipo = 0;
    int marca = 0;
    int modelo = 0;
};

// What the listing says, once, for a company whose equipment tables were never created.
inline const QString kSemEquipamentos =
    QStringLiteral("Esta empresa não tem equipamentos cadastrados: não há clientes por equipamento a listar.");

// Whether the open company has the equipment catalogue and the client units (a company
// that never used the equipment windows has none of them).
bool equipmentTablesExist();
// Without the equipment tables: tells the operator, once, that there is nothing to list,
// and gives false.
bool checkEquipmentTables();

// A list entry's code: its first `width` characters, or, for a code wider than the list's
// prefix ("12345-COMPRESSOR"), every character before the "-". Not a whole number: the
// standard message "'x' is not a valid integer value" and nullopt.
std::optional<int> entryCode(const QString& entry, int width);
// The five codes of the request; the first one that is not a number stops with its message.
std::optional<PorEquipamentoFiltro> readFiltro(const PorEquipamentoRequest& request);

// A catalogue entry: the code as four digits (more when it has more), "-" and the description.
QString catalogueEntry(int code, const QString& descricao);
// "0000-TODOS" followed by the equipment of the branch in code order. Throws store::Error.
QStringList equipamentoEntries(int filial);
enum class Catalogo { Tipo, Marca, Modelo };
// "0000-TODOS" (brands: "0000-TODAS") followed by the types, brands or models in code
// order. Throws store::Error.
QStringList catalogueEntries(Catalogo catalogo);

// One client unit as the listing prints it.
struct ClienteEquipamento {
    int codVende = 0, codEquip = 0, codTipo = 0, codMarca = 0, codModelo = 0;
    QString nomeVende, nomeEquip, nomeTipo, nomeMarca, nomeModelo;
    int codCliente = 0;
    QString nome, cidade, telefone;
};

// The units of the branch whose client has a salesperson and whose equipment, type, brand
// and model exist, narrowed by the filter, ordered by salesperson, equipment, type, brand,
// model and client name. Throws store::Error.
QList<ClienteEquipamento> readClientesPorEquipamento(const PorEquipamentoFiltro& filtro);

// Writes the rows as pages into the engine's buffer (the output is already open).
void layoutClientesPorEquipamento(const QList<ClienteEquipamento>& rows);

// Reads the rows and runs the pages, from opening the output to the closing character 18,
// with the print state the print dialog left. Returns whether the listing was printed (no
// rows prints no page but counts); a read failure shows its message.
bool printPorEquipamento(const PorEquipamentoFiltro& filtro);

// The command line's "porequipamento" (reports/CommandLine.h), on branch 1 as the window:
//   [--vendedor N] [--equipamento N] [--tipo N] [--marca N] [--modelo N]  (0 or absent: all)
void registerPorEquipamentoCommand();

}  // namespace reports
