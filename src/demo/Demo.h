#pragma once
#include <QList>
#include <QString>

// The demonstration installation: a suite install directory with a company catalogue,
// the program's directory, and one data directory per company with every table of the
// schema registry and sample rows. Everything goes under the current home folder
// (desktop::Paths); the tables must be registered before.
namespace demo {

struct DemoCompany {
    int codigo;
    QString nome;
    QString diretorio;  // suite-relative, as the catalogue stores it
    int grupo;
    int loja;           // 0: the main company
    int branches;
    bool clienteUnico = false;  // shares its clients with the other companies that do
    int fatModNf = 0;           // the installation of every branch
};
QList<DemoCompany> demoCompanies();

// Operators and access codes the demo writes, with their passwords in the clear (for the
// people trying the program; the tables hold only hashes).
struct DemoLogin {
    QString codigo;
    QString senha;
    QString nivel;
};
QList<DemoLogin> demoOperators();
struct DemoAccessCode {
    int codigo;
    QString descricao;
    QString senha;  // empty: the code is open
    bool identificaUsuario;
};
QList<DemoAccessCode> demoAccessCodes();

// Creates the installation. Refuses (std::runtime_error) when the home folder already
// holds a company catalogue with companies.
void createInstallation();

// Appends `count` clients (CLIFOR and CLIFOR2 rows) to the first company of the catalogue,
// branch 1 first, codes after the highest code of the branch, the next branch when a
// branch's six-digit codes run out. One transaction. Returns the number of clients written.
qint64 buildClientRegister(qint64 count);

}  // namespace demo
