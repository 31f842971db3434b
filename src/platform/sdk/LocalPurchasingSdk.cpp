/*
 * Simulates a store inside the process: it prices the products, keeps one purchase sheet open at a
 * time, records payments and hands them to the game's listener. A purchase runs from
 * InitiatePurchase to AnswerSheet, which writes a transaction to the file, then through a timer
 * and the queue to Deliver. It ends in Finish, either at once or after ConfirmPendingPurchase.
 * unfinished_ mirrors the file, so a change to it is followed by Store. Purchases are refused
 * until Initialize has succeeded. Listener calls run from the queue and test listener_ there,
 * because Detach may have cleared it in the meantime.
 */
#include "platform/sdk/LocalPurchasingSdk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/sdk/SettingsFile.h"

namespace platform {
namespace {

// Goes into the transaction file and into the "Store" field of each receipt.
constexpr const char* kStoreName = "LocalStore";
// Seconds the store takes to start and list the products.
constexpr double kStartDelay = 0.3;

// Initialize calls this only when the setting is non-empty, so an unrecognised name still means a
// failed start and falls back to PurchasingUnavailable.
InitializationFailureReason InitReason(const std::string& name) {
    if (name == "no_products_available") return InitializationFailureReason::NoProductsAvailable;
    if (name == "app_not_known") return InitializationFailureReason::AppNotKnown;
    return InitializationFailureReason::PurchasingUnavailable;
}

// Maps the configured failure name to its reason by exact match. A cancelled purchase is not in
// the table because it comes from AnswerSheet(false), not from this setting; a name without an
// entry becomes Unknown.
PurchaseFailureReason FailReason(const std::string& name) {
    static const std::pair<const char*, PurchaseFailureReason> kReasons[] = {
        {"purchasing_unavailable", PurchaseFailureReason::PurchasingUnavailable},
        {"existing_purchase_pending", PurchaseFailureReason::ExistingPurchasePending},
        {"product_unavailable", PurchaseFailureReason::ProductUnavailable},
        {"signature_invalid", PurchaseFailureReason::SignatureInvalid},
        {"payment_declined", PurchaseFailureReason::PaymentDeclined},
        {"duplicate_transaction", PurchaseFailureReason::DuplicateTransaction},
    };
    for (const auto& [n, r] : kReasons)
        if (name == n) return r;
    return PurchaseFailureReason::Unknown;
}

// Text for the simulated payment failure in AnswerSheet. Reasons without a sentence of their own
// share the default one, so the result is never empty and Fail takes its path with a full
// description.
const char* FailMessage(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PaymentDeclined: return "The payment was declined.";
        case PurchaseFailureReason::ProductUnavailable: return "The product is not available in the store.";
        case PurchaseFailureReason::PurchasingUnavailable: return "Purchasing is not available on this device.";
        case PurchaseFailureReason::ExistingPurchasePending: return "Another purchase is still open.";
        case PurchaseFailureReason::SignatureInvalid: return "The receipt's signature did not check.";
        case PurchaseFailureReason::DuplicateTransaction: return "The transaction was already made.";
        default: return "The store could not finish the purchase.";
    }
}

// The price in the id's last digits, in cents: "packshop3_1999" is 19.99.
double PriceFromId(const std::string& id) {
    // In "packshop3_1999" the last non-digit is the underscore, so the tail is "1999" and the
    // earlier 3 is ignored. An id made of digits alone has no such position and is used whole.
    const size_t digits = id.find_last_not_of("0123456789");
    const std::string tail = digits == std::string::npos ? id : id.substr(digits + 1);
    // Seven digits at most keep stoi within int: "9999999" gives 99999.99. An id with no trailing
    // digits, or with more than seven, costs 0.99.
    if (tail.empty() || tail.size() > 7) return 0.99;
    return std::stoi(tail) / 100.0;
}

}  // namespace

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
    // There is no default case, so compilers that warn about unhandled enumerators point here when
    // one is added. The return after the switch covers values outside the enum.
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "PurchasingUnavailable";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

LocalPurchasingSdk::LocalPurchasingSdk(ServiceContext context, std::filesystem::path file)
    : ctx_(context), file_(std::move(file)) {}

