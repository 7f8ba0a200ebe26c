/*
 * Defines the layouts of the company and branch configuration tables and registers them in the
 * global schema registry. Small helpers build field definitions, table() assembles a TableDef from
 * a file name, its fields and its key, and perBranch puts a key field Filial in front of the given
 * fields. registerBranchTables adds every layout; suiteTables returns the canonical name of
 * Empresa.db alone.
 */
#include "shell/BranchTables.h"

namespace shell {

namespace {

using store::FieldDef;
using store::FieldType;
using store::TableDef;

FieldDef i16(const char* name) { return {name, FieldType::Int16}; }
FieldDef i32(const char* name) { return {name, FieldType::Int32}; }
FieldDef flt(const char* name) { return {name, FieldType::Float}; }
// Text fields without a width get 20 characters.
FieldDef txt(const char* name, int width = 20) { return {name, FieldType::Text, width}; }
FieldDef dat(const char* name) { return {name, FieldType::Date}; }
FieldDef bln(const char* name) { return {name, FieldType::Boolean}; }

// Field order in the definition follows the list as given.
TableDef table(const char* file, QList<FieldDef> fields, QStringList key)
{
    TableDef def;
    def.fileName = file;
    def.fields = std::move(fields);
    def.primaryKey = std::move(key);
    return def;
}

// A configuration table with one row per branch.
TableDef perBranch(const char* file, QList<FieldDef> more = {}, FieldType filialType = FieldType::Int16)
{
    // Width 0 for a non-text field; the fourth value is true on each field listed in a primary key
    // in this file.
    QList<FieldDef> fields{{"Filial", filialType, 0, true}};
    // The extra fields follow Filial in the order given.
    fields += more;
    return table(file, fields, {"Filial"});
}

}  // namespace

TableDef filialTable()
{
    // Logomarca is written out in full because no helper builds a Blob field.
    QList<FieldDef> f{
        {"Filial", FieldType::Int32, 0, true},
        i16("FATMODNF"), txt("NOME", 60), txt("FIL_ENDERE", 40), i16("FIL_NUMERO"), txt("FIL_COMPLE"),
        txt("FIL_CIDADE"), txt("FIL_BAIRRO", 17), txt("FIL_ESTADO", 2), txt("FIL_CEP", 8), txt("FIL_FONE", 11),
        txt("FIL_FAX", 11), flt("PERCENT_L2"), flt("PERCENT_L3"), flt("PERCENT_L4"), flt("PERCENT_L5"),
        flt("PERCENT_L6"), txt("COMIS_PVE", 1), txt("CGC", 18), txt("INSCEST", 16), txt("INSCMUN", 16),
        flt("PERCL1SCDE"), flt("PERCL2SCDE"), flt("PERCL1SCFE"), flt("PERCL2SCFE"), txt("TIPO_DUPL", 12),
        i16("FATMODDPL"), i16("FATMODBLOQ"), i16("FATQTITNF"), i16("FATTAM_OBS"), txt("FATLIMCRED", 1),
        txt("FATDESCPRO", 1), txt("FATPRECOCL", 1), txt("FATCODREFE", 1), i16("FATHISTEST"), txt("FATNATOPER", 2),
        txt("FATVDACUST", 1), txt("FATDIASATR", 1), i16("FATOBSCOMP"), txt("MAOOBRA", 1), txt("USATAMANHO", 1),
        txt("USAMETRCUB", 1), txt("BLOQSLDNEG", 1), flt("PERC_ISSQN"), txt("USA3NOMENF", 1), txt("USAPETICAO", 1),
        txt("USAOS", 1), txt("DIRCOBOL", 40), txt("INSCSCI", 11), txt("DIREMP1", 30), txt("DIREMP2", 30),
        txt("DIREMP3", 30), txt("MCRE", 10), txt("MFAT", 10), txt("MEST", 10), txt("MESC", 10), txt("MPDCP", 10),
        txt("MFOL", 10), txt("MCON", 10), txt("MPCP", 10), flt("PERTRIBFRE"), i16("MODFICHTEC"), i16("MODORDSERV"),
        txt("OBSERVPROD", 1), txt("DADOSPESSO", 1), txt("TIPODESCIT", 1), txt("TIPOTRIBUT", 2), dat("DATAPROCES"),
        flt("VELPORTSER"), i32("UltimaNota"), i32("UltOrdComp"), i32("UltOrdServ"), i32("TDoc_Cod"),
        i16("Cod_Histo"), i16("Reduzido"), i16("Cod_CCusto"), i32("UltimCupom"), i32("UltPedido"), i16("Est_Hist"),
        txt("PortaEcf", 5), txt("ModeloEcf", 15), txt("Fantasia1", 30), txt("Fantasia2", 15), flt("PrecoAB"),
        i32("Cod_Deposi"), dat("Base"), i32("Nro_Autent"), txt("Troca_Merc", 1), txt("Email", 50), flt("Perc_MP135"),
        bln("TermServ"), txt("Banco", 25), txt("Agencia", 25), txt("Conta", 10), bln("Simples"), i16("ModeloNF"),
        bln("FechaCaixa"), i32("Cod_Rural"), txt("CodMunicipio", 7), flt("PercIcmsSimples"), txt("Cod_CNAE", 7),
        {"Logomarca", FieldType::Blob}, txt("Site_HomePage", 60), flt("Per_Pis"), flt("Per_Cofins"),
        txt("SerieNf", 3), txt("SerieNfScan", 3), i32("UltimoNumeroNfScan"), txt("HabilitaNfScan", 1),
        dat("DhEmiNfeContingencia"), txt("HrEmiNfeContingencia", 8), txt("JustEmiNfeContingencia", 200),
        txt("IeSubstTributaria", 14), txt("Crt_CodRegTributario", 1), flt("PERC_IRRF"), i32("NumLotePcp"),
        flt("Perc_Inss"),
    };
    // One row per branch, keyed by the Int32 Filial.
    return table("Filial.DB", f, {"Filial"});
}

TableDef acessoTable()
{
    // Conteudo holds a password hash (up to 128 characters) or, in older rows, the plain text.
    return table("Acesso.db",
                 {{"Codigo", FieldType::Int32, 0, true}, txt("Conteudo", 128), txt("Descricao", 30),
                  txt("Inf_Usuario", 1)},
                 {"Codigo"});
}

TableDef usuariosTable()
{
    // Codigo is six characters, the width of Usuario in the monthly access-log tables.
    return table("Usuarios.db", {{"Codigo", FieldType::Text, 6, true}, txt("Senha", 128), txt("Nivel", 10)},
                 {"Codigo"});
}

TableDef empresaTable()
{
    return table("Empresa.db",
                 {{"Codigo", FieldType::Int16, 0, true}, txt("Nome", 30), txt("Diretorio", 30), i32("Grupo")},
                 {"Codigo"});
}

void registerBranchTables()
{
    auto& reg = store::SchemaRegistry::global();
    reg.add(filialTable());
    // Called with no extra fields, the table holds only the Filial key.
    reg.add(perBranch("Escricfg.DB"));
    reg.add(perBranch("Estoqcfg.DB",
                      {txt("CRECOB", 1), txt("CONTABIL", 1), dat("Data"), i32("UltimaNota"), flt("Perc_MP135")}));
    reg.add(perBranch("CRECFG.DB", {flt("Taxa_Mes"), i16("DiasSemJuro")}));
    reg.add(perBranch("FATURCFG.DB"));
    reg.add(acessoTable());
    reg.add(perBranch("PEDIDCFG.DB"));
    reg.add(perBranch("CONTCFG.DB"));
    // Filial2.DB takes the Int32 key type; its other fields keep the helpers' defaults where no
    // width is given.
    reg.add(perBranch("Filial2.DB",
                      {txt("SpedCTB_Sign_Nome", 60), txt("SpedCTB_Sign_Cpf", 11), txt("SpedCTB_NumLivro", 10),
                       txt("SpedCTB_NatLivro"), dat("DataArqConstitutivos"), txt("Nire"),
                       txt("Cod_municipal_servicos", 8), txt("SpedEFD_IndNatPessJur", 2), txt("SpedEFD_AtivPredom", 1),
                       txt("DddFone1", 3), txt("RPS_RegEspTrib", 1), txt("RPS_IncentivCultural", 1),
                       txt("RPS_CodTribMun"), i32("RPS_UltimoNum")},
                      FieldType::Int32));
    reg.add(table("CodListaServicosISS.DB", {{"CListServISS", FieldType::Text, 5, true}, txt("Descricao", 150)},
                  {"CListServISS"}));
    // A composite key: one numbering row for each branch, system and series.
    reg.add(table("FaturCfg_Numeracoes.DB",
                  {{"Filial", FieldType::Int32, 0, true}, {"Sistema", FieldType::Int32, 0, true},
                   {"Serie", FieldType::Text, 3, true}, i32("UltimoDoc")},
                  {"Filial", "Sistema", "Serie"}));
    reg.add(usuariosTable());
    reg.add(empresaTable());
}

QStringList suiteTables()
{
    // Only Empresa.db is listed, its file name passed through canonicalName.
    return {store::TableDef::canonicalName(empresaTable().fileName)};
}

}  // namespace shell
