#pragma once
#include <QString>
#include <array>

namespace shell {

// One company slot: store number as "%2.2d", data directory, name.
struct CompanySlot {
    QString loja;
    QString diretorio;
    QString nome;
    bool empty() const { return loja.isEmpty(); }
};

// Where and as whom the program works. One per process, plain values.
struct LoginContext {
    bool OsExec = false;
    bool ControlaPermissoes = false;
    QString BaseLogin;  // login database directory, ends with the separator
    QString Usuario;
    QString Nivel;
    QString DirDados;   // company data directory, no trailing separator
    int Loja = 0;
    int Grupo = 0;
    bool ClienteUnico = false;
    int QtdEmpresas = 0;
    std::array<CompanySlot, 50> Empresas{};
    QString DirMatriz;
    int Filial = 0;
    QString FilialNome;
    QString NomeSistema;
    int FatModNf = 0;
    bool TermServ = false;

    void reset() { *this = LoginContext{}; }
};

LoginContext& loginContext();

}  // namespace shell
