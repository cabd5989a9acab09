#pragma once
// Indices from saved data and content are used as the game's rules say, without range tests in
// the rules themselves. Every such access goes through here: out of range, it logs one line (once
// per component and field) and hands back nothing, so that piece of work is skipped.
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Log.h"

namespace dl {

template <class V>
auto* checked_at(V& list, long long index, const Component& who, std::string_view field) {
    using Elem = std::remove_reference_t<decltype(list[0])>;
    if (index >= 0 && static_cast<unsigned long long>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
    const std::string where = who.describe() + "." + std::string(field);
    log_once(where + "#index", where + "[" + std::to_string(index) + "]: index out of range (" +
                                   std::to_string(list.size()) + " entries); skipped");
    return static_cast<Elem*>(nullptr);
}

}  // namespace dl
