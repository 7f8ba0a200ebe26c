/*
 * Provides Brazilian-looking sample values: fixed name, street and district lists, city and state
 * tables, CNPJ and CPF check digits, and the Sample methods that draw from them. Every Sample
 * method goes through number(), so all draws advance one mt19937. The sequence of calls decides
 * each result, and an added call shifts every later value.
 */
#include "demo/SampleData.h"

namespace demo {

namespace {

const QStringList kMaleNames{"João", "José", "Antônio", "Carlos", "Paulo", "Pedro", "Lucas", "Luiz", "Marcos",
                             "Rafael", "Gabriel", "Fernando", "Ricardo", "Eduardo", "Rodrigo", "André", "Márcio",
                             "Sérgio", "Roberto", "Daniel", "Gustavo", "Vinícius", "Leandro", "Jorge"};
const QStringList kFemaleNames{"Maria", "Ana", "Francisca", "Antônia", "Adriana", "Juliana", "Márcia", "Fernanda",
                               "Patrícia", "Aline", "Sandra", "Camila", "Amanda", "Bruna", "Letícia", "Luciana",
                               "Vanessa", "Cláudia", "Beatriz", "Helena", "Larissa", "Simone"};
const QStringList kSurnames{"Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira",
                            "Lima", "Gomes", "Costa", "Ribeiro", "Martins", "Carvalho", "Almeida", "Lopes",
                            "Soares", "Fernandes", "Vieira", "Barbosa", "Rocha", "Dias", "Nascimento", "Andrade",
                            "Moreira", "Nunes", "Marques", "Machado", "Mendes", "Freitas", "Cardoso", "Ramos",
                            "Gonçalves", "Santana", "Teixeira", "Becker", "Schmidt", "Zanella"};
const QStringList kTrades{"Materiais de Construção", "Auto Peças", "Supermercado", "Ferragens", "Farmácia",
                          "Papelaria", "Distribuidora de Bebidas", "Comércio de Cereais", "Madeireira",
                          "Tintas", "Eletrônica", "Agropecuária", "Confecções", "Móveis", "Panificadora",
                          "Transportes", "Informática", "Calçados", "Ótica", "Padaria"};
// Ltda appears three times out of six, so half the suffixes drawn are Ltda.
const QStringList kFirmSuffix{"Ltda", "Ltda", "Ltda", "ME", "EIRELI", "S/A"};
const QStringList kStreets{"Rua das Flores", "Avenida Brasil", "Rua XV de Novembro", "Avenida Ipiranga",
                           "Rua Sete de Setembro", "Rua Marechal Deodoro", "Avenida Getúlio Vargas",
                           "Rua Tiradentes", "Rua Dom Pedro II", "Avenida Independência", "Rua Voluntários da Pátria",
                           "Rua Barão do Rio Branco", "Avenida Presidente Vargas", "Rua Duque de Caxias",
                           "Rua Santos Dumont", "Rua Bento Gonçalves", "Avenida Borges de Medeiros",
                           "Rua General Osório", "Rua São Paulo", "Rua Coronel Bordini"};
const QStringList kDistricts{"Centro", "Jardim América", "Vila Nova", "São José", "Boa Vista", "Santa Cecília",
                             "Distrito Industrial", "Petrópolis", "Bela Vista", "Santo Antônio", "Cidade Baixa",
                             "Jardim Botânico", "Vila Mariana", "Moinhos de Vento", "Floresta", "Glória"};

// Appends one mod-11 check digit. Example: "123" with firstWeight 4 gives 1×4 + 2×3 + 3×2 = 16,
// and 16 mod 11 = 5. The digit is 11 - 5 = 6, giving "1236".
QString withCheckDigit(const QString& digits, int firstWeight, int wrapAt)
{
    // Weights run down from firstWeight to 2, starting again at 9 when a wrap is given.
    int sum = 0;
    int w = firstWeight;
    for (int i = 0; i < digits.size(); ++i) {
        sum += digits[i].digitValue() * w;
        // With wrapAt 9 the weight after 2 is 9. With wrapAt 0 it keeps falling, but the callers'
        // lengths never take it below 2.
        w = (w == 2 && wrapAt) ? wrapAt : w - 1;
    }
    // Remainders 0 and 1 give 11 and 10, which become 0.
    int c = 11 - sum % 11;
    if (c > 9)
        c = 0;
    return digits + QChar('0' + c);
}

}  // namespace

// Built on the first call and shared by every later call.
const QList<City>& cities()
{
    static const QList<City> list{
        {"Porto Alegre", "RS", "4314902", "90010000", "51"},   {"Caxias do Sul", "RS", "4305108", "95020000", "54"},
        {"Novo Hamburgo", "RS", "4313409", "93310000", "51"},  {"Pelotas", "RS", "4314407", "96010000", "53"},
        {"Santa Maria", "RS", "4316907", "97010000", "55"},    {"São Paulo", "SP", "3550308", "01310100", "11"},
        {"Campinas", "SP", "3509502", "13010000", "19"},       {"Rio de Janeiro", "RJ", "3304557", "20040002", "21"},
        {"Belo Horizonte", "MG", "3106200", "30130000", "31"}, {"Curitiba", "PR", "4106902", "80010000", "41"},
        {"Londrina", "PR", "4113700", "86010000", "43"},       {"Florianópolis", "SC", "4205407", "88010000", "48"},
        {"Joinville", "SC", "4209102", "89201000", "47"},      {"Salvador", "BA", "2927408", "40020000", "71"},
        {"Recife", "PE", "2611606", "50010000", "81"},         {"Fortaleza", "CE", "2304400", "60060000", "85"},
        {"Goiânia", "GO", "5208707", "74003010", "62"},        {"Brasília", "DF", "5300108", "70040010", "61"},
        {"Manaus", "AM", "1302603", "69005000", "92"},         {"Belém", "PA", "1501402", "66010000", "91"},
        {"Rio Branco", "AC", "1200401", "69900000", "68"},     {"Maceió", "AL", "2704302", "57020000", "82"},
        {"Macapá", "AP", "1600303", "68900000", "96"},         {"Vitória", "ES", "3205309", "29010000", "27"},
        {"São Luís", "MA", "2111300", "65010000", "98"},       {"Cuiabá", "MT", "5103403", "78005000", "65"},
        {"Campo Grande", "MS", "5002704", "79002000", "67"},   {"João Pessoa", "PB", "2507507", "58010000", "83"},
        {"Teresina", "PI", "2211001", "64000000", "86"},       {"Natal", "RN", "2408102", "59010000", "84"},
        {"Porto Velho", "RO", "1100205", "76801000", "69"},    {"Boa Vista", "RR", "1400100", "69301000", "95"},
        {"Aracaju", "SE", "2800308", "49010000", "79"},        {"Palmas", "TO", "1721000", "77001000", "63"},
    };
    return list;
}

const QList<State>& states()
{
    static const QList<State> list{
        {"AC", "12", "Acre"},           {"AL", "27", "Alagoas"},          {"AP", "16", "Amapá"},
        {"AM", "13", "Amazonas"},       {"BA", "29", "Bahia"},            {"CE", "23", "Ceará"},
        {"DF", "53", "Distrito Federal"}, {"ES", "32", "Espírito Santo"}, {"GO", "52", "Goiás"},
        {"MA", "21", "Maranhão"},       {"MT", "51", "Mato Grosso"},      {"MS", "50", "Mato Grosso do Sul"},
        {"MG", "31", "Minas Gerais"},   {"PA", "15", "Pará"},             {"PB", "25", "Paraíba"},
        {"PR", "41", "Paraná"},         {"PE", "26", "Pernambuco"},       {"PI", "22", "Piauí"},
        {"RJ", "33", "Rio de Janeiro"}, {"RN", "24", "Rio Grande do Norte"}, {"RS", "43", "Rio Grande do Sul"},
        {"RO", "11", "Rondônia"},       {"RR", "14", "Roraima"},          {"SC", "42", "Santa Catarina"},
        {"SP", "35", "São Paulo"},      {"SE", "28", "Sergipe"},          {"TO", "17", "Tocantins"},
    };
    return list;
}

QString cnpjFromBase(const QString& first12)
{
    // The first check digit comes from 12 digits with weights 5..2 then 9..2, the second from all
    // 13 with weights 6..2 then 9..2.
    return withCheckDigit(withCheckDigit(first12, 5, 9), 6, 9);
}

QString cpfFromBase(const QString& first9)
{
    // Weights 10..2 for the first digit and 11..2 for the second, with no wrap.
    return withCheckDigit(withCheckDigit(first9, 10, 0), 11, 0);
}

int Sample::number(int from, int to)
{
    // Both ends are inclusive; a fresh distribution on each call keeps all state in rng_.
    return std::uniform_int_distribution<int>(from, to)(rng_);
}

bool Sample::chance(int percent)
{
    // 0 is never true and 100 always; e.g. 65 is true for draws 1 to 65.
    return number(1, 100) <= percent;
}

QString Sample::digits(int n)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QChar('0' + number(0, 9));
    return s;
}

