#include "print/tables.h"

using namespace Qt::StringLiterals;

namespace print {

using namespace store;

namespace {

// Print schemes: the port a text printout is sent to and the control codes of normal (n),
// double-width (p), condensed (w) and bold (g) print, up to six codes each.
Table konfigprn() {
    std::vector<Column> c{C("nazwa", 30), C("lpt", 60), N("wypelnij", 3)};
    for (char group : {'n', 'p', 'w', 'g'})
        for (char i = '1'; i <= '6'; ++i) {
            const char name[] = {group, i, '\0'};
            c.push_back(N(name, 3));
        }
    return {Alias::Tarn, u"konfigprn"_s, std::move(c), {}};
}

// Schemes of Polish-letter conversion for text printers.
Table polish() {
    return {Alias::Tarn, u"polish"_s, {N("id", 5), C("nazwa", 30)}, {I({"id"})}};
}

// Replacement rules of a conversion scheme: `zz` becomes `nz1`, the character `kod`, `nz2`.
Table polishcode() {
    return {Alias::Tarn,
            u"polishcode"_s,
            {N("id", 5), C("zz", 1), C("nz1", 5), N("kod", 3), C("nz2", 5)},
            {I({"id"})}};
}

}  // namespace

TableList tables() {
    return {konfigprn(), polish(), polishcode()};
}

}  // namespace print
