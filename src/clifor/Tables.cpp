/*
 * Builds the schema for the client/supplier register: one definition each for CLIFOR.DB, its
 * satellite tables and the code-interval table, plus the lookup tables the register reads. Small
 * factories turn literal names into FieldDef, TableDef and IndexDef values, and one function per
 * table assembles them. registerTablesDefs and lookupTables gather the two groups. registerTables
 * puts them in the process-wide SchemaRegistry, adding a lookup definition only when that file
 * name is not there yet. createTables registers first and then asks the database for each named
 * table, so names and definitions always come from the same functions.
 */
#include "clifor/Tables.h"

#include "clifor/ChangeLog.h"
#include <utility>

#include "clifor/Rules.h"
#include "store/Database.h"

namespace clifor {

namespace {

using store::FieldDef;
using store::FieldType;
using store::IndexDef;
using store::TableDef;

// Only text columns get a width and a required flag here. The other helpers below fill name and
// type and leave the remaining FieldDef members at their defaults.
FieldDef text(const char* name, int width, bool required = false)
{
    return {QString::fromLatin1(name), FieldType::Text, width, required};
}
// The numeric helpers differ only in FieldType. The width a field gets from the table's storage
// comes from the type, not from these calls.
FieldDef int16(const char* name) { return {QString::fromLatin1(name), FieldType::Int16}; }
FieldDef int32(const char* name) { return {QString::fromLatin1(name), FieldType::Int32}; }
FieldDef number(const char* name) { return {QString::fromLatin1(name), FieldType::Float}; }
FieldDef date(const char* name) { return {QString::fromLatin1(name), FieldType::Date}; }
FieldDef timeOfDay(const char* name) { return {QString::fromLatin1(name), FieldType::Time}; }
FieldDef boolean(const char* name) { return {QString::fromLatin1(name), FieldType::Boolean}; }
FieldDef memo(const char* name) { return {QString::fromLatin1(name), FieldType::Memo}; }

TableDef table(const char* fileName, QList<FieldDef> fields, QStringList key = {})
{
    TableDef def;
    def.fileName = QString::fromLatin1(fileName);
    def.fields = std::move(fields);
    def.primaryKey = std::move(key);
    return def;
}

// Every index made through this helper compares text without case. The CLIFOR orders that must
// keep case are built by hand further down instead of through here.
IndexDef index(const QString& name, QStringList fields)
{
    IndexDef def;
    def.name = name;
    def.fields = std::move(fields);
    def.caseInsensitive = true;
    return def;
}

// Master register: one row per client or supplier of a branch. Column order,
// names, types and widths are those of the suite's shared table.
TableDef cliforTable()
{
    // The key (Filial, Cod_Clifor) lets the same client code exist once in each branch.
    TableDef def = table(
        "CLIFOR.DB",
        {int16("Filial"),
         int32("Cod_Clifor"),
         text("Sistema", 1),
         text("NOME", 40, true),
         text("FANTASIA", 40),
         text("CIDADE", 40),
         text("CID_COB", 40),
         text("CID_ENT", 40),
         text("ESTADO", 2, true),
         text("EST_COB", 2),
         text("EST_ENT", 2),
         text("COD_CEPEND", 8),
         text("COD_CEPCOB", 8),
         text("COD_CEPENT", 8),
         text("ENDERECO", 40),
         text("END_COB", 40),
         text("END_ENT", 40),
         text("COMPLEMENTO", 20),
         text("COMPLCOB", 20),
         text("COMPLENT", 20),
         text("BAIRRO", 20),
         text("BAICOB", 20),
         text("BAIENT", 20),
         int32("NUMERO"),
         int32("NUM_COB"),
         int32("NUM_ENT"),
         text("TELEX", 11),
         text("FAX", 15),
         text("TELEFONE1", 15),
         text("TELEFONE2", 15),
         text("CGC", 14),
         text("INSC_EST", 16),
         date("DATA_ULTC"),
         number("VALOR_ULTC"),
         date("DTMAIORCOM"),
         number("MAIOR_COM"),
         number("ICM"),
         text("NOM_CONTAT", 20),
         number("LIMITCRED"),
         int16("MAXDIASATR"),
         date("DTINILIMAT"),
         date("DT_VALCONC"),
         date("DATA_CAD"),
         text("CODCONTABI", 15),
         int16("QTD_VISITA"),
         text("CIFFOB", 1),
         text("OBSERVCRED", 50),
         number("DESP_FINAN"),
         int32("Cod_Vend1"),
         int32("Cod_Vend2"),
         int16("Cod_Regiao"),
         int32("Cod_Banco"),
         int16("Cod_Conc"),
         int16("Vct_Codigo"),
         int32("Cod_Transp"),
         int16("Cod_Moeda"),
         int16("Tipo"),
         int16("MaxDiasPrz"),
         text("DDDFone1", 4),
         text("DDDFone2", 4),
         text("DDDFax", 4),
         text("E_Mail", 60),
         number("CaixaPostal"),
         number("COMISSAO"),
         text("Placa", 7),
         text("Veiculo", 20),
         text("HomePage", 40),
         text("Agencia", 10),
         text("Banco", 4),
         text("Conta", 15),
         boolean("Ativo"),
         text("OBSERVACAO", 80),
         text("Observa2", 80),
         date("Data_Renov"),
         number("Per_Entr"),
         boolean("IpiSuspenso"),
         boolean("SCI"),
         number("Transf_ICMS"),
         text("Cod_Sintel", 8),
         text("Sigla_AVEB", 3),
         int32("Contrato"),
         text("TipoContrato", 20),
         text("Cod_Pais", 4, true),
         boolean("Simples"),
         boolean("Revenda"),
         text("Praca_Banc", 6),
         text("Cod_Sacado", 5),
         int32("Ult_Aditivo"),
         number("VlrMinPed"),
         int16("Cod_RamoAtiv"),
         text("NumRadio", 10),
         text("NumOnLine", 10),
         int16("CodEnquadra"),
         text("CodMunicipio", 7),
         text("CodMuniEnt", 7),
         text("EmailCompr", 60),
         text("UsuInclusao", 6),
         text("InscSuframa", 9),
         int32("Cod_Contab"),
         text("CodCarimbosAdiNFE", 100),
         date("DataAberturaEmp"),
         int32("Cod_RamoAtiv2"),
         int32("Cod_RamoAtiv3"),
         text("Web_Factoring", 1),
         int32("ListaPrecoPref"),
         text("ConsumidorFinal", 1),
         text("InscMunicipal", 20),
         int32("CodigoWebServiceNFe"),
         text("CodRegiaoFiscal", 1),
         text("CAE", 10)},
        {"Filial", "Cod_Clifor"});
    // The register switches between these by name; all compare text without case.
    def.indexes = {
        index(QStringLiteral("Tipo/Cgc"), {"Filial", "Tipo", "CGC"}),
        index(QStringLiteral("Nome do Cliente/Fornecedo"), {"Filial", "NOME"}),
        index(QStringLiteral("Fantasia/Cidade"), {"Filial", "FANTASIA", "CIDADE"}),
        index(QStringLiteral("Vendedor/Cidade/Nome"), {"Filial", "Cod_Vend1", "CIDADE", "NOME"}),
        index(QStringLiteral("Vendedor/Nome"), {"Filial", "Cod_Vend1", "NOME"}),
        // The client searches' orders (over every branch).
        index(QStringLiteral("Pesquisa Codigo"), {"Cod_Clifor"}),
        index(QStringLiteral("Pesquisa Nome"), {"NOME"}),
        index(QStringLiteral("Pesquisa Fantasia"), {"FANTASIA"}),
        index(QStringLiteral("Pesquisa Fone"), {"TELEFONE1"}),
        index(QStringLiteral("Pesquisa Cidade/Nome"), {"CIDADE", "NOME"}),
        index(QStringLiteral("Pesquisa Bairro"), {"BAIRRO"}),
        index(QStringLiteral("Pesquisa Endereco"), {"ENDERECO"}),
    };
    // The equipment and contact windows list a branch's clients by city, then name.
    IndexDef byCity;
    // This one is not made through index(), so caseInsensitive keeps IndexDef's default rather
    // than being set true.
    byCity.name = QString::fromLatin1(kClientCityIndex);
    // Filial leads, like the other branch orders, so the listing of one branch is a contiguous
    // range of this order.
    byCity.fields = {QStringLiteral("Filial"), QStringLiteral("CIDADE"), QStringLiteral("NOME")};
    def.indexes.append(byCity);
    // The fiscal change log notes a row going into edit and logs the armed post.
    def.onEdit = changeLogOnEdit;
    // The hooks are plain function references kept in the definition, so they go wherever this
    // TableDef is registered.
    def.beforePost = changeLogBeforePost;
    def.afterPost = changeLogAfterPost;
    // Both place orders end in Cod_Clifor, so two clients of the same branch, place and name still
    // sort in a fixed order. Both explicitly compare with case.
    for (const auto& [name, fields] :
         {std::pair{kStateCityNameIndex, QStringList{"Filial", "ESTADO", "CIDADE", "NOME", "Cod_Clifor"}},
          std::pair{kCityStateNameIndex, QStringList{"Filial", "CIDADE", "ESTADO", "NOME", "Cod_Clifor"}}}) {
        IndexDef byPlace;
        byPlace.name = QString::fromLatin1(name);
        byPlace.fields = fields;
        // Set to false explicitly, unlike byCity above, whose setting is left at its default.
        byPlace.caseInsensitive = false;
        def.indexes.append(byPlace);
    }
    // Opening the register marks the rows without an active flag as active: only those rows.
    def.nullIndexed = {QStringLiteral("Ativo")};
    // The name search finds the clients whose name contains a fragment.
    def.substringIndexed = {QStringLiteral("NOME")};
    // The returned definition carries 19 indexes: the 12 from the list, byCity and the two place
    // orders.
    return def;
}

// Personal, employment and spouse data: at most one row per client.
TableDef clifor2Table()
{
    // Same key as CLIFOR.DB, (Filial, Cod_Clifor), which is what limits a client to one complement
    // row.
    return table("CLIFOR2.DB",
                 {int16("Filial"),
                  int32("Cod_Clifor"),
                  text("NOMEPAI", 35),
                  text("NOMEMAE", 35),
                  text("CONJUGE", 35),
                  text("LOCALTRAB", 35),
                  text("ENDERTRAB", 35),
                  text("CARGO", 20),
                  date("DATAADMIS"),
                  text("PROFISSAO", 20),
                  text("CASA", 1),
                  text("LOCALNASC", 20),
                  date("DATANASC"),
                  text("ESTCIVIL", 20),
                  date("DTNASCONJ"),
                  text("LTRABCONJ", 35),
                  date("DTADMCONJ"),
                  text("ETRABCONJ", 35),
                  text("CARGOCONJ", 20),
                  number("SALARCONJ"),
                  text("PARENTE", 35),
                  text("ENDPARENT", 35),
                  text("INFORMACO", 70),
                  text("SPC", 70),
                  number("SALARIO"),
                  number("CART_IDEN"),
                  number("CPROF_NR"),
                  number("CPROF_SERI"),
                  text("CPROF_UF", 2),
                  text("CAS_CIVIL", 1),
                  text("CAS_RELIG", 1),
                  date("DTAULTPAG"),
                  number("VLRULTPAG"),
                  text("ENDERANT", 42),
                  text("ENDERANTT", 15),
                  text("EMPREANT", 42),
                  text("EMPREANTT", 15),
                  text("OUTRAREND", 70),
                  text("BANCOS", 65),
                  text("TempoResid", 10),
                  text("TempoTrab", 10),
                  number("VlrAluga"),
                  text("Org_EmisRg", 4),
                  text("Sexo", 1),
                  text("CIDADETRA", 20),
                  text("UFTRAB", 2),
                  text("CEPTRAB", 8),
                  text("FONETRAB", 15),
                  text("CIDTRCONJ", 20),
                  text("UFTRACONJ", 2),
                  text("CEPTRCONJ", 8),
                  text("FONTRCONJ", 15),
                  text("REFCOMERC", 65),
                  int32("Cod_Conven"),
                  text("Matricula", 20),
                  text("Tempo_Cons", 5),
                  text("Ini_AtendM", 5),
                  text("Fim_AtendM", 5),
                  text("Ini_AtendT", 5),
                  text("Fim_AtendT", 5),
                  int32("Cod_GrInst"),
                  int32("Cod_RendaF"),
                  int32("Cod_Freq"),
                  int32("Cod_Divulg"),
                  int32("Cod_Profissao"),
                  text("BairroEmprego", 20),
                  text("CpfConjuge", 14),
                  date("DataConcedeSuspIPI"),
                  text("PisSuspenso", 1),
                  text("CofinsSuspenso", 1),
                  text("NomeResponsavel", 60),
                  text("CpfResponsavel", 15),
                  int32("TipoObsItemBenefSaida")},
                 {"Filial", "Cod_Clifor"});
}

// Children of a client, numbered 1, 2, 3 ... per client, with their sacraments.
TableDef filhosTable()
{
    // The key adds Numero to the client's key, so each child number appears once per client.
    TableDef def = table("FILHOS.DB",
                         {int16("Filial"),
                          int32("Cod_Clifor"),
                          int16("Numero"),
                          text("NOME", 40),
                          date("DATA_NASC"),
                          text("LOCALNASC", 20),
                          text("BATISMO", 1),
                          date("BT_DATA"),
                          text("BT_LOCAL", 20),
                          text("BT_IGREJA", 20),
                          text("BT_PADRIN1", 40),
                          text("BT_PADRIN2", 40),
                          text("BT_PADRIN3", 40),
                          text("BT_PADRIN4", 40),
                          text("BT_PADRIN5", 40),
                          text("BT_PADRIN6", 40),
                          text("BT_PADRIN7", 40),
                          text("BT_PADRIN8", 40),
                          text("BT_CELEBRA", 40),
                          text("PRIM_COMUN", 1),
                          int16("PC_ANO"),
                          date("PC_DATA"),
                          text("PC_LOCAL", 20),
                          text("PC_IGREJA", 20),
                          text("PC_CELEBRA", 40),
                          text("PC_CATEQUI", 40),
                          text("CRISMA", 1),
                          date("CR_DATA"),
                          text("CR_LOCAL", 20),
                          text("CR_IGREJA", 20),
                          text("CR_CELEBRA", 40),
                          text("CR_CATEQUI", 40),
                          text("CR_PADRIN1", 40),
                          text("Sexo", 1)},
                         {"Filial", "Cod_Clifor", "Numero"});
    // Unlike the other satellites here, child rows get a before-post hook.
    def.beforePost = FilhosBeforePost;
    return def;
}

// Free-text notes on a client; the register edits the client's first row.
TableDef obserCliTable()
{
    // No primary key is given, so several note rows can share a branch and code. Note the column
    // is spelled Cod_CliFor here, and it is used as it stands.
    return table("ObserCli.db", {int16("Filial"), int32("Cod_CliFor"), memo("Observacao")});
}

// Contact persons of a client, numbered by Sequencia.
TableDef cttCliFoTable()
{
    // Filial is declared Int32 here, while CLIFOR.DB declares it Int16. The key makes Sequencia
    // unique per client.
    return table("CttCliFo.db",
                 {int32("Filial"), int32("Cod_CliFor"), int16("Sequencia"), text("Nome", 40),
                  text("Cargo", 20), text("Telefone", 15), text("Celular", 15), text("Email", 50),
                  text("Aniversario", 4)},
                 {"Filial", "Cod_CliFor", "Sequencia"});
}

// Bank accounts of a client, numbered by Item.
TableDef bancosClientesTable()
{
    // Item plays the same numbering role as Sequencia in the contacts table: unique within
    // (Filial, Cod_Clifor).
    return table("BancosClientes.db",
                 {int32("Filial"), int32("Cod_Clifor"), int32("Item"), text("NomeBanco", 40),
                  text("Agencia", 10), text("ContaCorrente", 13), text("NomeFavorecido", 40),
                  text("CpfCnpjFavorecido", 14)},
                 {"Filial", "Cod_Clifor", "Item"});
}

// One row per renewal of a client's register.
TableDef renovCliTable()
{
    // With no key, two renewals of one client at the same date and time are both kept.
    return table("RenovCli.db", {int16("Filial"), int32("Cod_Clifor"), date("Data_Renov"),
                                 timeOfDay("Hora_Renov"), text("Usuario", 6)});
}

// Fiscal change log: one row per client and day with the previous contents.
TableDef spedAlteraCliforTable()
{
    // Because Dt_Altera is part of the key, a second change on the same day cannot add another row
    // for that client.
    return table("Sped_AlteraClifor.DB",
                 {int32("Filial"), int32("Cod_Clifor"), date("Dt_Altera"), text("AnoMes", 7),
                  text("Nome", 100), text("Cod_Pais", 4), text("Cnpj", 14), text("Ie", 14),
                  text("CodMunic", 10), text("Suframa", 10), text("Endereco", 60), text("Numero", 20),
                  text("Complemento", 40), text("Bairro", 60), text("Cpf", 14)},
                 {"Filial", "Cod_Clifor", "Dt_Altera"});
}

// Salesperson who serves a client for one product group.
TableDef clprvendTable()
{
    // Nivel2 in the key allows one salesperson per client and product group, so a client may have
    // a different one per group.
    return table("CLPRVEND.DB", {int16("Filial"), int32("Cod_Clifor"), int32("Nivel2"), int32("Cod_Vende")},
                 {"Filial", "Cod_Clifor", "Nivel2"});
}

// The definition is taken by value and returned, so a call can wrap table(...) directly in
// lookupTables. The added index compares text without case, since it comes from index().
TableDef withIndex(TableDef def, const QString& name, QStringList fields)
{
    def.indexes.append(index(name, std::move(fields)));
    return def;
}

// Lookup tables kept by other modules of the suite, with the columns the
// register (and the other windows that read them here) use.
QList<TableDef> lookupTables()
{
    // The order of this list is the order of lookupTableNames() and of creation in createTables.
    QList<TableDef> defs;
    defs << withIndex(table("Vendedor.DB",
                            {int16("Filial"), int32("Cod_Vende"), text("NOME_VENDE", 35), text("CALC_IRPF", 1),
                             number("COMISSAO"), int32("UltiPedido"), number("Desconto"),
                             number("Valor_Venda"), number("Comis_Superior"), int32("Cod_Banco"),
                             text("Agencia", 5), text("Conta", 30), number("Quantidade"),
                             int32("Cod_Vend2"), int16("Loja"), text("DVAgencia", 1), text("Email", 50)},
                            {"Filial", "Cod_Vende"}),
                      QStringLiteral("Nome"), {"NOME_VENDE"});
    defs << withIndex(table("Regiao.DB", {int16("Cod_Regiao"), text("DESCR_REGI", 30)}, {"Cod_Regiao"}),
                      QStringLiteral("Descricao"), {"DESCR_REGI"});
    defs << withIndex(table("Banco.DB", {int16("Filial"), int32("Cod_Banco"), text("NOME", 40), text("NUMERO", 3),
                             text("ABREV", 15)},
                            {"Filial", "Cod_Banco"}),
                      QStringLiteral("Nome do Banco"), {"NOME"});
    defs << withIndex(table("Transpor.DB", {int32("Tr_Codigo"), text("TR_NOME", 40)}, {"Tr_Codigo"}),
                      QStringLiteral("Nome"), {"TR_NOME"});
    {
        // The columns come out as Filial, Vct_Codigo, Descricao, Vct_Venc1 to Vct_Venc10 and then
        // Vct_Perc1, which gives 14 columns in that physical order.
        QList<FieldDef> fields{int16("Filial"), int16("Vct_Codigo"), text("Descricao", 40)};
        for (int i = 1; i <= 10; ++i)
            fields << FieldDef{QStringLiteral("Vct_Venc%1").arg(i), FieldType::Int16};
        fields << number("Vct_Perc1");
        defs << table("Vencto.DB", fields, {"Filial", "Vct_Codigo"});
    }
    defs << table("Conceito.DB",
                  {int16("Cod_Conc"), text("DESC_CONC", 30), text("MSG_TELA", 60), number("DESC_NF"),
                   number("DESC_DUPL")},
                  {"Cod_Conc"});
    defs << withIndex(table("Praca.db", {text("Cod_Praca", 6), text("Praca_Nome", 40)}, {"Cod_Praca"}),
                      QStringLiteral("Nome"), {"Praca_Nome"});
    defs << table("RamoAtiv.DB",
                  {int16("Codigo"), text("Descricao", 40), number("Cae_CodAtvEcon"), number("BaseCalcIcmsReg1"),
                   int32("Cod_Carimbo")},
                  {"Codigo"});
    defs << withIndex(table("Enquadra.db", {int16("Codigo"), text("Descricao", 40)}, {"Codigo"}),
                      QStringLiteral("Alfa"), {"Descricao"});
    defs << withIndex(table("PAISES.DB", {text("CODIGO", 4), text("NOME", 60), text("CodGiaRS", 3)}, {"CODIGO"}),
                      QStringLiteral("ID_NOME"), {"NOME"});
    defs << table("MUNIC.DB",
                  {text("CoMunicipio", 7), text("NoMunicipio", 40), text("InFaixa", 1), text("CoCep", 5),
                   text("CodMunRsGiaB", 7), text("CodMunicDIPJ", 4)},
                  {"CoMunicipio"});
    defs << table("UF.DB", {text("SgUF", 2), text("coUF", 2), text("NoUf", 19)}, {"SgUF"});
    defs << table("WebServiceCliNFe.db",
                  {int32("Codigo"), text("Descricao", 40), text("EnderWebService", 200), int16("Tipo")},
                  {"Codigo"});
    // Unlike the other lookup name orders, this one leads with Filial, so names sort within a
    // branch.
    defs << withIndex(table("Contas.DB", {int16("Filial"), int32("Cod_Reduz"), text("NOME", 40)},
                            {"Filial", "Cod_Reduz"}),
                      QStringLiteral("Nome"), {"Filial", "NOME"});
    // Product groups, the second level of the stock's classification.
    defs << table("Estniv2.DB", {int16("Filial"), int32("Nivel2"), text("Descric2", 40)}, {"Filial", "Nivel2"});
    // Eight tables, Conniv1.DB to Conniv8.DB, each with its own numbered columns. For level 3 the
    // result is Conniv3.DB with Filial, Nivel3 and Descric3 (width 40) and key (Filial, Nivel3).
    // They are built without table() because their names are made at run time, while table() takes
    // a C string.
    for (int level = 1; level <= 8; ++level) {
        TableDef def;
        def.fileName = QStringLiteral("Conniv%1.DB").arg(level);
        def.fields = {int16("Filial"), FieldDef{QStringLiteral("Nivel%1").arg(level), FieldType::Int32},
                      FieldDef{QStringLiteral("Descric%1").arg(level), FieldType::Text, 40}};
        def.primaryKey = {QStringLiteral("Filial"), QStringLiteral("Nivel%1").arg(level)};
        defs << def;
    }
    {
        // Carimbo.DB gets Car_Codigo followed by CAR_DESC1 to CAR_DESC6, each a 70-character text.
        QList<FieldDef> fields{int16("Car_Codigo")};
        for (int i = 1; i <= 6; ++i)
            fields << FieldDef{QStringLiteral("CAR_DESC%1").arg(i), FieldType::Text, 70};
        defs << table("Carimbo.DB", fields, {"Car_Codigo"});
    }
    return defs;
}

// The register's own tables, CLIFOR.DB first. Each call builds every definition afresh.
// limitcodTable is the exported function below, reached through its declaration in the header.
QList<TableDef> registerTablesDefs()
{
    return {cliforTable(),         clifor2Table(),      filhosTable(),          obserCliTable(),
            cttCliFoTable(),       bancosClientesTable(), renovCliTable(),      spedAlteraCliforTable(),
            limitcodTable(),       clprvendTable()};
}

// File names in definition order, with nothing removed or sorted.
QStringList namesOf(const QList<TableDef>& defs)
{
    QStringList names;
    for (const TableDef& def : defs)
        names << def.fileName;
    return names;
}

}  // namespace

// The columns are Filial and then a triple per kind, 1 + 7 × 3 = 22 Int32/Int16 columns in all.
// The key is Filial alone, so each branch has one row.
store::TableDef limitcodTable()
{
    // Physical order of the suite's table: the branch, then per kind the first
    // code, the last code and the highest code used so far. The "Out" triple is
    // kept by the suite and not used by this module.
    QList<FieldDef> fields{int16("Filial")};
    // The order of kinds here fixes the physical column order, so it must not be rearranged. "Cli"
    // yields Cod_IniCli, Cod_FimCli and UltCod_Cli, then "Ven" yields Cod_IniVen, and so on.
    for (const char* kind : {"Cli", "Ven", "For", "Ban", "Tra", "Out", "Div"}) {
        const QString k = QString::fromLatin1(kind);
        // The names are concatenated, not formatted, so the prefix keeps its underscore only in
        // "UltCod_": for example Cod_IniCli but UltCod_Cli.
        for (const QString& column : {QStringLiteral("Cod_Ini") + k, QStringLiteral("Cod_Fim") + k,
                                      QStringLiteral("UltCod_") + k})
            fields << FieldDef{column, FieldType::Int32};
    }
    return table("Limitcod.DB", fields, {"Filial"});
}

// The register's own definitions are added on every call without looking first, while the lookups
// below are checked one by one.
void registerTables()
{
    store::SchemaRegistry& registry = store::SchemaRegistry::global();
    for (const TableDef& def : registerTablesDefs())
        registry.add(def);
    for (const TableDef& def : lookupTables()) {
        // A lookup table already declared by its own module keeps that module's definition, which
        // may list more columns than this one.
        if (!registry.find(def.fileName))
            registry.add(def);
    }
}

// Rebuilt from the definitions on each call, so the names always match what registerTables adds.
QStringList registerTableNames()
{
    return namesOf(registerTablesDefs());
}

// Like registerTableNames, built from a fresh set of definitions on each call.
QStringList lookupTableNames()
{
    return namesOf(lookupTables());
}

// Registration comes first so that every name passed to createTable has a definition in the
// registry by then.
void createTables(store::Database& db)
{
    registerTables();
    // Register tables are handled before lookup tables, in the order of their lists.
    for (const QString& name : registerTableNames() + lookupTableNames())
        db.createTable(name);
}

}  // namespace clifor
