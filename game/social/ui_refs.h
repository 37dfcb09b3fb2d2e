#pragma once
// Small helpers over the social pages' element lists: the live element at a row or slot (null
// past the end or once gone), and showing or hiding an element's object.
#include <cstddef>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace dv::game::social {

template <typename T>
T* at(const std::vector<engine::Ref<T>>& list, long long i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

inline void setShown(engine::Component* c, bool shown) {
    if (c) c->gameObject().setActive(shown);
}

}  // namespace dv::game::social
