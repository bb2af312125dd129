#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace velmark {

/// Ends a handler's subscription to a Hook when it is destroyed; the hook may be gone by then.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {}
    Subscription(Subscription&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, {}))
    {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel()
    {
        if (m_cancel)
            std::exchange(m_cancel, {})();
    }

private:
    std::function<void()> m_cancel;
};

/// An event whose handlers are called in turn, in the order of their subscriptions, like a plain function call: an
/// exception of a handler goes to whoever raised the event, and the handlers after it are not called.
///
/// Unlike a Qt signal, which must never be left by an exception, a hook suits handlers that may fail, such as those
/// that edit the row. A handler may end subscriptions while it runs, its own too; one that begins meanwhile is first
/// called at the next event.
template <typename... Arguments>
class Hook
{
public:
    using Handler = std::function<void(Arguments...)>;

    Hook() = default;
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    /// The handler is called until the subscription ends.
    [[nodiscard]] Subscription subscribe(Handler handler)
    {
        const auto id = ++m_state->lastId;
        m_state->entries.push_back({id, std::move(handler)});
        return Subscription([weak = std::weak_ptr<State>(m_state), id] {
            if (const auto state = weak.lock())
                state->remove(id);
        });
    }

    /// Whether a call would reach a handler, so that arguments that cost something need not be made for none.
    bool hasHandlers() const { return std::ranges::any_of(m_state->entries, &Entry::active); }

    void operator()(Arguments... arguments) const
    {
        // The state lives on even if a handler destroys the hook's owner.
        const std::shared_ptr<State> state = m_state;
        ++state->calling;
        const struct Leave
        {
            State& state;
            ~Leave()
            {
                --state.calling;
                state.compact();
            }
        } leave{*state};
        // Entries that are added meanwhile wait for the next call; a deque keeps the running one in its place.
        for (std::size_t index = 0, count = state->entries.size(); index < count; ++index) {
            if (const Entry& entry = state->entries[index]; entry.active)
                entry.handler(arguments...);
        }
    }

private:
    struct Entry
    {
        unsigned long long id;
        Handler handler;
        bool active = true;
    };
    struct State
    {
        std::deque<Entry> entries;
        unsigned long long lastId = 0;
        int calling = 0;

        void remove(unsigned long long id)
        {
            // A handler that is running stays whole until it returns.
            for (Entry& entry : entries)
                entry.active &= entry.id != id;
            compact();
        }

        void compact()
        {
            if (calling == 0)
                std::erase_if(entries, [](const Entry& entry) { return !entry.active; });
        }
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace velmark
