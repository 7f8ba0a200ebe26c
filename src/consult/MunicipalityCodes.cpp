#include "consult/MunicipalityCodes.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/RecordLock.h"
#include "common/ReferenceDatabase.h"
#include "common/StoreError.h"
#include "common/WriteBatch.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace consult {

namespace {

const QString kClifor = QStringLiteral("CLIFOR");

int width(const store::Table& t, const QString& field)
{
    for (const store::FieldDef& f : t.definition().fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.width;
    return 0;
}

// A reference value as it is stored here: no surrounding blanks, cut to the column.
void put(store::Table& t, const QString& field, const QString& value)
{
    const int w = width(t, field);
    const QString v = value.trimmed();
    t.setValue(field, w > 0 ? v.left(w) : v);
}

// The state code at the head of a code ("43" of "4314902"), as a number.
int stateNumber(const QString& code)
{
    const QString head = code.left(2);
    bool ok = false;
    const int n = head.trimmed().toInt(&ok);
    if (!ok || head.trimmed() != head || head.isEmpty())
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(head).toStdString());
    return n;
}

QString text(const store::Table& t, const QString& field)
{
    return t.value(field).toString();
}

// What stopped a run, in the words of whoever failed (the store, the reference server).
QString reasonOf(const std::exception& e)
{
    if (const auto* reference = dynamic_cast<const common::ReferenceError*>(&e))
        return reference->text();
    return common::failureText(e);
}

}  // namespace

QString upperAscii(const QString& text)
{
    QString up = text;
    for (QChar& c : up)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return up;
}

ImportCounts importReferenceLists(const std::shared_ptr<store::Database>& company,
                                  common::ReferenceDatabase& reference, CorrectionProgress& progress)
{
    ImportCounts counts;
    // Each list's rows are counted as kept once their batch is committed.
    ImportCounts pending;
    common::WriteBatch batch(company);
    batch.onEnd([&](bool kept) {
        if (kept) {
            counts.municipios += pending.municipios;
            counts.estados += pending.estados;
        } else {
            counts.naoGravados += pending.municipios + pending.estados;
        }
        pending = {};
    });

    store::Table munic(company, QStringLiteral("MUNIC.DB"));
    store::Table uf(company, QStringLiteral("UF.DB"));
    bool writing = false;  // a row's post under way
    try {
        reference.connect();
        munic.open();
        const int total = reference.count(QStringLiteral("ZLV_MUNICIPIOS"));
        progress.importing(0, total);
        int done = 0;
        reference.forEachRow(
            QStringLiteral("ZLV_MUNICIPIOS"),
            {QStringLiteral("NOME_MUNIC"), QStringLiteral("COD_MUNIC"), QStringLiteral("COD_MUNIC_GIA_RS"),
             QStringLiteral("COD_MUNIC_DIPJ"), QStringLiteral("IN_FAIXA"), QStringLiteral("CO_CEP")},
            [&](const QStringList& r) {
                const QString code = r[1].trimmed().left(width(munic, QStringLiteral("CoMunicipio")));
                if (munic.findKey({code})) {
                    if (!batch.edit(munic)) {
                        progress.importing(++done, total);
                        return;
                    }
                } else {
                    munic.insert();
                }
                put(munic, QStringLiteral("CoCep"), r[5]);
                put(munic, QStringLiteral("CodMunRsGiaB"), r[2]);
                put(munic, QStringLiteral("CoMunicipio"), r[1]);
                put(munic, QStringLiteral("InFaixa"), r[4]);
                put(munic, QStringLiteral("NoMunicipio"), r[0]);
                put(munic, QStringLiteral("CodMunicDIPJ"), r[3]);
                batch.begin();
                writing = true;
                munic.post();
                writing = false;
                ++pending.municipios;
                batch.written();
                progress.importing(++done, total);
            });

        uf.open();
        reference.forEachRow(QStringLiteral("ZLV_UF"),
                             {QStringLiteral("SGUF"), QStringLiteral("COUF"), QStringLiteral("NOUF")},
                             [&](const QStringList& r) {
                                 const QString coUf = r[1].trimmed();
                                 const QString sgUf = r[0].trimmed().left(width(uf, QStringLiteral("SgUF")));
                                 // By the state's code; else by its abbreviation, the key here.
                                 const bool found =
                                     uf.locate({QStringLiteral("coUF")}, {coUf}) || uf.findKey({sgUf});
                                 if (found) {
                                     if (!batch.edit(uf))
                                         return;
                                 } else {
                                     uf.insert();
                                 }
                                 put(uf, QStringLiteral("coUF"), r[1]);
                                 put(uf, QStringLiteral("NoUf"), r[2]);
                                 put(uf, QStringLiteral("SgUF"), r[0]);
                                 batch.begin();
                                 writing = true;
                                 uf.post();
                                 writing = false;
                                 ++pending.estados;
                                 batch.written();
                             });
    } catch (const std::exception& e) {
        for (store::Table* t : {&munic, &uf})
            if (t->isOpen() && common::entering(*t))
                t->cancel();
        counts.failure = reasonOf(e);
        const auto* reference = dynamic_cast<const common::ReferenceError*>(&e);
        counts.cancelled = reference && reference->cancelled();
        if (writing)
            ++counts.naoGravados;
    }
    // What was written stays: the batch in hand is committed, and told when it is not.
    try {
        batch.end();
    } catch (const std::exception& e) {
        if (counts.failure.isEmpty())
            counts.failure = reasonOf(e);
    }
    return counts;
}

