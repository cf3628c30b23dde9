#pragma once

#include "records/describe.h"

namespace korvel::commands {

// The argument keys of a request struct, each beside the member it fills, in the
// order they are read. A binding reads a handler parameter of such a type field by
// field from the call's own arguments, with the reader of each member's type, so a
// missing or bad field is refused as that argument would be. Specialize it beside the
// binding lines that use it:
//   template <> struct RequestFields<Request> {
//     static constexpr std::tuple fields{records::field("customerId", &Request::customer_id), ...};
//   };
template <class Request>
struct RequestFields;

template <class T>
concept ReadAsRequest = requires {
  RequestFields<T>::fields;
};

}  // namespace korvel::commands
