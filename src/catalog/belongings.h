#pragma once
// What other subsystems keep of one contractor or one product alone, and drop when the contractor
// or product is deleted (its standing orders, its advance, its packaging balance, the costs of
// its calculation). Each owner declares its part beside its tables; the program's top collects
// the parts, so the catalogue deletes through the owners without knowing them.
#include <QString>
#include <functional>
#include <vector>

namespace catalog {

struct Belonging {
    std::function<void(qint64 contractor)> contractorDeleted{};
    std::function<void(const QString& indeks)> productDeleted{};
};

const std::vector<Belonging>& belongings();

}  // namespace catalog
