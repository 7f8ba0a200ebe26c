/*
 * Wraps edits, posts and index changes of a store::Table in retry loops and messages for the
 * operator. An edit is retried for as long as he answers OK. A failed post is reported, either as
 * an existing key or in the store's words, and false is returned. An index change is tried three
 * times before he is asked whether to go on. These three routines do not let a store::Error
 * escape.
 */
#include "common/RecordLock.h"

#include "desktop/Dialogs.h"
#include "store/Error.h"
#include "store/Table.h"

namespace common {

bool EditaRegistro(store::Table& table)
{
    for (;;) {
        try {
            // Any store::Error from edit is taken as a lock held elsewhere; OK retries at once,
            // without waiting between attempts.
            table.edit();
            return true;
        } catch (const store::Error&) {
            const auto answer = desktop::dialogs().messageBox(
                QStringLiteral("Existe outro usuário alterando este registro"),
                QStringLiteral("Registro bloqueado"), desktop::MsgKind::Warning, desktop::Buttons::OkCancel);
            if (answer != desktop::Answer::Ok)
                return false;
        }
    }
}

bool GravaRegistro(store::Table& table)
{
    try {
        table.post();
        return true;
    } catch (const store::Error& e) {
        // A key violation is recognised by comparing the error text with the store's fixed text.
        if (e.text() == QLatin1String(store::kKeyViolationText)) {
            AvisaRegistroExistente(table);
        } else {
            desktop::dialogs().messageDlg(e.text(), desktop::MsgKind::Error, desktop::Buttons::Ok);
        }
        return false;
    }
}

void AvisaRegistroExistente(const store::Table& table)
{
    desktop::dialogs().messageDlg(QStringLiteral("Registro ja existe - ") + QLatin1String(store::kKeyViolationText) +
                                      QLatin1Char('\n') + QStringLiteral("Tabela : ") + table.definition().fileName,
                                  desktop::MsgKind::Information, desktop::Buttons::Ok);
}

bool MudaIndice(store::Table& table, const QString& indexName)
{
    // Index names are compared ignoring case; a closed table is reopened even when the name
    // matches.
    if (table.isOpen() && table.indexName().compare(indexName, Qt::CaseInsensitive) == 0)
        return true;
    for (;;) {
        // Three close, set and open attempts run without pause, and each Yes from the operator
        // grants three more.
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                table.close();
                table.setIndexName(indexName);
                table.open();
                return true;
            } catch (const store::Error&) {
            }
        }
        const auto answer = desktop::dialogs().messageDlg(
            QStringLiteral("Impossivel mudar chave:") + indexName + QStringLiteral(" do arquivo:") +
                table.tableName() + QStringLiteral(",tentar novamente"),
            desktop::MsgKind::Error, desktop::Buttons::YesNo);
        if (answer != desktop::Answer::Yes) {
            desktop::dialogs().showMessage(QStringLiteral("Sair do programa e entrar novamente"));
            return false;
        }
    }
}

bool entering(const store::Table& table)
{
    return table.state() == store::CursorState::Edit || table.state() == store::CursorState::Insert;
}

}  // namespace common
