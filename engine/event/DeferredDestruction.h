#pragma once

#include <memory>

namespace engine {

/// Marks that a callback of the engine is running (a listener, a delayed call, a tween's or
/// timer's callback, an HTTP answer). Objects handed to `destroyLater` meanwhile are destroyed
/// when the outermost such callback returns, so the code of a callback may go on using the
/// object it just removed (its own `this`, say) until it returns. Game thread only.
class CallbackScope {
public:
    CallbackScope() noexcept;
    /// The outermost scope destroys what waits, in the order it was handed over.
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

    /// Whether a callback is running on this thread.
    [[nodiscard]] static bool active();
};

namespace detail {
void destroyLaterErased(std::shared_ptr<void> object);
}

/// Destroys `object` now when no callback runs, else when the outermost running callback
/// returns (see `CallbackScope`). What the object's destructor does (leaving a clock,
/// cancelling requests) happens then, too.
template <class T>
void destroyLater(std::unique_ptr<T> object) {
    if (object) detail::destroyLaterErased(std::shared_ptr<void>(std::move(object)));
}

}  // namespace engine