QString importFailureText(const ImportCounts& counts)
{
    if (counts.municipios + counts.estados + counts.naoGravados == 0)
        return counts.failure;
    return QStringLiteral("%1 municípios e %2 estados importados; %3 não gravados: %4")
        .arg(counts.municipios)
        .arg(counts.estados)
        .arg(counts.naoGravados)
        .arg(counts.failure);
}

CorrectionCounts correctMunicipalityCodes(const std::shared_ptr<store::Database>& company,
                                          CorrectionProgress& progress)
{
    // The states: abbreviation (as stored) to the number of their code.
    QHash<QString, QString> stateCodes;
    {
        store::Table uf(company, QStringLiteral("UF.DB"));
        uf.open();
        for (uf.first(); !uf.eof(); uf.next())
            stateCodes.insert(text(uf, QStringLiteral("SgUF")), text(uf, QStringLiteral("coUF")));
    }

    // The working list: (state number, name in upper case) to the first code in table order.
    QHash<QPair<int, QString>, QString> byName;
    {
        store::Table munic(company, QStringLiteral("MUNIC.DB"));
        munic.open();
        const int total = static_cast<int>(munic.recordCount());
        int done = 0;
        progress.municipalities(0, total);
        for (munic.first(); !munic.eof(); munic.next()) {
            const QString code = text(munic, QStringLiteral("CoMunicipio"));
            const QPair<int, QString> key{stateNumber(code), upperAscii(text(munic, QStringLiteral("NoMunicipio")))};
            if (!byName.contains(key))
                byName.insert(key, code);
            progress.municipalities(++done, total);
        }
    }

    auto codeFor = [&](const QString& state, const QString& city) -> std::optional<QString> {
        // Blanks around a typed state or city are no part of it.
        const auto uf = stateCodes.constFind(state.trimmed());
        if (uf == stateCodes.constEnd())
            return std::nullopt;
        const auto found = byName.constFind({stateNumber(*uf), upperAscii(city.trimmed())});
        if (found == byName.constEnd())
            return std::nullopt;
        return *found;
    };

    struct Address {
        const char* state;
        const char* city;
        const char* code;
        int CorrectionCounts::*written;
    };
    static const Address addresses[] = {
        {"ESTADO", "CIDADE", "CodMunicipio", &CorrectionCounts::principal},
        {"EST_ENT", "CID_ENT", "CodMuniEnt", &CorrectionCounts::entrega},
    };
    // The code an address of the cursor's row should have, when it has not got it.
    auto correction = [&](const store::Table& t, const Address& a) -> std::optional<QString> {
        const QString codeField = QString::fromLatin1(a.code);
        const std::optional<QString> code =
            codeFor(text(t, QString::fromLatin1(a.state)), text(t, QString::fromLatin1(a.city)));
        if (!code || (text(t, codeField) == *code && !t.isNull(codeField)))
            return std::nullopt;
        return code;
    };

    CorrectionCounts counts;
    // The clients of a batch are counted as corrected once it is committed.
    CorrectionCounts pending;
    common::WriteBatch batch(company);
    batch.onEnd([&](bool kept) {
        if (kept) {
            counts.clientes += pending.clientes;
            counts.principal += pending.principal;
            counts.entrega += pending.entrega;
        } else {
            counts.naoGravados += pending.clientes;
        }
        pending = {};
    });

    // One cursor walks the register; the other stands on the client in hand, locks it and
    // writes it (a post of the walking cursor would make it read its next block again after
    // every client).
    store::Table clifor(company, kClifor);
    clifor.open();
    store::Table client(company, kClifor);
    client.open();
    const int total = static_cast<int>(clifor.recordCount());
    int done = 0;
    progress.clients(0, total);

    bool writing = false;  // a client's post under way
    try {
        for (clifor.first(); !clifor.eof(); clifor.next()) {
            if (progress.stopRequested()) {
                counts.stopped = true;
                break;
            }
            // A code already right needs no lock and no write.
            std::vector<const Address*> due;
            for (const Address& a : addresses)
                if (correction(clifor, a))
                    due.push_back(&a);
            if (due.empty() ||
                !client.findKey({clifor.value(QStringLiteral("Filial")), clifor.value(QStringLiteral("Cod_Clifor"))})) {
                progress.clients(++done, total);
                continue;
            }
            // Asked once for each address while another workstation holds the client: one
            // let go keeps its code.
            std::vector<const Address*> letGo;
            bool held = false;
            for (const Address* a : due) {
                if (batch.edit(client)) {
                    held = true;
                    break;
                }
                letGo.push_back(a);
                ++counts.skipped;
            }
            if (!held) {
                progress.clients(++done, total);
                continue;
            }
            // The codes as the client stands now that it is ours: another workstation may
            // have changed the address since it was read.
            CorrectionCounts written;
            for (const Address& a : addresses) {
                if (std::find(letGo.begin(), letGo.end(), &a) != letGo.end())
                    continue;
                if (const std::optional<QString> code = correction(client, a)) {
                    client.setValue(QString::fromLatin1(a.code), *code);
                    ++(written.*a.written);
                }
            }
            if (written.principal + written.entrega == 0) {
                client.cancel();
                progress.clients(++done, total);
                continue;
            }
            batch.begin();
            writing = true;
            client.post();
            writing = false;
            ++pending.clientes;
            pending.principal += written.principal;
            pending.entrega += written.entrega;
            batch.written();
            progress.clients(++done, total);
        }
    } catch (const std::exception& e) {
        if (common::entering(client))
            client.cancel();
        counts.failure = reasonOf(e);
        if (writing)
            ++counts.naoGravados;
    }
    // What was written stays: the batch in hand is committed, and told when it is not.
    try {
        batch.end();
    } catch (const std::exception& e) {
        if (counts.failure.isEmpty())
            counts.failure = reasonOf(e);
    }
    return counts;
}

QString correctionFailureText(const CorrectionCounts& counts)
{
    return QStringLiteral("%1 clientes corrigidos; %2 não gravados: %3")
        .arg(counts.clientes)
        .arg(counts.naoGravados)
        .arg(counts.failure);
}

}  // namespace consult
