#pragma once
// A mark of an alias database's content that changes when a change is committed to it, by this
// program (a transaction) or by another workstation; it reads no table, so a window may ask for
// it whenever it is activated and read its rows again only when the mark has moved.
#include "store/aliases.h"

#include <QtGlobal>

namespace store {

struct ContentStamp {
    qint64 others = -1;   // the engine's count of changes committed by other connections
    long long own = -1;   // transactions committed by this program
    bool operator==(const ContentStamp&) const = default;
};
ContentStamp contentStamp(Alias a);

}  // namespace store
