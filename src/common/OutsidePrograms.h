#pragma once
#include <QString>
#include <memory>

namespace store {
class Database;
}

namespace common {

class ReferenceDatabase;

// Starts a program and waits, without a time limit, until it ends. The parameter text
// is split into arguments as a command line would be (blanks separate them, double
// quotes keep blanks inside one); the program runs in its own folder. True when it was
// started (whatever it ended with); false at once when it could not be, the operator told
// which program and why (not found, not executable, the system's words).
// `showMode` is how the caller wants the program's window shown; a program here opens
// its windows as it likes, so it is not passed on.
bool ExecutaEEspera(const QString& programa, const QString& parametros, int showMode = 1);

// The path of a state's public SINTEGRA query page on its tax office's host, for the 27
// abbreviations (as given: upper case); empty for any other text.
QString sintegraPath(const QString& uf);

// Opens the state's SINTEGRA page: the host is the setting `sintegra/<UF>` (for example
// sintegra/RS = https://www.sefaz.rs.gov.br), followed by the state's path. With the
// setting `outside/browser` (a program) the browser is started with the address as its
// argument; without it the desktop's browser opens it. Any other text does nothing; a
// state whose host is not set tells the operator which setting is missing; a browser
// that does not start, or an address that does not open, is told as the doors tell it.
void PaginaSintegra(const QString& uf);

// The credit-bureau consultation program for a client of the branch: in suite-launched
// mode with permission control the operator needs "AcessoConsEquifaxAuto" (told when
// refused). The program is the file named by the setting `outside/bureauProgram` in the
// suite folder (paths/suite); it is started, not waited for, in this program's folder
// (paths/program) with the arguments 0, the branch and the client's code. Without the
// setting the operator reads "Aplicativo não localizado..."; a program that is not there
// or does not start is told with its path and why. True when it was started.
bool ConsultaBureau(int codCliente, int filial);
bool ConsultaBureau(int codCliente);  // the branch of the login

// What a country-list update did.
struct CountryCounts {
    int added = 0;        // countries of the list added (kept)
    int updated = 0;      // countries of the list renamed (kept)
    int gravados = 0;     // rows of PAISES.DB written and kept, the upper-cased names among them
    int naoGravados = 0;  // rows written but not kept: one whose write failed, those of a commit that failed
    QString failure;      // why the update stopped (the engine's words); empty when it went to its end
    bool cancelled = false;  // it stopped because the operator gave up waiting on the reference server
};

// Copies the reference list of countries (zlv_paises: Cod_pais, Nome_pais) into the
// company's PAISES.DB: a country whose code is there gets the reference's name, any
// other is added; then every name of PAISES.DB is put in upper case (the list's names are
// written in upper case at once). Rows are committed many at a time and before the
// operator is asked anything (a row held by another workstation brings the lock dialog;
// let go, it is left as it is). A failure (ReferenceError, store::Error) stops the update:
// the rows written before it stay, and the counts say which were kept.
CountryCounts updateCountries(const std::shared_ptr<store::Database>& company, ReferenceDatabase& reference);

// The register's button: updates the countries of the company open through ZELVAR from
// the reference database of the settings, then tells the operator the counts
// ("Ok, procedimento concluído! Paises Adicionados: …"). A failure is shown with the
// engine's words, after "N países gravados; M não gravados: " when anything was written
// before it; false then. While the server is awaited the operator may give up
// ("Cancelar"): nothing was written then, and nothing more is said.
bool AtualizaPaises();

}  // namespace common
