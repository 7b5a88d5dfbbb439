#pragma once
// Sets a flag for the life of a scope and gives it back its earlier value when the scope ends,
// also when an exception leaves it: a Change handler suppressed by the flag (the game scroll
// bar's, the move scroll bar's) never stays suppressed after a failure.
namespace ui {

class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = saved_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool saved_;
};

}  // namespace ui
