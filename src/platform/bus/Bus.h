#pragma once
// The game-wide message bus: listeners by event name with zero to three
// typed arguments.
//
//   Bus::AddListener<int>("m_change", [this](int money) { ... }, this);
//   Bus::Broadcast("m_change", 250);
//   Bus::RemoveListener("m_change", this);
//
// A broadcast whose argument types differ from a listener's is logged as an
// error and that listener is skipped. Listeners may be added or removed from
// inside a handler; one added during a broadcast hears the next one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

namespace bus_detail {
// String literals travel as std::string, so "x" and std::string("x") match.
template <class T>
struct Arg {
    using type = std::decay_t<T>;
};
template <>
struct Arg<const char*> {
    using type = std::string;
};
template <>
struct Arg<char*> {
    using type = std::string;
};
template <size_t N>
struct Arg<const char (&)[N]> {
    using type = std::string;
};
template <size_t N>
struct Arg<char (&)[N]> {
    using type = std::string;
};
template <class T>
using ArgT = typename Arg<T>::type;
}  // namespace bus_detail

using ListenerId = uint32_t;

class Bus {
public:
    template <class... A, class F>
    static ListenerId AddListener(std::string_view event, F&& handler, const void* owner = nullptr) {
        static_assert(sizeof...(A) <= 3, "at most three arguments");
        auto l = std::make_unique<Listener<A...>>();
        l->fn = std::function<void(A...)>(std::forward<F>(handler));
        return Add(event, std::move(l), Signature<A...>(), owner);
    }
    static void RemoveListener(std::string_view event, const void* owner);
    static void RemoveListener(std::string_view event, ListenerId id);
    // Every listener of every event added by `owner`.
    static void RemoveAll(const void* owner);
    static void Clear();

    template <class... A>
    static void Broadcast(std::string_view event, A&&... args) {
        static_assert(sizeof...(A) <= 3, "at most three arguments");
        Dispatch<bus_detail::ArgT<A>...>(event, bus_detail::ArgT<A>(std::forward<A>(args))...);
    }

    static size_t ListenerCount(std::string_view event);

private:
    struct ListenerBase {
        virtual ~ListenerBase() = default;
        std::type_index type{typeid(void)};
        const void* owner = nullptr;
        ListenerId id = 0;
    };
    template <class... A>
    struct Listener : ListenerBase {
        std::function<void(A...)> fn;
    };
    struct Channel {
        std::vector<std::unique_ptr<ListenerBase>> listeners;
        int depth = 0;
        bool dirty = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    template <class... A>
    static std::type_index Signature() {
        return typeid(void (*)(A...));
    }
    static ListenerId Add(std::string_view event, std::unique_ptr<ListenerBase> l, std::type_index sig,
                          const void* owner);
    static Channel* Find(std::string_view event);
    static void Mismatch(std::string_view event, const ListenerBase& l, std::type_index sent);
    static void EndDispatch(Channel& c);
    static void Settle(Channel& c);

    template <class... A>
    static void Dispatch(std::string_view event, A... args) {
        Channel* c = Find(event);
        if (!c) return;
        const std::type_index sig = Signature<A...>();
        ++c->depth;
        const size_t n = c->listeners.size();
        for (size_t i = 0; i < n; ++i) {
            ListenerBase* l = c->listeners[i].get();
            if (l->id == 0) continue;
            if (l->type != sig) {
                Mismatch(event, *l, sig);
                continue;
            }
            static_cast<Listener<A...>*>(l)->fn(args...);
        }
        EndDispatch(*c);
    }

    static std::unordered_map<std::string, Channel, Hash, std::equal_to<>>& Channels();
};

}  // namespace platform
