#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <random>

// Realistic Brazilian sample values, drawn from a seeded generator so that every demo
// installation is the same.
namespace demo {

struct City {
    const char* nome;
    const char* uf;
    const char* ibge;  // municipality code
    const char* cep;   // a postal code of the city
    const char* ddd;
};
const QList<City>& cities();

struct State {
    const char* uf;
    const char* coUf;  // IBGE prefix of the state's municipality codes
    const char* nome;
};
const QList<State>& states();

// CNPJ (14 digits) and CPF (11 digits) with their check digits computed from the first
// 12 / 9 digits.
QString cnpjFromBase(const QString& first12);
QString cpfFromBase(const QString& first9);

class Sample {
public:
    explicit Sample(unsigned seed = 20240501u) : rng_(seed) {}

    int number(int from, int to);  // inclusive
    bool chance(int percent);
    template <class T>
    const T& pick(const QList<T>& list) { return list[number(0, static_cast<int>(list.size()) - 1)]; }

    QString personName(bool* female = nullptr);
    QString firmName(QString* tradeName = nullptr);
    QString street();
    QString district();
    QString phone();  // eight or nine digits
    QString cnpj();
    QString cpf();
    QString stateRegistration();
    QDate dateBetween(const QDate& from, const QDate& to);

private:
    QString digits(int n);
    std::mt19937 rng_;
};

}  // namespace demo
