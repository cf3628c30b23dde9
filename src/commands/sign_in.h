#pragma once

#include <utility>

#include "commands/app_state.h"
#include "commands/binding.h"
#include "records/login_response.h"
#include "util/result.h"

namespace korvel::commands {

// Wraps a login-like handler (taking the database state, answering a LoginResponse)
// so that an answer with success true opens the session of this run. A refusal is
// answered as it is and opens nothing.
template <auto Handler, class = typename binding_detail::Signature<decltype(Handler)>::params>
struct SignsIn;

template <auto Handler, class... A>
struct SignsIn<Handler, binding_detail::TypeList<db::DbState&, A...>> {
  static Result<records::LoginResponse> run(AppState& app, A... args) {
    auto response = Handler(app.db, std::forward<A>(args)...);
    if (response && response->success && response->user) {
      app.session.sign_in({response->user->id, response->user->username});
    }
    return response;
  }
};

}  // namespace korvel::commands
