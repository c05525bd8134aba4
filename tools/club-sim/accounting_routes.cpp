// Accounting of the club REST API: the ledger's transactions and the opening balance.

#include "club_sim.h"

namespace clubsim {
namespace {

// Keeps the ledger and its opening balance in the shared JSON store, under accounting_transactions
// and accounting_settings. The POST handlers check the body first and touch the store only once it
// is accepted, so a refused request changes nothing. Reading the settings falls back to defaults,
// while writing them creates the object if it is absent.
const char* const kTransactionKeys[] = {"id",   "date_iso", "description",   "amount",
                                        "type", "category", "created_at_iso"};

Json defaultSettings()
{
    return Json{{"opening_balance", 0.0}, {"updated_at", ""}};
}

// Returns a reference into the store, replacing a missing or non-object value with the defaults
// first, so callers can assign keys straight away. operator[] inserts the key, which is why this
// needs a mutable store.
Json& settings(Json& store)
{
    Json& value = store["accounting_settings"];
    if (!value.is_object()) {
        value = defaultSettings();
    }
    return value;
}

void registerAccountingRoutes(Server& server)
{
    server.readRoute(kClubApi + "/accounting/transactions", [](const Request&, const Json& store) {
        return listAnswer("transactions", collection(store, "accounting_transactions"));
    });

    // Creation and update alike: the transaction is stored under the "id" the client sent.
    server.route("POST", kClubApi + "/accounting/transactions", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        const std::string id = textOf(body.value("id", Json()));
        if (id.empty()) {
            return Response::error(400, "missing_id", "id is required.");
        }
        if (!body.contains("amount") || !body["amount"].is_number()) {
            return Response::error(400, "invalid_amount", "amount must be a number.");
        }
        Json transaction = Json::object();
        // Only these keys are copied, and a key absent from the body becomes an empty string. An
        // update therefore replaces the whole entry: sending just id and amount blanks the
        // description, type, category and dates.
        for (const char* key : kTransactionKeys) {
            transaction[key] = body.contains(key) ? body[key] : Json("");
        }
        // Overwrites the raw value with its textOf form, the form the DELETE route compares.
        transaction["id"] = id;
        Json& transactions = collection(server.store(), "accounting_transactions");
        if (Json* kept = findById(transactions, id)) {
            *kept = transaction;
        } else {
            transactions.push_back(transaction);
        }
        return Response::json(Json{{"success", true}, {"transaction", transaction}});
    });

    server.route("DELETE", kClubApi + "/accounting/transactions/:id", [&server](const Request& req) {
        Json& transactions = collection(server.store(), "accounting_transactions");
        for (auto it = transactions.begin(); it != transactions.end(); ++it) {
            if (textOf(it->value("id", Json())) == req.params.at("id")) {
                // Erasing invalidates the iterator, so the handler returns at once instead of
                // continuing the loop.
                transactions.erase(it);
                return Response::json(Json{{"success", true}});
            }
        }
        return Response::error(404, "not_found", "Unknown transaction.");
    });

    server.readRoute(kClubApi + "/accounting/settings", [](const Request&, const Json& store) {
        // The const store rules out settings(), which may insert; absent settings are answered
        // with defaults and not saved.
        const auto kept = store.find("accounting_settings");
        return Response::json(
            Json{{"settings", kept != store.end() && kept->is_object() ? *kept : defaultSettings()}});
    });

    // {"opening_balance": number}
    server.route("POST", kClubApi + "/accounting/settings", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object() || !body.contains("opening_balance") || !body["opening_balance"].is_number()) {
            return Response::error(400, "invalid_opening_balance", "opening_balance must be a number.");
        }
        Json& kept = settings(server.store());
        kept["opening_balance"] = body["opening_balance"];
        kept["updated_at"] = nowText();
        return Response::json(Json{{"success", true}, {"settings", kept}});
    });
}

const bool registered = addRegistrar(&registerAccountingRoutes);

} // namespace
} // namespace clubsim