// The timer callbacks capture this, so they must be cancelled before the object goes away.
LocalPurchasingSdk::~LocalPurchasingSdk() {
    for (ServiceTimerId id : timers_) ctx_.timers.Cancel(id);
}

std::filesystem::path LocalPurchasingSdk::DefaultFile() { return Paths::DataDir() / "store_transactions.json"; }

// Uses two decimals whatever the currency and converts nothing: 5 in CHF gives "5.00 CHF".
std::string LocalPurchasingSdk::FormatPrice(double price, const std::string& currency) {
    const std::string amount = fmt::format("{:.2f}", price);
    if (currency == "USD") return "$" + amount;
    if (currency == "EUR") return "€" + amount;
    if (currency == "GBP") return "£" + amount;
    return amount + " " + currency;
}

// Replaces the list in memory with the file's. Without a readable document or a "transactions"
// array the list stays empty and the start goes on.
void LocalPurchasingSdk::Load() {
    unfinished_.clear();
    const std::optional<nlohmann::json> doc = SettingsFile::Load(file_, "Store transactions");
    if (!doc) return;
    const auto list = doc->find("transactions");
    if (list == doc->end() || !list->is_array()) return;
    for (const nlohmann::json& t : *list) {
        // The is_object test has to come first, since value() throws on anything else. The null
        // default then covers a missing key as well as one of the wrong type, and a bad entry is
        // skipped without losing the others.
        if (!t.is_object() || !t.value("id", nlohmann::json()).is_string() ||
            !t.value("product", nlohmann::json()).is_string()) {
            Log::Error("Store transactions \"{}\": skipping an entry that is not a transaction: {}", file_.string(),
                       t.dump());
            continue;
        }
        // An entry without a state counts as paid; only the exact word "pending" marks it unpaid.
        unfinished_.push_back({t["id"].get<std::string>(), t["product"].get<std::string>(),
                               t.value("state", std::string("paid")) != "pending"});
    }
}

// Writes the whole of unfinished_, not just the change. Returns false when the file could not be
// replaced, which AnswerSheet uses to undo a payment.
bool LocalPurchasingSdk::Store() {
    nlohmann::json list = nlohmann::json::array();
    for (const Transaction& t : unfinished_)
        list.push_back({{"id", t.id}, {"product", t.productId}, {"state", t.paid ? "paid" : "pending"}});
    std::error_code ec;
    // The error code is not examined: if the folder cannot be made, the write below fails and is
    // reported there.
    std::filesystem::create_directories(file_.parent_path(), ec);
    const nlohmann::json doc = {{"store", kStoreName}, {"transactions", list}};
    if (const std::optional<std::string> problem = Files::Replace(file_, doc.dump(2) + '\n')) {
        Log::Error("Store: cannot write \"{}\" ({})", file_.string(), *problem);
        return false;
    }
    return true;
}

void LocalPurchasingSdk::ListProducts(const ConfigurationBuilder& builder) {
    products_.clear();
    // A price list that does not parse counts as empty, so each product then falls back to the
    // price in its id.
    const auto prices =
        ParseStorePrices(ctx_.settings.storePrices).value_or(std::vector<std::pair<std::string, double>>{});
    for (const ProductDefinition& d : builder.products()) {
        // With a repeated id the first definition wins, which keeps WithID unambiguous.
        if (std::any_of(products_.begin(), products_.end(), [&](const Product& p) { return p.definition.id == d.id; }))
            continue;
        Product p;
        p.definition = d;
        auto listed = std::find_if(prices.begin(), prices.end(), [&](const auto& e) { return e.first == d.id; });
        p.metadata.localizedPrice = listed != prices.end() ? listed->second : PriceFromId(d.id);
        p.metadata.isoCurrencyCode = ctx_.settings.storeCurrency;
        p.metadata.localizedPriceString = FormatPrice(p.metadata.localizedPrice, p.metadata.isoCurrencyCode);
        p.metadata.localizedTitle = d.id;
        products_.push_back(std::move(p));
    }
}

