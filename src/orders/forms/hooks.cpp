// The forms of other parts that the standing-order forms open.
#include "orders/forms/hooks.h"

namespace orders {

OrderFormHooks& orderFormHooks() {
    static OrderFormHooks h;
    return h;
}

}  // namespace orders
