/*
 * Test base for the equipment code: it opens the company from CompanyData, adds the equipment
 * tables, and checks on TearDown that every scripted dialog went as expected. Data helpers write
 * rows straight into the tables by name through insertRow and insertClient, so tests need no
 * window to build their data. Reader helpers give a table's rows as joined text and a grid's
 * titles, cells, current cell and marked titles; column() drains incremental fetching before
 * counting rows. addCatalogue's codes and descriptions are the data that most tests' expected
 * values come from.
 */
#pragma once
// A company holding the client register and the equipment tables, the alias pointing at
// it, and scripted dialogs. Helpers write catalogue rows and units directly.

#include "clifor/CliforFixture.h"

#include <QAbstractItemModel>
#include <QTableView>

#include "contacts/EquipmentTables.h"
#include "desktop/ScriptedDialogs.h"

namespace equipfixture {

class EquipmentData : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        // Runs after the base SetUp, because the tables are created in the company that the base
        // opens.
        contacts::createEquipmentTables(*company);
    }
    void TearDown() override
    {
        // Any unexpected, unanswered or mismatched dialog reported by the script fails the test,
        // with all messages joined into one line.
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
    }

    void addType(int code, const QString& d) { insertRow(company, "EquiTipo.db", {{"Codigo", code}, {"Descricao", d}}); }
    void addBrand(int code, const QString& d) { insertRow(company, "EquiMarc.db", {{"Codigo", code}, {"Descricao", d}}); }
    void addModel(int code, const QString& d, int brand)
    {
        insertRow(company, "EquiMode.db", {{"Codigo", code}, {"Descricao", d}, {"Cod_Marca", brand}});
    }
    // An entry of branch 1 (or `filial`); a zero code leaves that column empty.
    void addEntry(int code, const QString& d, int tipo, int marca, int modelo, int filial = 1,
                  const QString& vazao = {}, const QString& pressao = {})
    {
        // Vazao and Pressao are always written, with empty text unless given.
        QVariantMap row{{"Filial", filial}, {"Cod_Equip", code}, {"Descricao", d}, {"Vazao", vazao}, {"Pressao", pressao}};
        if (tipo)
            row.insert("Cod_Tipo", tipo);
        if (marca)
            row.insert("Cod_Marca", marca);
        if (modelo)
            row.insert("Cod_Modelo", modelo);
        insertRow(company, "Equipto2.db", row);
    }
    // A unit: client, its sequence number, the catalogue entry it names and a serial number, in
    // branch 1 unless `filial` says otherwise.
    void addUnit(int client, int seq, int equip, const QString& serie = {}, int filial = 1)
    {
        insertRow(company, "EquipCli.db",
                  {{"Filial", filial}, {"Cod_CliFor", client}, {"Seq_Equip", seq}, {"Cod_Equip", equip}, {"NumSerie", serie}});
    }
    // Sistema "0" by default; the tests give "1" to a supplier, which the client lists leave out.
    void addClient(int filial, int code, const QString& nome, const QString& cidade, const QString& sistema = "0")
    {
        insertClient(company, filial, code, nome, {{"CIDADE", cidade}, {"Sistema", sistema}});
    }

    // A small catalogue: types, two brands with their models, four complete entries and
    // one whose model is missing.
    void addCatalogue()
    {
        // Types 1 Compressor, 2 secador (lower case, to test case-blind order), 3 Filtro. Brand 1
        // Schulz owns models 1 MSV 20 and 2 CSL 10, and brand 2 Atlas owns model 3 GA 30.
        addType(1, "Compressor");
        addType(2, "secador");
        addType(3, "Filtro");
        addBrand(1, "Schulz");
        addBrand(2, "Atlas");
        addModel(1, "MSV 20", 1);
        addModel(2, "CSL 10", 1);
        addModel(3, "GA 30", 2);
        // Only entry 1 carries Vazao and Pressao. Entry 5 has no model, so the lists skip it, yet
        // its code still counts towards the next code.
        addEntry(1, "Compressor grande", 1, 1, 1, 1, "20 pcm", "175 lbf");
        addEntry(2, "Secador pequeno", 2, 2, 3);
        addEntry(3, "alfa compressor", 1, 1, 2);
        addEntry(4, "Filtro de linha", 3, 2, 3);
        addEntry(5, "Sem modelo", 1, 1, 0);
    }

    // Rows of a table, each as the listed fields joined by "|", in key order.
    QStringList tableRows(const QString& table, const QStringList& fields)
    {
        store::Table t(company, table);
        t.open();
        QStringList out;
        // Walks the whole table with a cursor, from first to eof, and reads each listed field as
        // text.
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const QString& f : fields)
                values << t.value(f).toString();
            out << values.join("|");
        }
        return out;
    }

    // What a grid shows.
    static QStringList titles(const QTableView& grid)
    {
        QStringList out;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            out << grid.model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    static QStringList column(const QTableView& grid, int col)
    {
        QAbstractItemModel* m = grid.model();
        while (m->canFetchMore({}))
            m->fetchMore({});
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, col).data().toString();
        return out;
    }
    // Reads column `col` of the grid's current row. It returns an empty string when no row is
    // current, for example on an empty list.
    static QString current(const QTableView& grid, int col)
    {
        const QModelIndex i = grid.currentIndex();
        return i.isValid() ? grid.model()->index(i.row(), col).data().toString() : QString();
    }
    // The titles shown yellow.
    static QStringList yellowTitles(const QTableView& grid)
    {
        QStringList out;
        for (int c = 0; c < grid.model()->columnCount(); ++c) {
            // A header counts as yellow only when it has a background brush of exactly that
            // colour. The tests use this to tell which column a grid is ordered by.
            const QVariant bg = grid.model()->headerData(c, Qt::Horizontal, Qt::BackgroundRole);
            if (bg.isValid() && bg.value<QBrush>().color() == QColor(Qt::yellow))
                out << grid.model()->headerData(c, Qt::Horizontal).toString();
        }
        return out;
    }

    // Answers the message boxes the windows raise: tests queue each expected message with
    // expectDlg before the action, and check afterwards with allUsed and texts.
    desktop::ScriptedDialogs dialogs;
};

}  // namespace equipfixture
