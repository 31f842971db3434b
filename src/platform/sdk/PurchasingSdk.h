#pragma once
// An in-app purchasing service: the game lists its products with their store
// types, starts the service with a listener, and buys through the controller
// it is given once the service is initialised. Every notification reaches the
// listener on the main thread. A purchase the listener answers Pending (or
// never answers, because the app died) is delivered again at the next start
// until it is answered Complete or confirmed.
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
// "PurchasingUnavailable", ...
const char* InitializationFailureReasonName(InitializationFailureReason reason);

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
// "UserCancelled", ...
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

enum class PurchaseProcessingResult { Complete, Pending };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// What the store lists for a product.
struct ProductMetadata {
    std::string localizedPriceString;  // "$0.99"
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;  // "USD"
    std::string localizedTitle;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    // Set while the product is being delivered.
    std::string transactionID;
    std::string receipt;
};

struct PurchaseEventArgs {
    const Product& purchasedProduct;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

// The products to register, in the order added.
class ConfigurationBuilder {
public:
    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        products_.push_back({std::move(id), type});
        return *this;
    }
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

class StoreController {
public:
    virtual ~StoreController() = default;
    // The registered products, in the order they were added.
    virtual const std::vector<Product>& all() const = 0;
    virtual const Product* WithID(const std::string& id) const = 0;
    // Opens the store's purchase dialog for the product. The outcome comes
    // to the listener: ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase that ProcessPurchase answered Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::optional<std::string>& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& description) = 0;
};

class PurchasingSdk {
public:
    virtual ~PurchasingSdk() = default;
    // Starts the service once; the listener must outlive it or call Detach.
    virtual void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) = 0;
    // The listener is going away: nothing more is delivered to it.
    virtual void Detach(StoreListener& listener) = 0;
    // The store's own purchase dialog covers the game.
    virtual bool PurchaseDialogShowing() const = 0;
};

}  // namespace platform
