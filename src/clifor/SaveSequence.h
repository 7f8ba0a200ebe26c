#pragma once
// "Gravar" of the client register: every check, log entry and access code of the save in
// its order, then the writing and posting of both rows. The window gathers the boxes into
// a SaveForm and answers through a SaveOperator; it decides nothing itself.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "clifor/CodeIntervals.h"
#include "clifor/Save.h"

class QObject;
namespace store {
class Database;
class Error;
class Table;
}  // namespace store

namespace clifor {

// What the save asks of whoever runs it (the register window).
class SaveOperator {
public:
    virtual ~SaveOperator() = default;
    // Shows a notice of the checks.
    virtual void tell(const Notice& notice) = 0;
    // An error box ("OK" only).
    virtual void showError(const QString& text) = 0;
    // A plain message box.
    virtual void showMessage(const QString& text) = 0;
    // Asks the operator for access code `code` (the pending audit values are set).
    virtual bool confirmAccess(int code) = 0;
    // The concept box goes back to `code` after a refused change; returns the text it shows.
    virtual QString restoreConcept(int code) = 0;
    // Puts the operator on a box of the form (its tab shown, the box focused).
    virtual void showBox(QObject* control) = 0;
    // An empty house-number box shows "0" from now on.
    virtual void zeroHouseNumber(const QString& column) = 0;
    // The window's caption while the saved client is copied elsewhere.
    virtual void showCaption(const QString& caption) = 0;
};

// A box whose text the save reads into its column.
struct BoxText {
    QString column;
    QString text;
    QString caption;             // how the window labels it
    QObject* control = nullptr;  // the box, shown to the operator when it cannot be read
    bool complement = false;     // the box edits the client's complement row (CLIFOR2)
};

// The register as the window holds it when "Gravar" is pressed.
struct SaveForm {
    bool inserting = false;
    SaveBoxes boxes;
    QString email;
    // The three addresses' number and street boxes (NUMERO/ENDERECO, NUM_COB/END_COB,
    // NUM_ENT/END_ENT), in that order.
    struct Address {
        QString numberColumn;
        QString number;
        QString street;
    };
    QList<Address> addresses;
    BoxText dataCadastro;
    // The boxes held since the record was opened, in the window's order, each once.
    QList<BoxText> held;
    // The boxes bound to the row (their text is read into number and date columns).
    QList<BoxText> bound;
    bool icmReduzido = false;
    QString notes;
};

// The values the window noted when the alteration began (or the credit box was entered).
struct SaveStart {
    int codConc = 0;
    int vend1 = 0;
    double limit = 0;
};

class SaveSequence {
public:
    explicit SaveSequence(SaveOperator& op);

    // The branch's code intervals as they stand now; empty (told) when they cannot be read.
    CodeIntervals currentIntervals();

    // "Gravar" up to the commit: the complement, the client, its change log and notes (and a
    // renewal where the installation keeps them) in one transaction. False when the save
    // stopped: nothing of it stays written, and both rows are in edit holding what the
    // operator left in them. True once it is committed.
    bool save(const SaveForm& form, const SaveStart& start);

    // The house-number check of the three addresses (messages only); also run by "Cancelar".
    void checkHouseNumbers(const QList<SaveForm::Address>& addresses);

    // After the posts: the rows whose kind is not decided get it. Failures are told.
    void repairKinds();
    // The installation's copies of the saved client; false when one failed, which ends the
    // save's remaining steps.
    bool mirror(qint64 code);

private:
    // Where the writing stopped, for telling it once the save is undone.
    enum class Step { Begin, Lookup, CodeTaken, Renewal, Complement, Client, ChangeLog, Notes, Commit };

    bool checks(SaveForm& form, const SaveStart& start);
    void checkConceptChange(qint64 code, const SaveStart& start);
    bool writeAndPost(const SaveForm& form, const SaveStart& start);
    void appendRenewal(const std::shared_ptr<store::Database>& db, qint64 code);
    void tellStoreError(const QString& prefix, const store::Error& e);
    void tellRefusedPost(const store::Table& table, const store::Error& e);
    void tellFailure(Step step, const store::Error& e);

    SaveOperator& op_;
};

}  // namespace clifor
