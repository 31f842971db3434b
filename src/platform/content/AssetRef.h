#pragma once
// An asset document named in content ("catalogue/CarInforMonitor"), loaded
// the first time it is asked for and shared after that.
#include <memory>
#include <string>

#include "platform/content/Assets.h"

namespace platform {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string n) {
        if (n != name_) asset_.reset();
        name_ = std::move(n);
    }
    // Null (with an error logged once by the loader) when it cannot be loaded.
    T* Get() const {
        if (!asset_ && !name_.empty()) asset_ = Assets::Get<T>(name_);
        return asset_.get();
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::string name_;
    mutable std::shared_ptr<T> asset_;
};

}  // namespace platform
