#pragma once
// The short code/description lists the contact and equipment windows offer in their
// choice boxes, read whole and in the order each box shows them.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace store {
class Database;
}

namespace contacts {

struct Choice {
    QVariant code;
    QString description;
};

// Equipment types (EquiTipo.db) in description order.
QList<Choice> equipmentTypeChoices(const std::shared_ptr<store::Database>& db);
// Equipment brands (EquiMarc.db), in description order or in code order.
enum class BrandOrder { Description, Code };
QList<Choice> equipmentBrandChoices(const std::shared_ptr<store::Database>& db, BrandOrder order);
// The models (EquiMode.db) of one brand in description order; a null brand lists brand 0's.
QList<Choice> equipmentModelChoices(const std::shared_ptr<store::Database>& db, const QVariant& brand);
// The stamps (Carimbo.db): their code and first line, in code order.
QList<Choice> stampChoices(const std::shared_ptr<store::Database>& db);
// The contact persons (CttCliFo.db) of one client of a branch: sequence and name, in sequence order.
QList<Choice> contactPersonChoices(const std::shared_ptr<store::Database>& db, int filial, int client);

}  // namespace contacts
