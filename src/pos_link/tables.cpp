#include "pos_link/tables.h"

using namespace Qt::StringLiterals;

namespace pos_link {

using namespace store;

namespace {

// The register of kneading troughs: number, name and capacity of each trough.
Table szarze() {
    return {Alias::Tarn, u"szarze"_s, {N("id", 10), C("nazwa", 50), N("pojemnosc", 10)}, {I({"id"})}};
}

}  // namespace

TableList tables() {
    return {szarze()};
}

}  // namespace pos_link
