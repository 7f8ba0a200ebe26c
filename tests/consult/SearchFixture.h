#pragma once
// A company whose register holds clients of two branches, the alias pointing at it,
// scripted dialogs and modals.

#include "clifor/CliforFixture.h"

#include <QApplication>
#include <QTableView>

#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "store/GridModel.h"

namespace searchfixture {

struct Client {
    int filial;
    int code;
    QString nome;
    QString fantasia;
    QString cidade;
    QString fone;
    QString bairro;
    QString endereco;
};

// Names, cities and districts in mixed case and with accents, two branches, and one
// code used by both branches.
inline const QList<Client> kClients{
    {1, 10, "MARIA SILVA", "LOJA DA MARIA", "PORTO ALEGRE", "5133334444", "CENTRO", "RUA DOS ANDRADAS"},
    {1, 20, "ANA COSTA", "ANA MODAS", "canoas", "5134567890", "Niterói", "AV GUILHERME SCHELL"},
    {2, 10, "BETO SOUZA", "BAR DO BETO", "Porto Alegre", "5130001111", "Menino Deus", "RUA JOSE DE ALENCAR"},
    {1, 30, "ÁLVARO PEREIRA", "ALVARO AUTO PECAS", "CANOAS", "5134440000", "CENTRO", "RUA XV DE JANEIRO"},
    {1, 40, "ANTONIO LIMA", "LIMA E FILHOS", "Caxias do Sul", "5432221111", "São Pelegrino", "RUA SINIMBU"},
    {2, 50, "JOSE DA SILVA", "", "Pelotas", "5332225555", "Centro", "RUA ANDRADE NEVES"},
};

class SearchData : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        for (const Client& c : kClients)
            addClient(c);
    }

    void addClient(const Client& c)
    {
        insertClient(company, c.filial, c.code, c.nome,
                     {{"FANTASIA", c.fantasia},
                      {"CIDADE", c.cidade},
                      {"TELEFONE1", c.fone},
                      {"BAIRRO", c.bairro},
                      {"ENDERECO", c.endereco}});
    }

    // What a grid shows: the titles, and the text of a column in each loaded row.
    static QStringList titles(const QTableView& grid)
    {
        QStringList out;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            out << grid.model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    static QStringList column(const QTableView& grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            out << grid.model()->index(r, col).data().toString();
        return out;
    }
    // The text the grid's current row shows in a column; empty without a current row.
    static QString current(const QTableView& grid, int col)
    {
        const QModelIndex i = grid.currentIndex();
        return i.isValid() ? grid.model()->index(i.row(), col).data().toString() : QString();
    }

    desktop::ScriptedDialogs dialogs;
};

}  // namespace searchfixture
