#pragma once
// The small lists that hang under a client in the register: its contact persons
// (CttCliFo.db), its bank accounts (BancosClientes.db), its children (FILHOS.DB) and, in
// one installation, the salesperson serving it per product group (CLPRVEND.DB). Each list
// saves its own rows, whatever the register does with the client afterwards; a row is
// posted through the lock-aware routines, so a number another workstation took first is
// told as "Registro ja existe" and the row stays on screen.
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "clifor/RegisterData.h"

namespace store {
class Query;
class Table;
}  // namespace store

namespace clifor {

// A typed text that cannot go into its column: what the operator is told, and the column.
struct InputProblem {
    QString column;
    QString message;
};

// "Aniversário" of a contact person: nothing, or the day and month as four digits (ddmm)
// of a day some year has (2902 included). The message for anything else; empty when fine.
QString birthdayProblem(const QString& text);

// Reads `texts` (column → typed text) into the columns of `table` as the boxes bound to
// them would: numbers and dates the Brazilian way, text cut to the column. Nothing is
// written when one text cannot be read: the first such box is returned, named by
// `captions` (column → caption).
std::optional<InputProblem> writeTexts(store::Table& table, const QMap<QString, QString>& texts,
                                       const QMap<QString, QString>& captions);

// A client's rows of one satellite table, keyed (branch, client, number) and numbered 1,
// 2, 3 ... per client. The cursor holds the client's rows as a range of its key.
class ClientRows {
public:
    // `table` is found through the alias `database`; `clientColumn` and `numberColumn` are
    // the key's second and third columns.
    ClientRows(const QString& database, const QString& table, const QString& clientColumn,
               const QString& numberColumn);
    ~ClientRows();
    ClientRows(const ClientRows&) = delete;
    ClientRows& operator=(const ClientRows&) = delete;

    store::Table& table();
    const QString& numberColumn() const { return number_; }

    // Opens the cursor on the rows of (filial, code); a row being entered is dropped first.
    void showClient(int filial, int code);
    void close();
    int filial() const { return filial_; }
    int client() const { return code_; }

    // The client's rows in number order, as the list shows them (the row being entered,
    // when it is new, is not among them).
    QList<QVariantMap> rows();
    // The number of the client's last row; 0 when it has none.
    int lastNumber();
    // Whether a row is being entered (new or changed).
    bool entering() const;
    // The number of the row being entered; 0 when none.
    int enteringNumber() const;

    // A new row with the client's key and the last number + 1, not yet posted. The number
    // is returned.
    int append();
    // Puts row `number` in edit (the operator may wait for another workstation or give up).
    // False when there is no such row or the operator gave up.
    bool edit(int number);
    // Posts the row being entered; false when the store refused (told, the row kept).
    bool post();
    // Drops the row being entered.
    void cancel();
    // Deletes row `number`; false when there is none. Store failures are thrown.
    bool remove(int number);

private:
    bool find(int number);

    std::unique_ptr<store::Table> table_;
    QString client_;
    QString number_;
    int filial_ = 0;
    int code_ = 0;
};

// The register's contact persons (tab "Pessoas").
class ContactPersons : public ClientRows {
public:
    explicit ContactPersons(const QString& database);
    // The six fields of the cadastro, in their order on screen.
    static QStringList fields();
    // Writes the typed fields into the row being entered and posts it. A birthday that is
    // not ddmm is told and nothing written; a refused post is told and the row kept.
    std::optional<InputProblem> save(const QMap<QString, QString>& texts);
};

// The register's bank accounts (list "Bancos \ Cliente").
class BankAccounts : public ClientRows {
public:
    explicit BankAccounts(const QString& database);
    // The grid's columns, in order.
    static QStringList columns();
    // Columns the operator types into (the key comes from the client and the numbering).
    static bool editable(const QString& column);
};

// The children of a client (installation that keeps a register of associates). The list
// is the data module's children query; the rows are edited on the FILHOS.DB cursor.
class Children {
public:
    // What the editing tabs are doing: nothing, a child just added, or one being changed.
    enum class Mode { None, Adding, Changing };

