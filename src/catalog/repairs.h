#pragma once
// The administrator's repairs of the products' data (the administration window runs them).
#include <QString>
#include <functional>

namespace catalog {

// Every product of one VAT rate gets another; returns how many changed. Refuses an empty new rate.
int ZmienStawkeVat(const QString& stara, const QString& nowa);

}  // namespace catalog
