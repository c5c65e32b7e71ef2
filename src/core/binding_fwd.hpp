// What a record's header needs to declare its binding: `static const data::record<T>& binding();`.
// The field list is defined in the record's source file, which includes core/binding.hpp; a file
// that only uses a record reads neither pugixml, nlohmann-json nor the binding's templates.
#pragma once

namespace endfall::data {

template <class T>
class record;

} // namespace endfall::data
