/*
 * SetUp lets CompanyData build the company first, then adds the contact tables and sets the
 * login's system name, branch name and branch. The print hooks are saved and replaced, so opening
 * a viewed file only records its path in `opened`, and TearDown puts the saved hooks back. Tests
 * fill the tables with the add helpers, run a report, then read saida.txt through output() or
 * compare it with a stored file through expectOutput. TearDown also fails the test if any scripted
 * dialog went wrong.
 */
#pragma once
#include "reports/PrintAnswers.h"
// A company holding the client register and the contact log, the alias pointing at it, a
// fixed clock, a print state that writes "VISUALIZAR" output to one file of the home
// folder, and scripted dialogs. Helpers write salespeople, clients, persons and contacts.

#include "clifor/CliforFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "contacts/ContactTables.h"
#include "desktop/Clock.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "reports/TextReport.h"
#include "reports/ui/TipoImpr.h"

namespace contactreports {

// The opening bytes of every page in the compressed text output; counting them in output() counts
// the pages.
inline const QByteArray kPageStart("\x0f\x1b"
                                   "2");

class ContactReports : public cliforfixture::CompanyData {
protected:
    void SetUp() override
    {
        CompanyData::SetUp();
        contacts::createContactTables(*company);
        desktop::setClock(&clock);
        shell::loginContext().reset();
        shell::loginContext().NomeSistema = "VOCALVENDA";
        shell::loginContext().FilialNome = "MATRIZ";
        shell::loginContext().Filial = 1;
        // Saved before replacing, so TearDown restores whatever hooks were installed before this
        // test.
        savedHooks = reports::printHooks();
        reports::printHooks() = reports::PrintHooks{};
        reports::printHooks().openFile = [this](const QString& path) { opened << path; };
        setPrintState(66);
    }
    void TearDown() override
    {
        reports::printHooks() = savedHooks;
        reports::printState() = reports::PrintState{};
        shell::loginContext().reset();
        desktop::setClock(nullptr);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
    }

    // What the print dialog leaves after "OK" on "VISUALIZAR" in text mode, compressed.
    void setPrintState(int lines)
    {
        reports::PrintState& s = reports::printState();
        s = reports::PrintState{};
        s.compression = reports::kCompressed;
        s.mode = u'T';
        s.destination = u'V';
        s.linesChosen = lines;
        // Pointing the output at the temporary home keeps every report's file inside the test's
        // own folder.
        s.outputFileOverride = outputPath();
    }
    QString outputPath() const { return home.file("saida.txt"); }
    bool outputWritten() const { return QFileInfo::exists(outputPath()); }
    QByteArray output() const
    {
        QFile f(outputPath());
        // A missing file reads as "<no output>", so a comparison fails visibly instead of matching
        // an empty expected file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no output>");
    }

    // The whole output against tests/reports/data/<name>, byte for byte. With
    // VV_WRITE_EXPECTED=1 in the environment the file is written instead (then read it!).
    void expectOutput(const QString& name) const
    {
        const QString path = QStringLiteral(VV_TESTS_SOURCE_DIR "/reports/data/") + name;
        const QByteArray actual = output();
        // In writing mode the function returns without comparing, so the test passes whatever the
        // output holds.
        if (qEnvironmentVariableIntValue("VV_WRITE_EXPECTED") == 1) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(actual);
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray expected = f.readAll();
        if (actual == expected)
            return;
        // Only the first differing line is reported; value(i) gives an empty line past the end of
        // the shorter file, so a missing tail shows as an empty expected or actual line.
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (int i = 0; i < std::max(a.size(), e.size()); ++i) {
            const QByteArray al = a.value(i), el = e.value(i);
            if (al != el) {
                ADD_FAILURE() << name.toStdString() << ": output line " << i + 1 << " differs\n  expected: ["
                              << el.toStdString() << "]\n  actual:   [" << al.toStdString() << "]";
                return;
            }
        }
    }

    void addVendedor(int code, const QString& nome, int filial = 1)
    {
        insertRow(company, "Vendedor.DB", {{"Filial", filial}, {"Cod_Vende", code}, {"NOME_VENDE", nome}});
    }
    void addClient(int code, const QString& nome, const QString& fone, int vendedor = 0, int filial = 1)
    {
        QVariantMap extra{{"TELEFONE1", fone}};
        // Salesperson 0 leaves Cod_Vend1 out of the row, giving a client without a salesperson.
        if (vendedor)
            extra.insert("Cod_Vend1", vendedor);
        insertClient(company, filial, code, nome, extra);
    }
    struct Person {
        QString nome = {};
        QString celular = {};
        QString telefone = {};
        QString email = {};
        QString aniversario = {};
    };
    void addPerson(int client, int seq, const Person& p, int filial = 1)
    {
        insertRow(company, "CttCliFo.db",
                  {{"Filial", filial}, {"Cod_CliFor", client}, {"Sequencia", seq}, {"Nome", p.nome},
                   {"Celular", p.celular}, {"Telefone", p.telefone}, {"Email", p.email}, {"Aniversario", p.aniversario}});
    }
    struct Contact {
        int client = 0;
        int numero = 0;
        int vendedor = 0;
        QDate data = {};
        QDate proximo = {};
        int pessoa = 0;
        QString notes = {};
        QString comprador = {};
        int filial = 1;
    };
    void addContact(const Contact& c)
    {
        QVariantMap row{{"Filial", c.filial},     {"Cod_CliFor", c.client}, {"NumContato", c.numero},
                        {"Cod_Vend", c.vendedor}, {"PessoaContato", c.pessoa}, {"Observacoes", c.notes},
                        {"Comprador", c.comprador}};
        // Dates left invalid, as by default, keep DataContato and ProxContato out of the row.
        if (c.data.isValid())
            row.insert("DataContato", c.data);
        if (c.proximo.isValid())
            row.insert("ProxContato", c.proximo);
        insertRow(company, "Contatos.db", row);
    }

    // day(5) is 5 December 2026, in the month of the fixed clock.
    static QDate day(int d, int m = 12, int y = 2026) { return QDate(y, m, d); }

    static void answerPrintDialog(bool ok) { printanswers::answerPrintDialog(ok); }

    desktop::ScriptedDialogs dialogs;
    desktop::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 30, 15))};
    reports::PrintHooks savedHooks;
    QStringList opened;
};

}  // namespace contactreports
