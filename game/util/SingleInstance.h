#pragma once

#include <stdexcept>

namespace petalia {

/// The text of the error thrown when a second single instance of a class is constructed.
inline constexpr const char* kInstanceError = "인스턴스 생성 오류";

/// Base of the process-wide managers: the derived class is constructed once by its owner and
/// reached through `getInstance()`. Constructing a second one throws std::logic_error with
/// `kInstanceError`; destroying the instance clears it, so a new one may be built (tests do).
template <class Derived>
class SingleInstance {
public:
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// The live instance. Asking before one exists is a programmer error and throws.
    static Derived& getInstance() {
        if (_instance == nullptr) throw std::logic_error("no instance has been created");
        return static_cast<Derived&>(*_instance);
    }
    [[nodiscard]] static bool hasInstance() { return _instance != nullptr; }

protected:
    SingleInstance() {
        if (_instance != nullptr) throw std::logic_error(kInstanceError);
        _instance = this;
    }
    ~SingleInstance() { _instance = nullptr; }

private:
    static inline SingleInstance* _instance = nullptr;
};

}  // namespace petalia
