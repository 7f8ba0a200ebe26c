#pragma once
#include <QString>
#include <memory>

namespace store {
class Database;
}
namespace common {
class ReferenceDatabase;
}

namespace consult {

// The official municipality codes of the clients' and suppliers' addresses (CLIFOR's
// CodMunicipio for the main address, CodMuniEnt for the delivery address), found by
// city name and state in the company's municipality list (MUNIC.DB) and states (UF.DB),
// which can first be refreshed from the maker's reference database.

// Upper case as the matching does it: only the letters a to z change; accented letters
// stay as they are ("são" gives "SãO").
QString upperAscii(const QString& text);

// How far a run has gone, and whether the operator wants it to stop. The window moves
// its bars and lets the screen breathe here.
class CorrectionProgress {
public:
    virtual ~CorrectionProgress() = default;
    virtual void importing(int done, int total) { (void)done, (void)total; }       // the reference rows
    virtual void municipalities(int done, int total) { (void)done, (void)total; }  // the working list
    virtual void clients(int done, int total) { (void)done, (void)total; }         // CLIFOR's rows
    // Asked between clients: true stops the run there (what was written stays).
    virtual bool stopRequested() { return false; }
};

struct ImportCounts {
    int municipios = 0;   // MUNIC.DB rows written and kept (changed or added)
    int estados = 0;      // UF.DB rows written and kept
    int naoGravados = 0;  // rows written but not kept: one whose write failed, those of a commit that failed
    QString failure;      // why the import stopped (the engine's words); empty when it went to its end
    bool cancelled = false;  // it stopped because the operator gave up waiting on the reference server
};

// Copies ZLV_MUNICIPIOS into MUNIC.DB (a municipality found by its code is changed, any
// other added) and ZLV_UF into UF.DB (a state found by its code, else by its abbreviation,
// is changed, any other added); values without surrounding blanks, cut to the local
// columns' widths. Local rows the reference lacks stay. Rows are committed many at a time
// and before the operator is asked anything (a row held by another workstation brings the
// lock dialog; let go, it is left as it is). A failure (the server, the store) stops the
// import: the rows written before it stay, and the counts say which were kept. So does the
// operator giving up while the server is awaited (`cancelled`).
ImportCounts importReferenceLists(const std::shared_ptr<store::Database>& company,
                                  common::ReferenceDatabase& reference, CorrectionProgress& progress);
// What the operator is told of an import that stopped: the engine's words alone when it
// wrote nothing, else "N municípios e M estados importados; K não gravados: " and them.
QString importFailureText(const ImportCounts& counts);

struct CorrectionCounts {
    int clientes = 0;     // clients whose codes were written and kept
    int principal = 0;    // main-address codes written and kept
    int entrega = 0;      // delivery-address codes written and kept
    int naoGravados = 0;  // clients written but not kept: one whose write failed, those of a commit that failed
    int skipped = 0;      // addresses of clients the operator let go while another held them
    bool stopped = false;
    QString failure;      // why the run stopped before its end (the store's words); empty when it did not
};

// Every row of CLIFOR (every branch, key order): the main address (ESTADO, CIDADE) and the
// delivery address (EST_ENT, CID_ENT) each get the code of the municipality of that name
// (compared in upperAscii) within the state whose abbreviation equals the address's state
// exactly (both without surrounding blanks); the state's code (UF.DB coUF) and the first
// two digits of the municipality's code must agree. An address without a match keeps its
// code. A client whose codes change is locked, then worked out again as it stands once
// locked, and written through its lock; clients are committed many at a time, and before
// the operator is asked anything. A client held by another workstation brings the lock
// dialog; let go, that address keeps its code and the run goes on.
// A municipality code whose first two characters are not a number stops the run with
// "'xx' is not a valid integer value" (std::runtime_error) before any client changes. A
// failure during the run stops it there: what was written before stays, and the counts
// say what was kept (`failure` set).
CorrectionCounts correctMunicipalityCodes(const std::shared_ptr<store::Database>& company,
                                          CorrectionProgress& progress);
// What the operator is told of a run that stopped on a failure:
// "N clientes corrigidos; M não gravados: " followed by the failure's words.
QString correctionFailureText(const CorrectionCounts& counts);

}  // namespace consult