// Draws whether female, then the first name, then two surnames independently, which may be the
// same.
QString Sample::personName(bool* female)
{
    const bool f = chance(50);
    if (female)
        *female = f;
    const QString first = f ? pick(kFemaleNames) : pick(kMaleNames);
    return first + ' ' + pick(kSurnames) + ' ' + pick(kSurnames);
}

// Trade and owner are drawn before the form, so tradeName is the same whichever of the three forms
// is chosen.
QString Sample::firmName(QString* tradeName)
{
    const QString trade = pick(kTrades);
    const QString owner = pick(kSurnames);
    QString name;
    switch (number(0, 2)) {
    case 0: name = owner + " & " + pick(kSurnames) + ' ' + pick(kFirmSuffix); break;
    case 1: name = trade + ' ' + owner + ' ' + pick(kFirmSuffix); break;
    default: name = "Comercial " + owner + ' ' + pick(kFirmSuffix); break;
    }
    if (tradeName)
        *tradeName = trade + ' ' + owner;
    return name;
}

QString Sample::street()
{
    return pick(kStreets);
}

QString Sample::district()
{
    return pick(kDistricts);
}

QString Sample::phone()
{
    // Half the time gives 8 digits starting with 3, otherwise 9 digits: a 9, then 8100 to 9999,
    // then 4 more.
    return chance(50) ? QString::number(number(3000, 3999)) + digits(4) : "9" + QString::number(number(8100, 9999)) + digits(4);
}

QString Sample::cnpj()
{
    // Eight random digits and a fixed 0001 make the 12 digits the check digits are computed over.
    return cnpjFromBase(digits(8) + "0001");
}

QString Sample::cpf()
{
    return cpfFromBase(digits(9));
}

QString Sample::stateRegistration()
{
    // Ten random digits, with no check digit.
    return digits(10);
}

QDate Sample::dateBetween(const QDate& from, const QDate& to)
{
    // Both dates are inclusive: an offset from 0 to the span in days is drawn and added to from.
    return from.addDays(number(0, static_cast<int>(from.daysTo(to))));
}

}  // namespace demo
