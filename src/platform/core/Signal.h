#pragma once
// A typed event with any number of listeners. Listeners may connect or
// disconnect while the signal is being raised: removed ones are skipped,
// added ones hear the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

using Connection = uint32_t;

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    // `owner` lets a component drop all its listeners with Disconnect(this).
    Connection Connect(Handler h, const void* owner = nullptr) {
        slots_.push_back(std::make_unique<Slot>(Slot{++lastId_, owner, std::move(h)}));
        return lastId_;
    }
    void Disconnect(Connection id) {
        for (auto& s : slots_)
            if (s->id == id) Drop(*s);
        Settle();
    }
    void Disconnect(const void* owner) {
        if (!owner) return;
        for (auto& s : slots_)
            if (s->owner == owner) Drop(*s);
        Settle();
    }
    void DisconnectAll() {
        for (auto& s : slots_) Drop(*s);
        Settle();
    }

    void operator()(Args... args) { Emit(args...); }
    void Emit(Args... args) {
        ++depth_;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            Slot* s = slots_[i].get();  // stays put even if a handler connects more
            if (s->id != 0) s->handler(args...);
        }
        if (--depth_ == 0 && dirty_) Compact();
    }

    bool Empty() const {
        for (auto& s : slots_)
            if (s->id != 0) return false;
        return true;
    }
    size_t Count() const {
        size_t c = 0;
        for (auto& s : slots_) c += s->id != 0;
        return c;
    }

private:
    struct Slot {
        Connection id;
        const void* owner;
        Handler handler;
    };
    // Marks only: the lists are swept once nobody is walking them.
    void Drop(Slot& s) {
        if (s.id == 0) return;
        s.id = 0;
        s.owner = nullptr;
        dirty_ = true;
    }
    void Settle() {
        if (depth_ == 0 && dirty_) Compact();
    }
    void Compact() {
        std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->id == 0; });
        dirty_ = false;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    Connection lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
