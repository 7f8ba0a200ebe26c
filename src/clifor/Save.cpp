/*
 * Holds the checks and texts a client save uses. Each check returns a Notice or nothing, and
 * tell() shows a Notice as an error dialog or a plain message. The field checks cover the tax
 * number and its duplicates, the date, credit limit, email, required boxes and house number. Log
 * texts share one identification format, and sistemaFor maps a code to the client or supplier
 * side. RepairKinds walks CLIFOR and fixes rows whose Tipo is undecided. saveExtensions() is a
 * process-wide table of hooks that installSaveFollowUps fills.
 */
#include "clifor/Save.h"

#include <QStringList>

#include "common/RecordLock.h"
#include "common/TaxNumbers.h"
#include "common/TextRoutines.h"
#include "desktop/Dates.h"
#include "desktop/Dialogs.h"
#include "shell/LoginContext.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"

namespace clifor {

namespace {

// Empty after removing spaces: only blanks (code 32), or nothing.
bool blank(const QString& text)
{
    return common::RemoveCaractere(text, QLatin1Char(' ')).isEmpty();
}

Notice stopping(const QString& text)
{
    // A Notice that stops the save without being an error dialog.
    return Notice{text, false, true};
}

Notice warning(const QString& text)
{
    // A Notice that neither stops the save nor is an error dialog.
    return Notice{text, false, false};
}

QString identification(qint64 code, const QString& nome, const QString& cgc)
{
    // Example: 12, "ANA", "123" gives "12 |ANA Cgc 123".
    return QString::number(code) + QStringLiteral(" |") + nome + QStringLiteral(" Cgc ") + cgc;
}

}  // namespace

bool inExemptBlock(qint64 code)
{
    // Inclusive range: 940000 and 949999 are both exempt.
    return code >= 940000 && code <= 949999;
}

void tell(const Notice& notice)
{
    // Errors get a modal dialog with Ok; every other Notice goes to showMessage.
    if (notice.error)
        desktop::dialogs().messageDlg(notice.text, desktop::MsgKind::Error, desktop::Buttons::Ok);
    else
        desktop::dialogs().showMessage(notice.text);
}

// ---- field checks ----

bool checksTaxNumber(const shell::LoginContext& ctx, qint64 code)
{
    // The comparison is case-insensitive through toUpper. The exemption applies only when the
    // branch name starts with that word and the code is in the exempt block.
    if (ctx.FilialNome.left(8).toUpper() == QLatin1String("VALMIRAS") && inExemptBlock(code))
        return false;
    // Installation 123 never checks the tax number.
    return ctx.FatModNf != 123;
}

bool validateTaxNumber(const QString& trimmed)
{
    // Fewer than 12 characters is checked as a CPF; anything longer is checked as a CNPJ.
    return trimmed.size() < 12 ? common::ValidaCPF(trimmed, true) : common::ValidaCGC(trimmed, true);
}

std::optional<int> duplicateTaxNumber(const std::shared_ptr<store::Database>& db, int filial, int tipo,
                                      const QString& cgc, qint64 code)
{
    // An empty tax number is never reported as a duplicate.
    if (cgc.isEmpty())
        return std::nullopt;
    store::Query q(db, QStringLiteral("Select Filial, Tipo, Cod_Clifor, Cgc\n"
                                      "From Clifor\n"
                                      "Where Filial = :Param1\n"
                                      "  and Tipo   = :Param2\n"
                                      "  and Cgc    = :Param3\n"
                                      "  and Cod_Clifor <> :param4"));
    q.bind(QStringLiteral(":Param1"), filial);
    q.bind(QStringLiteral(":Param2"), tipo);
    q.bind(QStringLiteral(":Param3"), cgc);
    // Excludes the client itself, so saving an unchanged client finds no duplicate.
    q.bind(QStringLiteral(":param4"), code);
    q.exec();
    std::optional<int> last;
    for (; !q.eof(); q.next())
        last = q.value("Cod_Clifor").toInt();
    return last;
}

QString duplicateMessage(int otherCode)
{
    return QStringLiteral("CNPJ ja cadastrado no cliente: ") + QString::number(otherCode);
}

std::optional<QDate> readDataCadastro(const QString& text)
{
    const desktop::Reading<QDate> date = desktop::readDate(text);
    // An unreadable or empty text gives nothing.
    return date.hasValue() ? std::optional<QDate>(date.value) : std::nullopt;
}

double capCreditLimit(double limit)
{
    // Example: a limit above kCreditLimitCap becomes kCreditLimitCap; lower limits are kept as
    // they are.
    return limit > kCreditLimitCap ? kCreditLimitCap : limit;
}

// ---- save ----

std::optional<Notice> emailProblem(const QString& email)
{
    // An empty email is accepted.
    if (email.isEmpty())
        return std::nullopt;
    // Any change LimpaEspeciais makes to the text counts as invalid characters.
    if (common::LimpaEspeciais(email) != email)
        return Notice{QStringLiteral("Verifique o campo email, contém caractéres inválidos para o tipo de campo!"),
                      true, true};
    if (!email.contains(QLatin1Char('@')))
        return Notice{QStringLiteral("Verifique o campo email, falta o caracter @!"), true, true};
    return std::nullopt;
}

std::optional<Notice> requiredProblem(const SaveBoxes& boxes)
{
    // Checked in this order, and only the first missing box is reported.
    if (boxes.nome.isEmpty())
        return stopping(QStringLiteral("O campo NOME deve ser preenchido!"));
    if (boxes.estado.isEmpty())
        return stopping(QStringLiteral("O campo ESTADO (UF) deve ser preenchido!"));
    if (boxes.pais.isEmpty())
        return stopping(QStringLiteral("O campo CODIGO DO PAIS deve ser preenchido!"));
    return std::nullopt;
}

QList<Notice> installationNotices(int fatModNf, const SaveBoxes& boxes, const CodeIntervals& intervals)
{
    QList<Notice> out;
    // These installations only get warnings, so the save is not stopped.
    if (QList<int>{73, 83, 221, 304}.contains(fatModNf)) {
        if (boxes.inscEst.isEmpty())
            out << warning(QStringLiteral("Inscrição Estadual em branco!"));
        if (boxes.codRegiao == 0)
            out << warning(QStringLiteral("Região em branco!"));
    }
    // The first blank required box of the installation stops the save.
    auto require = [&out](bool isBlank, const char* message) {
        if (isBlank)
            out << stopping(QString::fromUtf8(message));
        return isBlank;
    };
    if (fatModNf == 51) {
        // A code in the CredoresDiversos interval counts as a cash client, which needs neither a
        // tax number nor a CEP.
        const bool cashClient = intervals.of(CodeKind::CredoresDiversos).holds(boxes.code);
        // The tax number is required only for active, non-cash clients with country 1058.
        const bool taxNumberAsked = boxes.ativo && !cashClient && boxes.pais == QLatin1String("1058");
        require(blank(boxes.estado), "UF em branco!") || require(blank(boxes.nome), "Nome em branco!") ||
            require(taxNumberAsked && blank(boxes.cgc), "CPF/CNPJ em branco!") ||
            require(!cashClient && blank(boxes.cepEnd), "CEP em branco!");
    }
    // Codes in the exempt block skip every requirement of installation 163.
    if (fatModNf == 163 && !inExemptBlock(boxes.code)) {
        require(blank(boxes.cgc), "CPF/CNPJ em branco!") || require(blank(boxes.cepEnd), "CEP em branco!") ||
            require(blank(boxes.telefone1), "Fone1 em branco!") ||
            require(blank(boxes.telefone2), "Fone2 em branco!");
    }
    return out;
}

std::optional<int> readHouseNumber(const QString& text)
{
    // Spaces are removed before parsing: " 1 2" reads as 12, and "12 A" becomes "12A", which is
    // not a number.
    const QString digits = common::RemoveCaractere(text, QLatin1Char(' '));
    // An empty box reads as 0, not as invalid.
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<Notice> houseNumberNotice(const QString& numberText, const QString& street)
{
    const std::optional<int> number = readHouseNumber(numberText);
    if (!number) {
        const QString digits = common::RemoveCaractere(numberText, QLatin1Char(' '));
        // An unreadable number is shown as an error that does not stop the save.
        return Notice{QStringLiteral("Numero invalido : ") + digits + QStringLiteral("\n\n") +
                          common::notAnIntegerMessage(digits),
                      true, false};
    }
    // A missing number warns only when a street is filled.
    if (*number == 0 && !street.isEmpty())
        return warning(QStringLiteral("Falta o numero no endereco ") + street);
    return std::nullopt;
}

QString saveLogText(bool inserting, qint64 code, const QString& nome, const QString& cgc)
{
    return (inserting ? QStringLiteral("Inclusão Cliente | ") : QStringLiteral("Edição de Cliente | ")) +
           identification(code, nome, cgc);
}

QString creditLogText(double oldLimit, double newLimit, qint64 code, const QString& nome, const QString& cgc)
{
    // Both limits are rounded to whole numbers: 1500.6 shows as 1501.
    return QStringLiteral("Altera Crédito (%1/%2) Cliente | ").arg(qRound64(oldLimit)).arg(qRound64(newLimit)) +
           identification(code, nome, cgc);
}

QString transfIcmsLogText(const QString& oldText, const QString& newText, qint64 code, const QString& nome,
                          const QString& cgc)
{
    return QStringLiteral("Alterou % de Transf. de Icms de ") + oldText + QStringLiteral(" para ") + newText +
           QStringLiteral("| ") + identification(code, nome, cgc);
}

QString sistemaFor(qint64 code, const CodeIntervals& intervals, int fatModNf)
{
    // "0" is the client side and "1" the supplier side, the same selector values relatorioCliFor()
    // uses.
    if (intervals.of(CodeKind::Clientes).holds(code))
        return QStringLiteral("0");
    // In these installations a code in the cash-creditor interval is also on the client side.
    const bool cashClientsAreClients = fatModNf == 51 || fatModNf == 132 || fatModNf == 277;
    if (cashClientsAreClients && intervals.of(CodeKind::CredoresDiversos).holds(code))
        return QStringLiteral("0");
    return QStringLiteral("1");
}

int RepairKinds(store::Table& clifor, const CodeIntervals& intervals, const std::function<void()>& beforePost)
{
    // When the index cannot be switched, nothing is repaired.
    if (!common::MudaIndice(clifor, QStringLiteral("Tipo/Cgc")))
        return 0;
    int repaired = 0;
    clifor.first();
    while (!clifor.eof()) {
        // Undecided kinds (0 or empty) come first in this order; the first decided one ends the walk.
        const QVariant tipo = clifor.value(QStringLiteral("Tipo"));
        // A null Tipo or a value below 1 counts as undecided.
        if (!tipo.isNull() && tipo.toInt() >= 1)
            break;
        const qint64 code = clifor.value(QStringLiteral("Cod_Clifor")).toLongLong();
        const std::optional<CodeKind> kind = intervals.kindOf(code);
        if (!kind) {
            // The walk stops at the first code outside every interval and reports it in two
            // messages.
            desktop::dialogs().showMessage(QStringLiteral("Codigo fora do limite: ") + QString::number(code));
            desktop::dialogs().showMessage(QStringLiteral("Verificar arquivo limitcod.db"));
            break;
        }
        try {
            clifor.edit();
            // Tipo receives the numeric value of the CodeKind the code's interval gives.
            clifor.setValue(QStringLiteral("Tipo"), static_cast<int>(*kind));
            // The caller's hook runs on the edited row before it is posted.
            if (beforePost)
                beforePost();
            clifor.post();
        } catch (const store::Error& e) {
            // A row held by another workstation stays undecided until a later save.
            if (clifor.state() != store::CursorState::Browse)
                clifor.cancel();
            desktop::dialogs().messageDlg(QStringLiteral("Erro ao corrigir o tipo do codigo ") +
                                              QString::number(code) + QStringLiteral(" : ") + e.text(),
                                          desktop::MsgKind::Error, desktop::Buttons::Ok);
            break;
        }
        ++repaired;
        // Back to the first row, because a decided Tipo moves the posted row out of the leading
        // undecided block, so the first row is the next row to fix.
        clifor.first();
    }
    return repaired;
}

SaveExtensions& saveExtensions()
{
    // One table for the whole process; its hooks stay empty until installSaveFollowUps() runs.
    static SaveExtensions extensions;
    return extensions;
}

}  // namespace clifor
