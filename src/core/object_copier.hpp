// Deep copy of a bound record. Records hold their fields by value (strings, lists, nested records), so
// the copy shares nothing with the source; only bound records are accepted, as only they are data.
#pragma once
#include "core/binding.hpp"

namespace endfall {

struct ObjectCopier {
    template <data::bound_record T>
    static T Clone(const T& source)
    {
        return T(source);
    }
};

} // namespace endfall
