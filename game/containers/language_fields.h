#pragma once
// Field families of the text table components: one field per language, named by the family and
// the language suffix (skillMessageSuccessTR, skillMessageSuccessENG, ...). The tables describe
// each family by its name and its seven fields in the order of TextTables::kLanguages.
#include <array>
#include <string_view>

#include "game/containers/text_tables.h"

// Declares the seven fields of one family.
#define DV_LANGUAGE_FIELDS(type, family) \
    type family##TR, family##ENG, family##FR, family##GER, family##ITA, family##SPA, family##PT

// One row of a family table: the family's name and its seven members.
#define DV_FAMILY_ROW(Class, family)                                                          \
    {                                                                                         \
#family, {                                                                            \
            &Class::family##TR, &Class::family##ENG, &Class::family##FR, &Class::family##GER, \
                &Class::family##ITA, &Class::family##SPA, &Class::family##PT                  \
        }                                                                                     \
    }

namespace dv::game {

// 0 for "TR" ... 6 for "PT"; -1 for a code outside the seven.
inline int languageIndex(std::string_view code) {
    for (size_t i = 0; i < TextTables::kLanguages.size(); ++i)
        if (TextTables::kLanguages[i] == code) return static_cast<int>(i);
    return -1;
}

template <typename Class, typename Value>
struct LanguageFamily {
    std::string_view name;
    std::array<Value Class::*, 7> fields;

    // The field of `code` in `object`, or null for a code outside the seven.
    const Value* pick(const Class& object, std::string_view code) const {
        int i = languageIndex(code);
        return i < 0 ? nullptr : &(object.*fields[static_cast<size_t>(i)]);
    }
};

template <typename Class, typename Value, size_t N>
const LanguageFamily<Class, Value>* findFamily(const std::array<LanguageFamily<Class, Value>, N>& families,
                                               std::string_view name) {
    for (auto& f : families)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace dv::game
