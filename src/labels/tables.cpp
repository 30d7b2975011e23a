#include "labels/tables.h"

using namespace Qt::StringLiterals;

namespace labels {

using namespace store;

TableList tables() {
    return {
        // The label of each finished good as it was last printed (its content without the date),
        // so that a recipe or food-data change shows which labels are no longer what is on the shelf.
        {Alias::Tarn, u"etyk_wyd"_s, {C("indeks", 5), M("tresc"), D("data")}, {I({"indeks"})}},
    };
}

}  // namespace labels