    explicit Children(const QString& database);
    ~Children();

    // Re-reads the client's children (the list), in number order.
    QList<QVariantMap> list(int filial, int code);
    const QList<QVariantMap>& listed() const { return listed_; }
    Mode mode() const { return mode_; }
    // Whether the row the editing tabs show is still to be posted or changed.
    bool editing() const;
    store::Table& table();

    // "Incluir": the number after the list's last row, posted at once through the
    // lock-aware post, then put in edit. False when the post was refused (told): the
    // child stays on screen, not yet posted.
    bool add();
    // "Alterar": the child `number` of the list in edit; false when there is none or the
    // operator gave up waiting for it.
    bool change(int number);
    // "Gravar": the typed fields into the row, then its post (the sacrament flags are
    // derived by the table's rule). An unreadable text is returned and nothing written; a
    // refused post is told and the row kept in edit.
    std::optional<InputProblem> save(const QMap<QString, QString>& texts, const QMap<QString, QString>& captions);
    // "Cancelar": drops the edit; a child "Incluir" posted is deleted again.
    void cancel();
    // "Excluir": deletes child `number`; false when there is none.
    bool remove(int number);
    void close();

private:
    bool find(int number);

    QString database_;
    int filial_ = 0;
    int code_ = 0;
    QList<QVariantMap> listed_;
    Mode mode_ = Mode::None;
    bool posted_ = false;  // the child being added is in the table
};

// The place and church a sacrament gets when its date is entered while empty.
struct SacramentPlace {
    QString dateColumn;
    QString placeColumn;
    QString churchColumn;
};
QList<SacramentPlace> sacramentPlaces();
QString defaultSacramentPlace();   // "Brelundo"
QString defaultSacramentChurch();  // "Santa Orvela"

// Whether the branch shows the personal-data tabs (Filial.DB's DADOSPESSO is "S"). A
// directory without the branch table shows none.
bool showsPersonalData(const QString& database, int filial);
// Whether a dwelling letter ("P" own, "A" rented) takes a rent value.
bool paysRent(const QString& casa);

// One row of the product-group list: the group, its description, the salesperson and his
// name.
struct GroupSalesperson {
    int nivel2 = 0;
    QString descricao;
    int codVende = 0;
    QString nomeVende;
};

// The salesperson serving a client for each product group (CLPRVEND.DB), edited on the data
// module's cursor.
class GroupSalespeople {
public:
    explicit GroupSalespeople(const QString& database);

    // The client's groups with their salespeople, by group then salesperson name.
    QList<GroupSalesperson> list(int filial, int code);
    // The branch's product groups (Estniv2) by description: code Nivel2, text "DESCRIC2 - n".
    QList<LookupEntry> groups(int filial);
    // The branch's salespeople who may serve a group (code below 100), by name: code
    // Cod_Vende, text "NOME - code".
    QList<LookupEntry> salespeople(int filial);

    bool editing() const;
    // "Incluir": a new row of the client, not posted.
    void add(int filial, int code);
    // "Alterar": the client's row of group `nivel2` in edit; false when it is not there
    // ("Registro não cadastrado", told by the window) or the operator gave up.
    enum class Found { Yes, Missing, GaveUp };
    Found change(int filial, int code, int nivel2);
    // The row's current salesperson (0 when none).
    int salesperson() const;
    // The code box typed: a number goes into the row; anything else leaves the row's
    // salesperson and returns the message.
    QString typeSalesperson(const QString& text);
    void setGroup(int nivel2);
    // "Gravar": the lock-aware post; false when refused (told, the row kept in edit).
    bool save();
    void cancel();
    // Whether the client has a row for group `nivel2`.
    bool exists(int filial, int code, int nivel2);
    // "Excluir": deletes the client's row of group `nivel2`; false when it is not there.
    bool remove(int filial, int code, int nivel2);

private:
    store::Table& table();
    QString database_;
};

// The message when the row a list names is gone.
inline constexpr const char* kRegistroNaoCadastrado = "Registro não cadastrado";

}  // namespace clifor
