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
    int municipios = 0;  // MUNIC.DB rows written (changed or added)
    int estados = 0;     // UF.DB rows written
};

// Copies ZLV_MUNICIPIOS into MUNIC.DB (a municipality found by its code is changed, any
// other added) and ZLV_UF into UF.DB (a state found by its code, else by its abbreviation,
// is changed, any other added); values without surrounding blanks, cut to the local
// columns' widths. Local rows the reference lacks stay. Each row is written as it is read:
// a failure (common::ReferenceError, store::Error) leaves the rows already written.
ImportCounts importReferenceLists(const std::shared_ptr<store::Database>& company,
                                  common::ReferenceDatabase& reference, CorrectionProgress& progress);

struct CorrectionCounts {
    int principal = 0;  // main-address codes written
    int entrega = 0;    // delivery-address codes written
    int skipped = 0;    // addresses of clients the operator let go while another held them
    bool stopped = false;
};

// Every row of CLIFOR (every branch, key order): the main address (ESTADO, CIDADE) and the
// delivery address (EST_ENT, CID_ENT) each get the code of the municipality of that name
// (compared in upperAscii) within the state whose abbreviation equals the address's state
// exactly (both without surrounding blanks); the state's code (UF.DB coUF) and the first two digits of the municipality's
// code must agree. An address without a match keeps its code. A client held by another
// workstation brings the lock dialog; let go, that address keeps its code and the run
// goes on. A municipality code whose first two characters are not a number stops the run
// with "'xx' is not a valid integer value" (std::runtime_error) before any client changes.
CorrectionCounts correctMunicipalityCodes(const std::shared_ptr<store::Database>& company,
                                          CorrectionProgress& progress);

}  // namespace consult