void LocalPurchasingSdk::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
    // A failed start leaves both flags false, so Initialize can be called again after it and lists
    // the products anew.
    if (initializing_ || initialized_) {
        Log::Error("Store: already started; a second start is ignored");
        return;
    }
    listener_ = &listener;
    initializing_ = true;
    // The products are listed right away, but initialized_ turns true only when the timer fires;
    // until then InitiatePurchase answers PurchasingUnavailable.
    ListProducts(builder);
    timers_.push_back(ctx_.timers.After(kStartDelay, [this] {
        initializing_ = false;
        const std::string& failure = ctx_.settings.storeInitFails;
        if (!failure.empty()) {
            const InitializationFailureReason reason = InitReason(failure);
            const std::string message = ctx_.settings.storeInitMessage;
            // The reason and message are captured by value, because the locals are gone by the
            // time the queue runs this.
            ctx_.queue.Post([this, reason, message] {
                if (!listener_) return;
                if (message.empty())
                    listener_->OnInitializeFailed(reason);
                else
                    listener_->OnInitializeFailed(reason, message);
            });
            return;
        }
        initialized_ = true;
        Load();
        // Payments that were pending when the app last ran have gone through since.
        bool settled = false;
        for (Transaction& t : unfinished_) {
            // The old state is read before it is overwritten, so the file is rewritten only if
            // some entry was really pending.
            settled = settled || !t.paid;
            t.paid = true;
        }
        if (settled) Store();
        ctx_.queue.Post([this] {
            if (!listener_) return;
            // The listener gets the controller before any redelivery, so it can already look up
            // products when ProcessPurchase arrives.
            listener_->OnInitialized(*this);
            // What was paid for and never finished comes again, in the order it was paid.
            std::vector<std::string> again;
            // The ids are copied first because Deliver can reach Finish, which erases from
            // unfinished_ and would break a loop over it. Transactions whose product is not listed
            // now stay in the file for a later start.
            for (const Transaction& t : unfinished_)
                if (WithID(t.productId)) again.push_back(t.id);
            for (const std::string& id : again) {
                Log::Info("Store: delivering transaction {} again (it was never finished)", id);
                Deliver(id);
            }
        });
    }));
}

// Only the current listener can detach itself. Payments that come due afterwards are not
// delivered, but they remain in unfinished_ and in the file.
void LocalPurchasingSdk::Detach(StoreListener& listener) {
    if (listener_ == &listener) listener_ = nullptr;
}

// The pointer leads into products_ and holds until ListProducts rebuilds that vector.
const Product* LocalPurchasingSdk::WithID(const std::string& id) const {
    auto it = std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.definition.id == id; });
    return it == products_.end() ? nullptr : &*it;
}

// The cast is legitimate because this method is not const and products_ is not a const object; it
// saves a second copy of the search.
Product* LocalPurchasingSdk::Find(const std::string& id) { return const_cast<Product*>(WithID(id)); }

const Product* LocalPurchasingSdk::SheetProduct() const { return sheet_.empty() ? nullptr : WithID(sheet_); }

// Reports a failure from the queue, so the listener is never called back from inside
// InitiatePurchase or AnswerSheet. An empty message selects the overload that takes only the
// reason.
void LocalPurchasingSdk::Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& message) {
    ctx_.queue.Post([this, productId, reason, message] {
        if (!listener_) return;
        Product stub;
        const Product* p = WithID(productId);
        if (!p) {
            stub.definition.id = productId;
            stub.availableToPurchase = false;
            p = &stub;
        }
        if (message.empty())
            listener_->OnPurchaseFailed(*p, reason);
        else
            listener_->OnPurchaseFailed(*p, PurchaseFailureDescription{productId, reason, message});
    });
}

void LocalPurchasingSdk::InitiatePurchase(const std::string& productId) {
    // The checks run in this order, so an unknown product asked for before the start reports
    // PurchasingUnavailable. The last one looks only at the open sheet; an unfinished transaction
    // does not block a new purchase.
    if (!initialized_) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable, {});
    if (!WithID(productId)) return Fail(productId, PurchaseFailureReason::ProductUnavailable, {});
    if (!sheet_.empty()) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending, {});
    sheet_ = productId;
    const Product& p = *WithID(productId);
    Log::Info("Store: purchase sheet for {} at {}", productId, p.metadata.localizedPriceString);
    if (ctx_.settings.headless) {
        // The answer comes from a timer, after InitiatePurchase has returned. The outcomes "fail"
        // and "pending" also count as buying here, and AnswerSheet tells them apart.
        timers_.push_back(ctx_.timers.After(0.0, [this] {
            if (!sheet_.empty()) AnswerSheet(ctx_.settings.purchaseOutcome != "cancel");
        }));
    }
}

