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

namespace contactsfixture {

// Answers the access-code box: records the codes asked with the pending audit values as
// they stood, and types the given password (nothing: the operator cancels).
class ScriptedPassword : public shell::PasswordPrompt {
public:
    ScriptedPassword() { shell::setPasswordPrompt(this); }
    ~ScriptedPassword() override { shell::setPasswordPrompt(nullptr); }
    std::optional<shell::TypedPassword> ask(int accessCode, const QString&) override
    {
        asked << accessCode;
        audits << shell::pendingAudit();
        if (!typed)
            return std::nullopt;
        return shell::TypedPassword{*typed, {}, {}};
    }
    QList<int> asked;
    QList<shell::PendingAudit> audits;
    std::optional<QString> typed;
};

class ContactData : public equipfixture::EquipmentData {
protected:
    void SetUp() override
    {
        EquipmentData::SetUp();
        contacts::createContactTables(*company);
        company->createTable(shell::acessoTable());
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
        insertRow(company, "Acesso.db", {{"Codigo", code}, {"Conteudo", common::hashAccessPassword(senha)},
                                         {"Descricao", "Contatos"}, {"Inf_Usuario", "N"}});
    }
    // The contacts of a client as "number|salesperson|person", in number order.
    QStringList contactsOf(int filial, int client)
    {
        QStringList out;
        for (const QString& row : tableRows("Contatos.db", {"Filial", "Cod_CliFor", "NumContato", "Cod_Vend", "PessoaContato"})) {
            const QStringList f = row.split('|');
            if (f.at(0).toInt() == filial && f.at(1).toInt() == client)
                out << QStringList(f.mid(2)).join('|');
        }
        return out;
    }
};

}  // namespace contactsfixture
