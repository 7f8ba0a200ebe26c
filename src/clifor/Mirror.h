#pragma once
// After a save, the client is copied to the other companies or branches that must see
// the same clients: which ones depends on the catalogue's ClienteUnico flag and on the
// installation. Each place (a target) loses the client's old rows and receives the saved
// ones in one transaction of its database, so a copy that fails leaves that target as it
// was; the targets written before it keep their copies and the remaining ones are left.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace shell {
struct LoginContext;
}

namespace clifor {

// One place the client is copied to.
struct MirrorTarget {
    int number = 0;        // shown after "Cadastro de Clientes " while it is written
    QString directory;     // the target company's data directory; empty: the open company
    QStringList tables;    // copied in this order
    int sourceFilial = 1;  // the branch of the rows copied
    int targetFilial = 1;  // the branch they are written under
};

// One way of mirroring, with its targets in order.
struct MirrorVariant {
    QList<MirrorTarget> targets;
    // At alteration the register's operation becomes "I" once the variant is done.
    bool endsAsInsert = false;
};

// The variants the installation and the catalogue ask for, in the order they run:
// installation 7 (the fixed sibling "Zelvar\Filial"); 123 ("Zelvar\Kavel00".."02"); 65 and
// 111 ("Zelvar\Dorvi00".."01"), each without the open company's store number; 172 (every
// other company of the catalogue), and that once more when ClienteUnico holds; ClienteUnico
// alone; installation 78 on branch 1 (CLIFOR into branch 3 of the open company).
QList<MirrorVariant> mirrorVariants(const shell::LoginContext& ctx);

// Writes one target: at alteration its rows of the client go first; then the client's rows
// of each table, read where the register keeps that table, are added with the target's
// branch (columns the target fills itself are left to it). One transaction: a store error
// (a row another workstation holds, a missing table, a key already there) undoes the
// target's work and is thrown. A table the target shares with the source is left alone.
// A target directory that does not exist is thrown as an error naming it, before anything
// is opened there: no folder, database or server schema is made for it.
void writeMirrorTarget(const MirrorTarget& target, qint64 code, bool alteration, const shell::LoginContext& ctx);

// Every variant for the saved client, the caption shown as each target is written. A
// failure shows the store's message and ends the mirroring: false. At the end the caption
// is left to the caller ("Cadastro de Clientes").
bool MirrorClient(qint64 code, const std::function<void(const QString& caption)>& showCaption);

// The save's follow-up steps: the change log armed and disarmed around the posts, and the
// mirroring. Done once at the program's start.
void installSaveFollowUps();

}  // namespace clifor
