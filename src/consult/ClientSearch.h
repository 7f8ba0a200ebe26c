#pragma once
#include "common/TextRoutines.h"
#include <QString>
#include <QStringList>
#include <memory>

namespace store {
class Database;
class GridModel;
class Table;
}  // namespace store

namespace consult {

// What the client searches hand back; the caller reads them once the window has closed.
// The quick search: the chosen code, 0 when it was closed without "OK" (or on an empty list).
int& PesquisaCliForCodigo();
// The name search: the double-clicked client's code and the name its row showed.
int& PesqAvancadaCodigo();
QString& PesqAvancadaNome();

// The orders of the quick search, in the order of its list.
enum class SearchOrder { Codigo, Nome, Fantasia, Fone, Cidade, Bairro, Endereco };
QStringList searchOrderCaptions();  // "CÓDIGO", "NOME", ...

// The quick search's list: all of CLIFOR, of every branch, in one of the seven orders,
// read lazily by a grid model; find-as-you-type moves to a row by one indexed search and
// never narrows the list.
class QuickSearchList {
public:
    explicit QuickSearchList(std::shared_ptr<store::Database> db);
    ~QuickSearchList();

    store::GridModel& model();
    // Re-queries the list in `order`, from its first row.
    void setOrder(SearchOrder order);
    SearchOrder order() const;

    struct Found {
        enum Outcome { Row, NoMatch, NotAnInteger } outcome = NoMatch;
        int row = -1;  // the model row of the first match, when found
    };
    // The first row, in the current order, that matches `text` by the order's column: in
    // code order the code equal to the text as an integer, otherwise the column beginning
    // with the text, letter case ignored. Empty text matches nothing.
    Found find(const QString& text);

    // The code of a model row; 0 when there is no such row.
    int codeAt(int row) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The name search's list: the clients (every branch) whose NOME contains the fragment,
// the fragment reaching the store as a bound value; read lazily.
class NameSearchList {
public:
    NameSearchList(std::shared_ptr<store::Database> db, const QString& fragment);
    ~NameSearchList();
    store::GridModel& model();
    int codeAt(int row) const;
    QString nameAt(int row) const;  // as the row shows it

private:
    std::unique_ptr<store::GridModel> model_;
};

// The standard text of a conversion that found no integer.
using common::notAnIntegerMessage;

}  // namespace consult
