/*
 * Test fixture for the contact log: on top of the equipment fixture's company it creates the
 * contact tables and the access table, and installs the fixture's login context, which TearDown
 * resets after the base teardown. The helpers insert rows straight into the contact, person,
 * salesperson and access tables, filling the key and the given columns only. contactsOf reads a
 * client's contacts back as short strings that the tests compare whole.
 */
#pragma once
// A company with the register, the equipment and the contact log tables, the alias pointing
// at it, the login on branch 1, scripted dialogs and a scripted access-code box.
#include "EquipmentFixture.h"

#include <QDate>
#include <optional>

#include "contacts/ContactTables.h"
#include "shell/BranchTables.h"
#include "shell/ConfirmaSenha.h"
#include "shell/LoginContext.h"
#include "common/passwords/PasswordHash.h"
#include "support/ScriptedPassword.h"

namespace contactsfixture {

using testsupport::ScriptedPassword;

class ContactData : public equipfixture::EquipmentData {
protected:
    void SetUp() override
    {
        EquipmentData::SetUp();
        contacts::createContactTables(*company);
        company->createTable(shell::acessoTable());
        // The shared login context is replaced for each test and reset in TearDown, so one test's
        // login does not carry into the next.
        shell::loginContext() = ctx;
    }
    void TearDown() override
    {
        EquipmentData::TearDown();
        shell::loginContext().reset();
    }
    void addContact(int filial, int client, int number, int vendedor = 1, const QVariant& pessoa = {},
                    const QDate& data = {}, const QDate& prox = {})
    {
        // Only the key and the salesperson are always set. Person and dates are added only when
        // given, so omitted ones stay null, which the tests check as "no person" or "no date".
        QVariantMap row{{"Filial", filial}, {"Cod_CliFor", client}, {"NumContato", number}, {"Cod_Vend", vendedor}};
        if (!pessoa.isNull())
            row.insert("PessoaContato", pessoa);
        if (data.isValid())
            row.insert("DataContato", data);
        if (prox.isValid())
            row.insert("ProxContato", prox);
        insertRow(company, "Contatos.db", row);
    }
    void addPerson(int filial, int client, int seq, const QString& nome)
    {
        insertRow(company, "CttCliFo.db", {{"Filial", filial}, {"Cod_CliFor", client}, {"Sequencia", seq}, {"Nome", nome}});
    }
    void addSalesperson(int filial, int code, const QString& nome)
    {
        insertRow(company, "Vendedor.DB", {{"Filial", filial}, {"Cod_Vende", code}, {"NOME_VENDE", nome}});
    }
    void setAccessPassword(int code, const QString& senha)
    {
        // The access code is stored as its hash, so tests pass the plain text and type the same
        // text into the scripted box.
        insertRow(company, "Acesso.db", {{"Codigo", code}, {"Conteudo", common::hashAccessPassword(senha)},
                                         {"Descricao", "Contatos"}, {"Inf_Usuario", "N"}});
    }
    // The contacts of a client as "number|salesperson|person", in number order.
    QStringList contactsOf(int filial, int client)
    {
        QStringList out;
        // Each row comes as fields joined by '|'. A null person gives an empty last field, as in
        // "2|1|" for contact 2 of salesperson 1.
        for (const QString& row : tableRows("Contatos.db", {"Filial", "Cod_CliFor", "NumContato", "Cod_Vend", "PessoaContato"})) {
            const QStringList f = row.split('|');
            if (f.at(0).toInt() == filial && f.at(1).toInt() == client)
                out << QStringList(f.mid(2)).join('|');
        }
        return out;
    }
};

}  // namespace contactsfixture
