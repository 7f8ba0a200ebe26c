#include "consult/MunicipalityCodes.h"

#include <QHash>
#include <optional>
#include <stdexcept>

#include "common/RecordLock.h"
#include "common/ReferenceDatabase.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"
#include "store/Transaction.h"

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

// Writes a run of updates in one transaction, let go whenever the operator is asked
// something, so nothing of ours is held while he decides.
class Batch {
public:
    explicit Batch(std::shared_ptr<store::Database> db) : db_(std::move(db)) {}
    ~Batch()
    {
        try {
            pause();
        } catch (...) {
        }
    }
    void ensure()
    {
        if (!tx_)
            tx_.emplace(db_);
    }
    // One more row written: every 500 the batch is committed.
    void written()
    {
        if (++pending_ >= 500)
            pause();
    }
    void pause()
    {
        pending_ = 0;
        if (tx_) {
            try {
                tx_->commit();
            } catch (...) {
                tx_.reset();  // undoes this batch
                throw;
            }
            tx_.reset();
        }
    }

private:
    std::shared_ptr<store::Database> db_;
    std::optional<store::Transaction> tx_;
    int pending_ = 0;
};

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
    reference.connect();

    store::Table munic(company, QStringLiteral("MUNIC.DB"));
    munic.open();
    const int total = reference.count(QStringLiteral("ZLV_MUNICIPIOS"));
    progress.importing(0, total);
    {
        store::Transaction tx(company);
        try {
            int done = 0;
            reference.forEachRow(
                QStringLiteral("ZLV_MUNICIPIOS"),
                {QStringLiteral("NOME_MUNIC"), QStringLiteral("COD_MUNIC"), QStringLiteral("COD_MUNIC_GIA_RS"),
                 QStringLiteral("COD_MUNIC_DIPJ"), QStringLiteral("IN_FAIXA"), QStringLiteral("CO_CEP")},
                [&](const QStringList& r) {
                    const QString code = r[1].trimmed().left(width(munic, QStringLiteral("CoMunicipio")));
                    if (munic.findKey({code})) {
                        if (!common::EditaRegistro(munic)) {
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
                    munic.post();
                    ++counts.municipios;
                    progress.importing(++done, total);
                });
        } catch (...) {
            if (common::entering(munic))
                munic.cancel();
            tx.commit();  // the rows already imported stay
            throw;
        }
        tx.commit();
    }

    store::Table uf(company, QStringLiteral("UF.DB"));
    uf.open();
    {
        store::Transaction tx(company);
        try {
            reference.forEachRow(QStringLiteral("ZLV_UF"),
                                 {QStringLiteral("SGUF"), QStringLiteral("COUF"), QStringLiteral("NOUF")},
                                 [&](const QStringList& r) {
                                     const QString coUf = r[1].trimmed();
                                     const QString sgUf = r[0].trimmed().left(width(uf, QStringLiteral("SgUF")));
                                     // By the state's code; else by its abbreviation, the key here.
                                     const bool found = uf.locate({QStringLiteral("coUF")}, {coUf}) ||
                                                        uf.findKey({sgUf});
                                     if (found) {
                                         if (!common::EditaRegistro(uf))
                                             return;
                                     } else {
                                         uf.insert();
                                     }
                                     put(uf, QStringLiteral("coUF"), r[1]);
                                     put(uf, QStringLiteral("NoUf"), r[2]);
                                     put(uf, QStringLiteral("SgUF"), r[0]);
                                     uf.post();
                                     ++counts.estados;
                                 });
        } catch (...) {
            if (common::entering(uf))
                uf.cancel();
            tx.commit();
            throw;
        }
        tx.commit();
    }
    return counts;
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

    CorrectionCounts counts;
    store::Table clifor(company, kClifor);
    clifor.open();
    const int total = static_cast<int>(clifor.recordCount());
    int done = 0;
    progress.clients(0, total);
    Batch batch(company);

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

    for (clifor.first(); !clifor.eof(); clifor.next()) {
        if (progress.stopRequested()) {
            counts.stopped = true;
            break;
        }
        bool held = false;
        for (const Address& a : addresses) {
            const QString codeField = QString::fromLatin1(a.code);
            const std::optional<QString> code =
                codeFor(text(clifor, QString::fromLatin1(a.state)), text(clifor, QString::fromLatin1(a.city)));
            // A code already right needs no lock and no write.
            if (!code || (text(clifor, codeField) == *code && !clifor.isNull(codeField)))
                continue;
            if (!held) {
                try {
                    clifor.edit();
                    held = true;
                } catch (const store::Error& e) {
                    if (e.kind() != store::Error::Kind::RecordLocked)
                        throw;
                    batch.pause();
                    held = common::EditaRegistro(clifor);
                }
                if (!held) {
                    ++counts.skipped;
                    continue;
                }
            }
            // Written by key while the lock is held, in the batch; a post of the walking
            // cursor would read its block again after every client.
            batch.ensure();
            company->execute(QStringLiteral("UPDATE clifor SET ") + codeField +
                                 QStringLiteral(" = :code WHERE Filial = :f AND Cod_Clifor = :c"),
                             {{QStringLiteral("code"), *code},
                              {QStringLiteral("f"), clifor.value(QStringLiteral("Filial"))},
                              {QStringLiteral("c"), clifor.value(QStringLiteral("Cod_Clifor"))}});
            ++(counts.*a.written);
        }
        if (held) {
            batch.written();
            clifor.cancel();  // lets the lock go; the row was written by key
        }
        progress.clients(++done, total);
    }
    batch.pause();
    return counts;
}

}  // namespace consult
