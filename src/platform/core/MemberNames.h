#pragma once
#include <string>
#include <vector>

#include "core/Routine.h"

namespace dl {

// The registered names of a class's routines and no-argument operations by member, so code
// starts them by member (Component::start_routine(&T::Poz)) and the compiler checks the name.
template <class T>
struct MemberNames {
    template <class Fn>
    struct Entry {
        Fn member;
        std::string name;
    };
    static std::vector<Entry<Routine (T::*)()>>& routines() {
        static std::vector<Entry<Routine (T::*)()>> list;
        return list;
    }
    static std::vector<Entry<void (T::*)()>>& operations() {
        static std::vector<Entry<void (T::*)()>> list;
        return list;
    }
    template <class Fn>
    static const std::string* find(const std::vector<Entry<Fn>>& list, Fn member) {
        for (const auto& e : list)
            if (e.member == member) return &e.name;
        return nullptr;
    }
};

}  // namespace dl
