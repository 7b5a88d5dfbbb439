#pragma once
// The outcome of an operation that can fail: on success nothing more (`Status`) or a value
// (`Result<T>`), on failure the message that says why, worded for the user to read. Nothing
// throws: the caller looks at `ok` and shows `message`.
#include <string>
#include <utility>

namespace platform {

// What a failing operation returns instead of its value: `return Failure{"Cannot ..."};`
struct Failure {
    std::string message;
};

struct [[nodiscard]] Status {
    Status() = default;
    Status(Failure failure) : ok(false), message(std::move(failure.message)) {}

    bool ok = true;
    std::string message;  // empty when ok
    explicit operator bool() const { return ok; }
};

template <typename T>
struct [[nodiscard]] Result {
    Result(T v) : ok(true), value(std::move(v)) {}
    Result(Failure failure) : message(std::move(failure.message)) {}

    bool ok = false;
    T value{};            // meaningful only when ok
    std::string message;  // empty when ok
    explicit operator bool() const { return ok; }
};

}  // namespace platform
