/*
 * Describes the register's search orders through one table, kOrders, which maps each order to its
 * box caption, the CLIFOR index it lists by and the label over the search box. The lookup helpers
 * search that table. searchKey turns typed text into the index and key values used to position the
 * list. Two function-local statics, relatorioCliFor() and RegisterOperation(), hold process-wide
 * state. The rest are small fixed rules for captions, deletion reasons, log text and installations
 * that take bank "041".
 */
#include "clifor/Register.h"

#include <array>

#include "store/Database.h"
#include "store/Query.h"

namespace clifor {

namespace {

struct OrderInfo {
    RegisterOrder order;
    const char* caption;
    const char* index;
    const char* label;
};

// The array order is the box order that registerOrderCaptions() returns. The orders with an empty
// index list by the primary key and are labelled "Código".
const std::array<OrderInfo, 10> kOrders{{
    {RegisterOrder::Codigo, "Codigo", "", "Código"},
    {RegisterOrder::Nome, "Nome", "Nome do Cliente/Fornecedo", "Nome"},
    {RegisterOrder::Fantasia, "Fantasia", "Fantasia/Cidade", "Fantasia"},
    {RegisterOrder::Cgc, "Cgc", "Tipo/Cgc", "Cgc"},
    {RegisterOrder::VendedorCidade, "Vendedor / Cidade", "Vendedor/Cidade/Nome", "Vendedor"},
    {RegisterOrder::VendedorNome, "Vendedor / Nome", "Vendedor/Nome", "Vendedor"},
    {RegisterOrder::Fone, "Fone", "", "Código"},
    {RegisterOrder::Cidade, "Cidade", "", "Código"},
    {RegisterOrder::Bairro, "Bairro", "", "Código"},
    {RegisterOrder::Endereco, "Endereço", "", "Código"},
}};

const OrderInfo& info(RegisterOrder order)
{
    for (const OrderInfo& o : kOrders) {
        if (o.order == order)
            return o;
    }
    // An order missing from the table falls back to Nome, as orderFromCaption does.
    return kOrders[1];
}

// True only when the whole text converts to an int, so "12a" and "" are false.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

}  // namespace

QStringList registerOrderCaptions()
{
    QStringList out;
    for (const OrderInfo& o : kOrders)
        out << QString::fromUtf8(o.caption);
    return out;
}

QString orderCaption(RegisterOrder order)
{
    return QString::fromUtf8(info(order).caption);
}

RegisterOrder orderFromCaption(const QString& caption)
{
    for (const OrderInfo& o : kOrders) {
        if (caption == QString::fromUtf8(o.caption))
            return o.order;
    }
    return RegisterOrder::Nome;
}

QString orderIndex(RegisterOrder order)
{
    return QString::fromUtf8(info(order).index);
}

QString orderLabel(RegisterOrder order)
{
    return QString::fromUtf8(info(order).label);
}

bool searchesByDialog(RegisterOrder order)
{
    return order == RegisterOrder::Fone || order == RegisterOrder::Cidade || order == RegisterOrder::Bairro ||
           order == RegisterOrder::Endereco;
}

QString leadingNumber(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        digits += c;
    }
    // Six digits at most make a code; more would not fit the column.
    digits = digits.left(9);
    // Converting to a number drops leading zeros: "0042ab" gives "42", and "ab" gives "0".
    return digits.isEmpty() ? QStringLiteral("0") : QString::number(digits.toLongLong());
}

SearchKey searchKey(RegisterOrder order, int filial, const QString& text)
{
    SearchKey k;
    k.index = orderIndex(order);
    // Every key starts with the branch, then adds the columns of the order's index.
    k.key << filial;
    switch (order) {
    case RegisterOrder::Codigo:
        if (!isNumber(text)) {
            k.invalid = true;
            // Example: "12x" sets invalid, corrected becomes "12", and the key is [filial, 12].
            k.corrected = leadingNumber(text);
            k.key << k.corrected.toInt();
        } else {
            k.key << text.toInt();
        }
        break;
    case RegisterOrder::Nome:
        k.key << text;
        break;
    case RegisterOrder::Fantasia:
        k.key << text;
        break;
    case RegisterOrder::Cgc:
        // The first character is the kind (Tipo) and the next up to 20 characters are the tax
        // number: "1123" gives [filial, 1, "123"].
        k.key << text.left(1).toInt() << text.mid(1, 20);
        break;
    case RegisterOrder::VendedorCidade:
    case RegisterOrder::VendedorNome:
        // Only the salesperson number is given, a partial key of that index.
        k.key << leadingNumber(text).toInt();
        break;
    case RegisterOrder::Cidade:
        // A city search uses the salesperson/city index with salesperson 0 and the city
        // uppercased, although orderIndex(Cidade) is "".
        k.index = QStringLiteral("Vendedor/Cidade/Nome");
        k.key << 0 << text.toUpper();
        break;
    case RegisterOrder::Fone:
    case RegisterOrder::Bairro:
    case RegisterOrder::Endereco:
        k.key << leadingNumber(text).toInt();
        break;
    }
    return k;
}

QString& relatorioCliFor()
{
    // Empty until something assigns it.
    static QString selector;
    return selector;
}

QString registerCaption(int fatModNf)
{
    if (fatModNf == 39)
        return QStringLiteral("Cadastro de Associados");
    // Any value other than "0", including an empty one, gives the supplier caption.
    return relatorioCliFor() == QLatin1String("0") ? QStringLiteral("Cadastro de clientes")
                                                    : QStringLiteral("Cadastro de fornecedores");
}

QString& RegisterOperation()
{
    static QString operation;
    return operation;
}

bool deleteReasonAccepted(const QString& reason)
{
    // Length counts every character, spaces included.
    return reason.length() >= kMinDeleteReason;
}

QString deletionLogText(int code, const QString& nome, const QString& cgc, const QString& reason)
{
    // Example: 5, "ANA", "1", "mudou de cidade" gives "Exclusão de Cliente |5 | ANA |Cgc
    // 1|Motivo:mudou de cidade".
    return QStringLiteral("Exclusão de Cliente |%1 | %2 |Cgc %3|Motivo:%4").arg(code).arg(nome, cgc, reason);
}

bool takesBank041(int fatModNf)
{
    return fatModNf == 102 || fatModNf == 147 || fatModNf == 180 || fatModNf == 188 || fatModNf == 280;
}

}  // namespace clifor
