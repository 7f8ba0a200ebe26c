/*
 * Writes activity-log entries into one table per month and catalogues the names that appear in
 * them. GravaLog wraps writeActivityLog with configurable pauses and shows any failure to the
 * operator. writeActivityLog makes sure the catalogue exists, then writes the entry through
 * writeEntry, which creates the month's table when needed. It then adds the window name, action
 * word and table name to the catalogue. SeparaTexto is a separate text splitter that shares
 * nothing with the log code.
 */
#include "common/ActivityLog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QTimer>

#include "desktop/Busy.h"
#include "desktop/Clock.h"
#include "desktop/Dialogs.h"
#include "desktop/Paths.h"
#include "shell/DMFilial.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace common {

namespace {

using store::FieldType;

const char* const kTipos = "LogSys_Tipos.db";
constexpr int kCampoWidth = 60;

// Waits without freezing the screen: windows repaint meanwhile, but the operator's
// keys and clicks wait until the entry is written, and no window closes under the
// work that is logging (its close handler would run in the middle of it).
void pause(const char* settingKey, int defaultMs)
{
    // A setting of zero or less turns the pause off.
    const int ms = desktop::Settings::value(QString::fromLatin1(settingKey), defaultMs).toInt();
    if (ms <= 0)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // With no application, or off the GUI thread, there is no event loop to keep painting, so the
    // thread simply sleeps.
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    const desktop::Busy busy;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // The loop quits when the timer fires after ms. Keys and clicks stay queued until then.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void writeEntry(const std::shared_ptr<store::Database>& db, const QDateTime& now, int filial, const QString& janela,
                const QString& acao, const QString& usuario, const QString& tabela, const QString& log)
{
    // The table name comes from the entry's own date, so an entry at 23:59 on 31 March goes to
    // LogSys_03 and one a minute later goes to LogSys_04.
    const QString name = activityLogTableName(now.date());
    db->createTable(activityLogTable(name));
    store::Table t(db, name);
    t.open();
    t.append();
    t.setValue("Filial", filial);
    t.setValue("Data", now.date());
    t.setValue("Hora", now.time());
    t.setValue("Janela", janela);
    t.setValue("Acao", acao);
    t.setValue("Usuario", usuario);
    t.setValue("Tabela", tabela);
    t.setValue("Log", log);
    t.post();
    t.close();
}

// A name is catalogued once, whatever kind it was first catalogued as.
void catalogueNames(store::Table& tipos, const QList<QPair<QString, QString>>& names)
{
    // The whole catalogue is read on each call. Names are compared after cutting them to the
    // 60-character column, so names that differ only past that point share one row.
    QSet<QString> known;
    for (tipos.first(); !tipos.eof(); tipos.next())
        known.insert(tipos.value("Campo").toString());
    for (const auto& [tipo, campo] : names) {
        const QString stored = campo.left(kCampoWidth);
        // A name already present under another kind is skipped. With window "X" and table "X",
        // only the "J" row is added.
        if (known.contains(stored))
            continue;
        tipos.append();
        tipos.setValue("Tipo", tipo);
        tipos.setValue("Campo", stored);
        tipos.post();
        // Adding the name here also stops a repeat within the same call from being added twice.
        known.insert(stored);
    }
}

QString errorText(const std::exception& e)
{
    // A store error gives its own text; any other exception gives what() in the local 8-bit
    // encoding.
    if (auto* se = dynamic_cast<const store::Error*>(&e))
        return se->text();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

QString activityLogTableName(const QDate& day)
{
    // Month padded to two digits, year to four: 5 March 2024 gives "LogSys_03_2024.db".
    return QStringLiteral("LogSys_%1_%2.db").arg(day.month(), 2, 10, QChar('0')).arg(day.year(), 4, 10, QChar('0'));
}

store::TableDef activityLogTable(const QString& name)
{
    store::TableDef def;
    def.fileName = name;
    def.fields = {{"Filial", FieldType::Int32, 0, true},   {"Data", FieldType::Date, 0, true},
                  {"Hora", FieldType::Time, 0, true},      {"Janela", FieldType::Text, 60, true},
                  {"Acao", FieldType::Text, 1, true},      {"Usuario", FieldType::Text, 6, true},
                  {"AutoInc", FieldType::AutoInc, 0, true}, {"Tabela", FieldType::Text, 30},
                  {"Log", FieldType::Text, 250}};
    // AutoInc in the key keeps apart two entries that match on branch, date, time, window, action
    // and user.
    def.primaryKey = {"Filial", "Data", "Hora", "Janela", "Acao", "Usuario", "AutoInc"};
    return def;
}

store::TableDef logSysTiposTable()
{
    store::TableDef def;
    def.fileName = QString::fromLatin1(kTipos);
    def.fields = {{"Tipo", FieldType::Text, 1}, {"Campo", FieldType::Text, kCampoWidth}};
    return def;
}

void registerActivityLogTables()
{
    auto& reg = store::SchemaRegistry::global();
    reg.add(logSysTiposTable());
    // The pattern covers every month's table. The definition given with it is built from a name
    // that fits the pattern, so every month gets the same fields and key.
    reg.addPattern(QStringLiteral("LogSys_[0-9]{2}_[0-9]{4}"), activityLogTable(QStringLiteral("LogSys_01_2000.db")));
}

QString actionWord(const QString& acao)
{
    static const QHash<QString, QString> words{
        {"L", "Login"}, {"A", "Acesso"},          {"C", "Consulta"}, {"E", "Editar"},
        {"X", "Excluir"}, {"I", "Inserir"}, {"S", "Autentica Senha"}, {"R", "Relatorio"}};
    // Any code not in the table gives an empty string, and that empty string is what gets
    // catalogued under "A".
    return words.value(acao);
}

void GravaLog(int filial, const QString& janela, const QString& acao, const QString& usuario,
              const QString& tabela, const QString& log)
{
    // The after-pause runs only when the write succeeds. On failure the message is shown at once
    // and the exception goes no further than here.
    pause(kLogWaitBeforeKey, 500);
    try {
        writeActivityLog(filial, janela, acao, usuario, tabela, log);
        pause(kLogWaitAfterKey, 100);
    } catch (const std::exception& e) {
        desktop::dialogs().showMessage(QStringLiteral("Erro ao gravar log de sistema : \n") + errorText(e) +
                                       QStringLiteral("\n"));
    }
}

void writeActivityLog(int filial, const QString& janela, const QString& acao, const QString& usuario,
                      const QString& tabela, const QString& log)
{
    const QString word = actionWord(acao);
    // "Nenhum" is six characters, which fills the six-character Usuario field exactly.
    const QString operador = usuario.isEmpty() ? QStringLiteral("Nenhum") : usuario;
    // One instant supplies Data, Hora and the month table's name.
    const QDateTime now = desktop::clock().now();
    auto db = store::Aliases::database(QString::fromLatin1(shell::kZelvar));
    // The catalogue is created before the entry is written. If writeEntry throws, the names are
    // not catalogued.
    db->createTable(logSysTiposTable());
    writeEntry(db, now, filial, janela, acao, operador, tabela, log);
    store::Table tipos(db, QString::fromLatin1(kTipos));
    tipos.open();
    catalogueNames(tipos, {{"J", janela}, {"A", word}, {"T", tabela}});
}

QStringList SeparaTexto(const QString& texto, const QString& separador, bool mantemUltimo)
{
    QStringList pieces;
    // With an empty separator the whole text is one piece. An empty text gives no pieces unless
    // mantemUltimo is set.
    if (separador.isEmpty()) {
        if (!texto.isEmpty() || mantemUltimo)
            pieces.append(texto);
        return pieces;
    }
    qsizetype from = 0;
    // For "a||b|" with "|": the loop yields "a", then "", then "b", and the empty rest is dropped.
    // With mantemUltimo the rest is kept, giving four pieces.
    for (qsizetype at = texto.indexOf(separador); at >= 0; at = texto.indexOf(separador, from)) {
        pieces.append(texto.mid(from, at - from));
        from = at + separador.size();
    }
    const QString rest = texto.mid(from);
    if (!rest.isEmpty() || mantemUltimo)
        pieces.append(rest);
    return pieces;
}

}  // namespace common
