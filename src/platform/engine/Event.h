#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Statics.h"

namespace gx {

// Multicast event. Listeners run in subscription order; subscribing or unsubscribing during a raise
// is safe: a listener removed mid-raise is not called, one added mid-raise waits for the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Token Subscribe(Handler handler) { return Add(Key{}, std::move(handler)); }

    template <class T>
    Token Subscribe(T* object, void (T::*method)(Args...)) {
        return Add(MakeKey(object, method), [object, method](Args... args) { (object->*method)(args...); });
    }

    void Unsubscribe(Token token) {
        for (auto& l : *listeners_)
            if (l.token == token) l.alive = false;
        Compact();
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        Key key = MakeKey(object, method);
        // Removes the most recent matching subscription, like a delegate's -=.
        for (auto it = listeners_->rbegin(); it != listeners_->rend(); ++it) {
            if (it->alive && it->key == key) {
                it->alive = false;
                break;
            }
        }
        Compact();
    }

    // Replaces every listener with this one.
    template <class T>
    void Set(T* object, void (T::*method)(Args...)) {
        Clear();
        Subscribe(object, method);
    }

    void Clear() {
        for (auto& l : *listeners_) l.alive = false;
        Compact();
    }

    bool HasListeners() const {
        for (auto& l : *listeners_)
            if (l.alive) return true;
        return false;
    }

    int ListenerCount() const {
        int n = 0;
        for (auto& l : *listeners_) n += l.alive ? 1 : 0;
        return n;
    }

    void Raise(Args... args) {
        ++raising_;
        // Ends the raise even when a listener throws, so the event does not stay "raising" for good.
        struct EndRaise {
            Event* event;
            ~EndRaise() {
                --event->raising_;
                event->Compact();
            }
        } end{this};
        // Iterate by index over the count at raise start; entries are only flagged dead while raising.
        auto keep = listeners_;
        size_t count = keep->size();
        for (size_t i = 0; i < count; ++i) {
            if (!(*keep)[i].alive) continue;
            Handler h = (*keep)[i].handler;
            h(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Key {
        const void* object = nullptr;
        unsigned char method[sizeof(void(Key::*)()) * 2] = {};
        bool operator==(const Key& o) const {
            return object == o.object && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Listener {
        Token token;
        Key key;
        Handler handler;
        bool alive = true;
    };

    template <class T, class M>
    static Key MakeKey(T* object, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key key;
        key.object = object;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

    Token Add(Key key, Handler handler) {
        Token token = ++nextToken_;
        listeners_->push_back({token, key, std::move(handler), true});
        return token;
    }

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(*listeners_, [](const Listener& l) { return !l.alive; });
    }

    std::shared_ptr<std::vector<Listener>> listeners_ = std::make_shared<std::vector<Listener>>();
    Token nextToken_ = 0;
    int raising_ = 0;
};

// An event declared static: registered so that a statics reset clears its listeners.
template <class... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() {
        Statics::Register([this] { this->Clear(); });
    }
};

}  // namespace gx
