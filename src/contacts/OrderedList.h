#pragma once
// The ordered lists moved to the common library; the equipment windows keep their names.
#include "common/OrderedList.h"

namespace contacts {
using common::JoinedList;
using common::JoinedOrder;
using common::notAnIntegerMessage;
using common::OrderedList;
using common::TableList;
using common::TableOrder;
}  // namespace contacts
