#pragma once
// The desktop's store. Its purchase sheet is an in-game dialog (drawn from
// SheetProduct(), answered with AnswerSheet()); in headless runs it answers
// itself with `purchase_outcome`. A payment once taken is written to
// Paths::DataDir()/store_transactions.json (written whole, flushed, renamed
// over the old file) before the game hears of it, and stays there until the
// game answers Complete or confirms it: a run that dies in between gets the
// purchase delivered again at its next start. Products are listed with a
// price from `store_prices` or, failing that, from the id's last digits
// ("_099" is 0.99), in `store_currency`.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdk/PurchasingSdk.h"
#include "platform/sdk/ServiceContext.h"

namespace platform {

class LocalPurchasingSdk : public PurchasingSdk, private StoreController {
public:
    LocalPurchasingSdk(ServiceContext context, std::filesystem::path file);
    ~LocalPurchasingSdk() override;

    void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) override;
    void Detach(StoreListener& listener) override;

    // The product on the open purchase sheet, or null.
    const Product* SheetProduct() const;
    bool PurchaseDialogShowing() const override { return SheetProduct() != nullptr; }
    // The player's answer to the open sheet.
    void AnswerSheet(bool buy);

    bool initialized() const { return initialized_; }
    // Transactions paid (or waiting for their payment) and not yet finished.
    struct Transaction {
        std::string id;
        std::string productId;
        bool paid = true;  // false: the payment is pending
    };
    const std::vector<Transaction>& Unfinished() const { return unfinished_; }
    const std::filesystem::path& Path() const { return file_; }
    static std::filesystem::path DefaultFile();

    // "$0.99", "€1.99", "19.99 CHF".
    static std::string FormatPrice(double price, const std::string& currency);

private:
    const std::vector<Product>& all() const override { return products_; }
    const Product* WithID(const std::string& id) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;

    Product* Find(const std::string& id);
    void Finish(const std::string& transactionId);
    void Load();
    bool Store();
    void Deliver(const std::string& transactionId);
    void Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& message);
    void ListProducts(const ConfigurationBuilder& builder);

    ServiceContext ctx_;
    std::filesystem::path file_;
    StoreListener* listener_ = nullptr;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<Product> products_;
    std::vector<Transaction> unfinished_;
    // Delivered this run and answered Pending: kept for ConfirmPendingPurchase.
    std::vector<std::string> awaitingConfirmation_;
    std::string sheet_;  // product id on the sheet
    std::vector<ServiceTimerId> timers_;
    unsigned serial_ = 0;
};

}  // namespace platform