void LocalPurchasingSdk::AnswerSheet(bool buy) {
    if (sheet_.empty()) return;
    const std::string productId = std::move(sheet_);
    // A moved-from string has an unspecified value, so it is cleared explicitly. The sheet is
    // closed before any outcome is handled, which lets the next purchase open one.
    sheet_.clear();
    if (!buy) {
        Log::Info("Store: the player cancelled the purchase of {}", productId);
        return Fail(productId, PurchaseFailureReason::UserCancelled, {});
    }
    const std::string& outcome = ctx_.settings.purchaseOutcome;
    if (outcome == "fail") {
        const PurchaseFailureReason reason = FailReason(ctx_.settings.purchaseFailReason);
        timers_.push_back(ctx_.timers.After(
            ctx_.settings.purchaseDelay, [this, productId, reason] { Fail(productId, reason, FailMessage(reason)); }));
        return;
    }
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // The serial separates two payments made within the same millisecond: with ms 1700000000000
    // the first ids of a run would end in ".1" and ".2".
    Transaction t{fmt::format("LS.{}.{}", ms, ++serial_), productId, outcome != "pending"};
    // The entry is added before Store because Store writes unfinished_; if the write fails, the
    // same entry is taken off again.
    unfinished_.push_back(t);
    if (!Store()) {
        // Nothing is charged for a payment the store could not record.
        unfinished_.pop_back();
        return Fail(productId, PurchaseFailureReason::Unknown, "The store could not record the payment.");
    }
    // A pending payment gets no timer. It stays recorded as unpaid until a later start marks it
    // paid in Initialize and delivers it.
    if (!t.paid) {
        Log::Info("Store: the payment for {} is pending (transaction {}); it is delivered once it clears", productId,
                  t.id);
        return;
    }
    Log::Info("Store: paid for {} (transaction {})", productId, t.id);
    const std::string id = t.id;
    // The timer stands for the payment's duration and the queue then runs the delivery. Only the
    // id is carried along, since entries in unfinished_ can move or vanish before then.
    timers_.push_back(
        ctx_.timers.After(ctx_.settings.purchaseDelay, [this, id] { ctx_.queue.Post([this, id] { Deliver(id); }); }));
}

// Hands one paid transaction to the game. If it is already finished, still unpaid, without a
// listener or without a listed product, nothing happens and any record is kept.
void LocalPurchasingSdk::Deliver(const std::string& transactionId) {
    auto t = std::find_if(unfinished_.begin(), unfinished_.end(),
                          [&](const Transaction& x) { return x.id == transactionId; });
    if (t == unfinished_.end() || !t->paid || !listener_) return;
    Product* p = Find(t->productId);
    if (!p) return;
    // The product itself carries the transaction id, which is how ConfirmPendingPurchase later
    // knows which payment is meant.
    p->transactionID = t->id;
    p->receipt = nlohmann::json{{"Store", kStoreName}, {"TransactionID", t->id}, {"Payload", t->productId}}.dump();
    // The iterator t is not used after this call; Finish searches by id again, so changes the
    // listener causes to the list do no harm.
    const PurchaseProcessingResult answer = listener_->ProcessPurchase(PurchaseEventArgs{*p});
    if (answer == PurchaseProcessingResult::Complete)
        Finish(transactionId);
    else
        awaitingConfirmation_.push_back(transactionId);
}

// Accepts only a transaction that Deliver set aside after a Pending answer. Its id is removed
// first, so confirming twice has no further effect.
void LocalPurchasingSdk::ConfirmPendingPurchase(const Product& product) {
    auto it = std::find(awaitingConfirmation_.begin(), awaitingConfirmation_.end(), product.transactionID);
    if (it == awaitingConfirmation_.end()) return;
    awaitingConfirmation_.erase(it);
    Finish(product.transactionID);
}

// Dropping the entry and rewriting the file is what stops the purchase from being delivered again
// at the next start.
void LocalPurchasingSdk::Finish(const std::string& transactionId) {
    auto t = std::find_if(unfinished_.begin(), unfinished_.end(),
                          [&](const Transaction& x) { return x.id == transactionId; });
    if (t == unfinished_.end()) return;
    unfinished_.erase(t);
    Store();
}

}  // namespace platform
